// The functions that read folders and files: DIRFILES lists the files of
// folder trees, FILEREAD brings the lines of text files into the script.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/ScriptFiles.h"
#include "shell/TLog.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Formatting.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {


// A script can name a huge tree (or "/"): the scan stops at these bounds
// and says so.
constexpr int kMaxListedFiles = 100000;
constexpr int kMaxScannedFolders = 20000;
constexpr int kMaxFolderDepth = 64;

bool HasWildcard(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

struct TDirScan {
    QStringList Files;
    int Folders = 0;
    bool Stopped = false;
};

// The files of the folder and its subfolders that match one of the masks,
// subfolder files first. written is the folder as the script wrote it
// (each listed file is written under it), real where it lies. Hidden
// subfolders and links to folders are not entered, so no link can make
// the scan go round.
void ScanFolder(const QString& written, const QString& real, const QStringList& masks, int depth, TDirScan& scan)
{
    if (scan.Stopped)
        return;
    if (++scan.Folders > kMaxScannedFolders || depth > kMaxFolderDepth) {
        scan.Stopped = true;
        return;
    }
    const QDir dir(real);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, order))
        ScanFolder(written + sub.fileName() + u'/', sub.absoluteFilePath(), masks, depth + 1, scan);
    for (const QString& mask : masks) {
        const QString pattern = HasWildcard(mask) ? mask : QStringLiteral("*.") + mask;
        for (const QFileInfo& file : dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, order)) {
            if (scan.Files.size() >= kMaxListedFiles || scan.Stopped) {
                scan.Stopped = true;
                return;
            }
            scan.Files << written + file.fileName();
        }
    }
}

// One folder as written, with its masks: the folder part of a written
// folder holding a wildcard is taken.
void ScanWritten(TCardRun& run, QString folder, const QStringList& masks, TDirScan& scan)
{
    if (HasWildcard(QFileInfo(folder).fileName()))
        folder = folder.left(folder.lastIndexOf(u'/') + 1);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString real = folder.isEmpty() ? run.Script().Folder : ScriptPath(run.Script(), folder);
    if (!real.isEmpty() && !QFileInfo(real).isDir())
        return;
    ScanFolder(folder, real.isEmpty() ? QDir::currentPath() : real, masks, 0, scan);
}

// A path or extension element: blanks and quotes gone, "\" read as "/".
QString PathElement(const QString& text)
{
    return NormalizeSeparators(Unquote(text.trimmed()).trimmed());
}

} // namespace

QString DirFilesFunction(TFunctionCall& call)
{
    QStringList paths;
    for (const QString& element : Elements(call.Arg(0)))
        paths << PathElement(element);
    QStringList extensions;
    if (call.Count() == 2)
        for (const QString& element : Elements(call.Arg(1)))
            extensions << PathElement(element);

    QStringList lists;
    TDirScan scan;
    for (qsizetype i = 0; i < paths.size() && !scan.Stopped; ++i) {
        const QString& path = paths[i];
        const qsizetype before = scan.Files.size();
        if (call.Count() == 2) {
            ScanWritten(call.Run(), path, {Cyclic(extensions, i)}, scan);
        } else {
            const QString name = path.mid(path.lastIndexOf(u'/') + 1);
            if (HasWildcard(name))
                ScanWritten(call.Run(), path.left(path.size() - name.size()), {name}, scan);
            else
                ScanWritten(call.Run(), path, {QStringLiteral("*")}, scan);
        }
        if (scan.Files.size() > before)
            lists << scan.Files.mid(before).join(kBar);
    }
    if (scan.Stopped)
        call.Context.Log.AddWithPrefix(QStringLiteral("DIRFILES stopped after ") + QString::number(scan.Files.size())
                                           + QStringLiteral(" files in ") + QString::number(scan.Folders)
                                           + QStringLiteral(" folders <") + call.Arg(0) + u'>',
                                       call.Context.LinePrefix);
    const QString result = EscapeCodes(lists.join(kBar), QStringLiteral("[]"), false, true);
    return result.size() > kMaxFunctionText ? call.TooLong() : result;
}

QString FileReadFunction(TFunctionCall& call)
{
    const QString separator = Unquote(call.Arg(1));
    QStringList parts;
    qint64 length = 0;
    for (const QString& element : Elements(call.Arg(0))) {
        const QString name = SafePath(element);
        const QString path = FindScriptFile(call.Script(), name);
        QStringList lines;
        if (path.isEmpty() || !ReadTextLines(path, lines)) {
            // A name still waiting for its braces cannot be found yet.
            if (!(name.contains(u'{') && name.contains(u'}')))
                parts << call.Fail(QStringLiteral("File not found <") + name + u'>');
            continue;
        }
        for (QString& line : lines)
            line = EscapeCodes(line, QString(), true, false);
        parts << u'"' + lines.join(separator) + u'"';
        length += parts.last().size() + 1;
        if (length > kMaxFunctionText)
            return call.TooLong();
    }
    return parts.join(kBar);
}
