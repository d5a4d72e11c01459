/*
 * Loads a Tabletop Simulator save into a JSON document, gathers the GUID texts at any depth of it,
 * and writes a document back through a file replacement.
 */
#include "output/TtsJson.h"

#include "toolkit/ReplacingFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

bool ReadTtsSave(const QString& file, QJsonDocument& document, QString& report)
{
    QFile input(file);
    if (!input.exists() || !input.open(QIODevice::ReadOnly)) {
        report = QStringLiteral("TTS file not found: ") + file;
        return false;
    }
    QJsonParseError parsed;
    // On a parse error Qt returns a null document, so the caller's document has lost its former
    // content by the time false is returned.
    document = QJsonDocument::fromJson(input.readAll(), &parsed);
    // Valid JSON that is no object (an array, say) is read: the export
    // then says what it lacks.
    if (parsed.error != QJsonParseError::NoError) {
        report = QStringLiteral("Error in parsing TTS file.");
        return false;
    }
    return true;
}

void CollectTtsGuids(const QJsonValue& value, QSet<QString>& guids)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectTtsGuids(item, guids);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            // A "GUID" member that is no text falls to the recursion: a number adds nothing, an
            // object or array is searched like others.
            if (member.key() == QLatin1String("GUID") && member.value().isString())
                guids.insert(member.value().toString());
            else
                CollectTtsGuids(member.value(), guids);
        }
    }
}

bool WriteTtsSave(const QString& file, const QJsonDocument& document, QString& error)
{
    return WriteBytesReplacing(file, document.toJson(QJsonDocument::Indented), &error);
}
