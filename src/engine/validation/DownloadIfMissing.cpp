// DOWNLOAD at validation time: a missing local file is fetched from its web
// address. The file goes where the script names it, as every writer's: a
// name written in the script where it says, relative names from the
// script's folder; the part of a name that came from linked data cannot
// leave the folder the line's own text leads to (links resolved). A name
// holding a control character is refused, and a failed download leaves
// neither a file nor the folders made for it.
#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/Formatting.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFileInfo>

void TEngine::DownloadIfMissing(ValidationState& state, const QString& url, const QString& file,
                                const QString& line, int lineIndex, int dataParam)
{
    TDeck& deck = state.Deck;
    if (state.Options.SingleCard)
        return;
    const QString refusal = RefusedFileNameMessage(file);
    if (!refusal.isEmpty()) {
        ReportErrorComment(state, refusal + QStringLiteral(" : ") + line, lineIndex);
        return;
    }
    const QString path = FullPath(ResolveScriptPath(deck.Script().Folder, file), deck.Script().Folder);
    if (QFileInfo::exists(path))
        return;
    if (!IsHttpUrl(url)) {
        ReportErrorComment(state, QStringLiteral("The filename must start with <http://> or with <https://> : ") + line,
                           lineIndex);
        return;
    }
    // An unsaved script has no folder for a relative name.
    if (deck.Script().FileName.isEmpty() && !QDir::isAbsolutePath(NormalizeSeparators(file))) {
        ReportErrorComment(state, QStringLiteral("Download target outside the script's folder <") + path
                               + QStringLiteral("> : ") + line,
                           lineIndex);
        return;
    }
    const TLinkedNames& linked = deck.Script().LinkedNames;
    const std::optional<TDataPart> part
        = linked.IsEmpty() ? std::nullopt : linked.Part(deck.Script().GetSourceLineNumber(lineIndex), dataParam);
    const QString outside = ResolveOutputPath(path, deck.Script().Folder, part).Refusal;
    if (!outside.isEmpty()) {
        ReportErrorComment(state, outside + QStringLiteral(" : ") + line, lineIndex);
        return;
    }
    // A failed download takes back the folders made for it.
    QStringList madeFolders;
    if (!MakeFolderPath(QFileInfo(path).absolutePath(), madeFolders)) {
        ReportErrorComment(
            state, QStringLiteral("Unable to create folder for file <") + file + QStringLiteral("> : ") + line, lineIndex);
        return;
    }
    QString reason;
    bool fetched = DownloadFile(url, path, &reason);
    if (fetched && !IsLoadablePicture(path)) {
        QFile::remove(path);
        fetched = false;
        reason = QStringLiteral("The file is no picture the program can read");
    }
    if (fetched)
        return;
    RemoveEmptyFolders(madeFolders);
    ReportErrorComment(state, QStringLiteral("Error during download of <") + url + QLatin1Char('>'), lineIndex);
    if (state.Valid && !reason.isEmpty())
        m_log.AddWithPrefix(reason, deck.Script().GetSourceLineNumber(lineIndex));
}
