// Duplicating an object of a Tabletop Simulator save file, on the parsed
// document: the object is found where the first occurrence of a name in the
// file's text lies, but nothing is cut or pasted as text, so braces, quotes
// or the name inside other strings (an object's script) cannot split the
// file in the wrong place.
#include "output/TtsExport.h"
#include "output/TtsJson.h"

#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <functional>
#include <variant>
#include <vector>

namespace {

// A step from a value into one of its members (an object's key) or items
// (an array's index).
using TJsonStep = std::variant<QString, qsizetype>;
using TJsonPath = std::vector<TJsonStep>;

// The text of a JSON string token (with its quotes).
QString TokenText(QStringView token)
{
    if (!token.contains(QLatin1Char('\\')))
        return token.mid(1, token.size() - 2).toString();
    const QJsonDocument decoded = QJsonDocument::fromJson(QByteArray("[") + token.toUtf8() + QByteArray("]"));
    return decoded.array().at(0).toString();
}

// Calls found with the path to the container of each text of the file (a
// member's key or a string value) that holds name, in the order the file
// writes them, until it returns true; false when it never did. The text
// is known to be valid JSON (it parsed).
bool FindTexts(const QString& text, const QString& name, const std::function<bool(const TJsonPath&)>& found)
{
    struct TLevel {
        bool Object = false;
        bool ExpectKey = false;
        qsizetype Index = 0;
        QString Key;
    };
    std::vector<TLevel> levels;
    // The steps to the container at levels.back().
    const auto pathHere = [&] {
        TJsonPath steps;
        for (size_t i = 0; i + 1 < levels.size(); ++i) {
            if (levels[i].Object)
                steps.emplace_back(levels[i].Key);
            else
                steps.emplace_back(levels[i].Index);
        }
        return steps;
    };
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text[at];
        switch (c.unicode()) {
        case u'{':
            levels.push_back({true, true, 0, {}});
            break;
        case u'[':
            levels.push_back({false, false, 0, {}});
            break;
        case u'}':
        case u']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case u',':
            if (!levels.empty()) {
                if (levels.back().Object)
                    levels.back().ExpectKey = true;
                else
                    ++levels.back().Index;
            }
            break;
        case u'"': {
            qsizetype end = at + 1;
            while (end < size && text[end] != QLatin1Char('"'))
                end += text[end] == QLatin1Char('\\') ? 2 : 1;
            const QString value = TokenText(QStringView(text).mid(at, end - at + 1));
            const bool key = !levels.empty() && levels.back().Object && levels.back().ExpectKey;
            if (key) {
                levels.back().Key = value;
                levels.back().ExpectKey = false;
            }
            if (value.contains(name) && !levels.empty() && found(pathHere()))
                return true;
            at = end;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

QJsonValue ValueAt(const QJsonValue& root, const TJsonPath& path, size_t steps)
{
    QJsonValue value = root;
    for (size_t i = 0; i < steps; ++i) {
        if (const QString* key = std::get_if<QString>(&path[i]))
            value = value.toObject().value(*key);
        else
            value = value.toArray().at(std::get<qsizetype>(path[i]));
    }
    return value;
}

// root with the value at path (steps of it) replaced by the result of edit.
QJsonValue Edited(const QJsonValue& root, const TJsonPath& path, size_t step, size_t steps,
                  const std::function<QJsonValue(const QJsonValue&)>& edit)
{
    if (step == steps)
        return edit(root);
    if (const QString* key = std::get_if<QString>(&path[step])) {
        QJsonObject object = root.toObject();
        object.insert(*key, Edited(object.value(*key), path, step + 1, steps, edit));
        return object;
    }
    QJsonArray array = root.toArray();
    const qsizetype index = std::get<qsizetype>(path[step]);
    array.replace(index, Edited(array.at(index), path, step + 1, steps, edit));
    return array;
}

// Every string under value with from replaced by to.
QJsonValue Renamed(const QJsonValue& value, const QString& from, const QString& to)
{
    if (value.isString())
        return QString(value.toString()).replace(from, to);
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array.replace(i, Renamed(array.at(i), from, to));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            member.value() = Renamed(member.value(), from, to);
        return object;
    }
    return value;
}

// A GUID as the game writes them: six hexadecimal digits.
QString NewGuid(TRandom& random, QSet<QString>& taken)
{
    QString guid;
    do {
        guid = QStringLiteral("%1").arg(random.Below(1 << 24), 6, 16, QLatin1Char('0'));
    } while (taken.contains(guid));
    taken.insert(guid);
    return guid;
}

// value with a new GUID for every object under it that has one.
QJsonValue WithNewGuids(const QJsonValue& value, TRandom& random, QSet<QString>& taken)
{
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array.replace(i, WithNewGuids(array.at(i), random, taken));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (member.key() == QLatin1String("GUID") && member.value().isString())
            member.value() = NewGuid(random, taken);
        else
            member.value() = WithNewGuids(member.value(), random, taken);
    }
    return object;
}

// A random place on the table in [-15, 15), written with at most 15
// significant digits.
double RandomPlace(TRandom& random)
{
    return QString::number(random.Real() * 30 - 15, 'g', 15).toDouble();
}

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

int DuplicateTtsObject(const TTtsDuplicate& request, TRandom& random, QString* error)
{
    if (error)
        error->clear();
    QStringList names;
    for (const QString& name : SplitParams(request.Names).ToStringList())
        names.append(name);
    if (names.isEmpty() || names.front().isEmpty())
        return 0;
    const int copies = request.MaxNumber > request.CurrentNumber ? request.MaxNumber - request.CurrentNumber : 0;
    if (copies == 0)
        return 0;
    if (copies > kMaxTtsCopies) {
        Fail(error, QStringLiteral("At most %1 copies are made at once").arg(kMaxTtsCopies));
        return 0;
    }
    QFile file(request.SaveFile);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, QStringLiteral("TTS file not found"));
        return 0;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(error, QStringLiteral("Error in parsing TTS file."));
        return 0;
    }
    // The first text holding the name that lies in an object at the kind's
    // level: the objects around the text counted from the nearest, a
    // tile's picture lying in an object of its own, a card's in its entry
    // of "CustomDeck"; that object must be an item of an array, for its
    // copies to follow it.
    const QJsonValue root(document.object());
    const size_t level = request.Kind == TTtsObjectKind::Card ? 3 : 2;
    TJsonPath path;
    size_t steps = 0;
    const bool found = FindTexts(QString::fromUtf8(bytes), names.front(), [&](const TJsonPath& at) {
        size_t objects = 0;
        size_t depth = at.size() + 1;
        while (depth > 0 && objects < level) {
            --depth;
            if (ValueAt(root, at, depth).isObject())
                ++objects;
        }
        if (objects < level || depth == 0 || !std::holds_alternative<qsizetype>(at[depth - 1]))
            return false;
        path = at;
        steps = depth;
        return true;
    });
    if (!found)
        return 0;
    const QJsonObject source = ValueAt(root, path, steps).toObject();
    const qsizetype index = std::get<qsizetype>(path[steps - 1]);

    QSet<QString> taken;
    CollectTtsGuids(root, taken);
    const QString current = QString::number(request.CurrentNumber);
    QJsonArray made;
    for (int m = request.CurrentNumber + 1; m <= request.MaxNumber; ++m) {
        QJsonValue copy(source);
        for (const QString& name : names) {
            if (name.isEmpty())
                continue;
            QString renamed = name;
            const qsizetype at = name.indexOf(current);
            if (at >= 0)
                renamed.replace(at, current.size(), QString::number(m));
            copy = Renamed(copy, name, renamed);
        }
        QJsonObject object = copy.toObject();
        if (request.RandomPositions && object.value(QStringLiteral("Transform")).isObject()) {
            QJsonObject transform = object.value(QStringLiteral("Transform")).toObject();
            transform.insert(QStringLiteral("posX"), RandomPlace(random));
            transform.insert(QStringLiteral("posZ"), RandomPlace(random));
            object.insert(QStringLiteral("Transform"), transform);
        }
        made.append(WithNewGuids(object, random, taken));
    }
    const QJsonValue result = Edited(root, path, 0, steps - 1, [&](const QJsonValue& value) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < made.size(); ++i)
            array.insert(index + 1 + i, made.at(i));
        return QJsonValue(array);
    });
    QString writeError;
    if (!WriteTtsSave(request.SaveFile, QJsonDocument(result.toObject()), writeError)) {
        Fail(error, writeError);
        return 0;
    }
    return int(made.size());
}
