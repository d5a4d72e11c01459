// Token maps: which picture of a token's sequence lies in which frame of a
// board. A TOKEN line with a map lays its tokens on the frames the map names;
// "Save token map" writes, for each frame list the tokens use, the map and
// its rotations into two small files beside the script.
#include "table/TTableModel.h"

#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "table/TTableRunService.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// Numbered map files tried in add mode, at the most.
constexpr int kMaxAddedMaps = 100000;

// The picture number a map chunk holds: the count of the sequence's items
// written with as many digits as that count has.
int ChunkWidth(const QString& sequence)
{
    return int(QString::number(qMax(1, CountItems(sequence))).size());
}

// The file name of a frame list's map: "*" and "?" dropped, and a name that
// could leave the script's folder (a separator, "..", a control character)
// made a plain name. The second value says whether it was changed so.
std::pair<QString, bool> MapFileName(const QString& frames)
{
    QString name = frames;
    name.remove(QLatin1Char('*'));
    name.remove(QLatin1Char('?'));
    const bool leaves = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")) || HasControlCharacter(name);
    if (!leaves)
        return {name, false};
    name = SafeFileName(name, false);
    name.replace(QLatin1String(".."), QLatin1String("_"));
    for (QChar& c : name)
        if (HasControlCharacter(QString(c)))
            c = QLatin1Char('_');
    return {name, true};
}

} // namespace

int TTableModel::MakeTokensFromMap(const TTableTokenEntry& entry, int width, int height)
{
    const int chunk = ChunkWidth(entry.Sequence);
    const QStringList frames = m_run->FrameList(entry.Frames);
    AddTokenFrameName(entry.Frames);
    std::vector<QPointF> none;
    // Chunks beyond the frames of the list name frames that do not exist:
    // they are left out.
    const int chunks = int(std::min<qsizetype>(frames.size(), (entry.Map.size() + chunk - 1) / chunk));
    int made = 0;
    for (int p = 1; p <= chunks; ++p) {
        int value = 0;
        if (!TryStrToInt(entry.Map.mid(qsizetype(p - 1) * chunk, chunk), value) || value == 0)
            continue;
        const QPointF center = FrameCenter(frames[p - 1], 0);
        if (center == QPointF(-1, -1))
            continue;
        int rotation = 0;
        if (!entry.Rotation.isEmpty()) {
            const QChar digit = entry.Rotation.at((p - 1) % entry.Rotation.size());
            rotation = digit.isDigit() ? digit.digitValue() : 0;
        }
        const int index = AddTokenObject(entry, center - QPointF(width / 2.0, height / 2.0), width, height, value,
                                         rotation, none);
        if (index < 0)
            return made;
        ++made;
        // The token lies centred on its frame whichever way it is turned.
        QRectF location = Object(index).Location;
        location.moveCenter(center);
        MoveObject(index, location);
    }
    return made;
}

QString TTableModel::SaveTokenMap(bool addMode)
{
    QStringList written;
    const QString folder = m_run->ScriptFolder();
    if (folder.isEmpty())
        return (addMode ? QStringLiteral("Map added: ") : QStringLiteral("Map saved: ")) + QStringLiteral("none");
    for (const QString& name : m_tokenFrameNames) {
        const QStringList frames = m_run->FrameList(name);
        std::vector<QPointF> centers;
        for (const QString& frame : frames)
            centers.push_back(FrameCenter(frame, 0));
        QStringList values(frames.size(), QStringLiteral("0"));
        QStringList rotations(frames.size(), QStringLiteral("0"));
        for (int i = 0; i < ObjectCount(); ++i) {
            const TTableObject& token = Object(i);
            if (!token.IsToken() || token.Frames != name)
                continue;
            int nearest = -1;
            double best = std::numeric_limits<double>::max();
            for (int f = 0; f < int(centers.size()); ++f) {
                if (centers[size_t(f)] == QPointF(-1, -1))
                    continue;
                const QPointF d = centers[size_t(f)] - token.Center();
                const double distance = std::hypot(d.x(), d.y());
                if (distance < best) {
                    best = distance;
                    nearest = f;
                }
            }
            if (nearest < 0)
                continue;
            const int items = CountItems(token.Sequence);
            const int value = items > 0 ? ((((token.Value - 1) % items) + items) % items) + 1 : token.Value;
            values[nearest] = QString::number(value);
            rotations[nearest] = QString::number(token.Rotation);
        }
        // Padded to the longest value, and at least to the chunks a TOKEN
        // line reads the map back in (the digits of its sequence's count).
        qsizetype longest = 0;
        for (const QString& value : values)
            longest = std::max(longest, value.size());
        for (int i = 0; i < ObjectCount(); ++i)
            if (Object(i).IsToken() && Object(i).Frames == name)
                longest = std::max<qsizetype>(longest, ChunkWidth(Object(i).Sequence));
        QString line;
        for (const QString& value : values)
            line += PadLeft(value, int(longest), QLatin1Char('0'));

        const auto [base, changed] = MapFileName(name);
        QString file = QDir(folder).filePath(base + QStringLiteral(".txt"));
        if (addMode) {
            for (int n = 1; n <= kMaxAddedMaps; ++n) {
                file = QDir(folder).filePath(base + QString::number(n) + QStringLiteral(".txt"));
                if (!QFileInfo::exists(file))
                    break;
            }
        }
        const QString rotationFile = file.left(file.size() - 4) + QStringLiteral("_rotation.txt");
        QString error;
        if (!WriteTextFile(file, line, &error) || !WriteTextFile(rotationFile, rotations.join(QString()), &error)) {
            written.append(error);
            continue;
        }
        QString entry = QFileInfo(file).fileName();
        if (changed)
            entry += QStringLiteral(" (frames <") + name + QStringLiteral(">)");
        written.append(entry);
    }
    return (addMode ? QStringLiteral("Map added: ") : QStringLiteral("Map saved: "))
        + (written.isEmpty() ? QStringLiteral("none") : written.join(QLatin1Char('\n')));
}
