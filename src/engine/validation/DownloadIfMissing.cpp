// DOWNLOAD at validation time: a missing local file is fetched from its web
// address. Downloads land only inside the script's folder and its
// subfolders (links resolved), so a script cannot write anywhere else on the
// machine; a name holding a control character is refused, and a failed
// download leaves neither a file nor the folders made for it.
#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

void TEngine::DownloadIfMissing(ValidationState& state, const QString& url, const QString& file,
                                const QString& line, int lineIndex)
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
    const QString scriptFolder = deck.Script().FileName.isEmpty() ? QString() : QFileInfo(deck.Script().FileName).absolutePath();
    if (scriptFolder.isEmpty() || !InsideFolder(path, scriptFolder)) {
        ReportErrorComment(state, QStringLiteral("Download target outside the script's folder <") + path
                               + QStringLiteral("> : ") + line,
                           lineIndex);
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
