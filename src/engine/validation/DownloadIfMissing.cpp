// DOWNLOAD at validation time: a missing local file is fetched from its web
// address. Downloads land only inside the script's folder and its
// subfolders, so a script cannot write anywhere else on the machine.
#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "platform/PathInside.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFileInfo>

void TEngine::DownloadIfMissing(ValidationState& state, const QString& url, const QString& file,
                                const QString& line, int lineIndex)
{
    TDeck& deck = state.Deck;
    if (CurrentHost().SingleCardMode())
        return;
    const QString path = FullPath(ResolveScriptPath(deck.Folder, file), deck.Folder);
    if (QFileInfo::exists(path))
        return;
    if (!IsHttpUrl(url)) {
        ReportErrorComment(state, QStringLiteral("The filename must start with <http://> or with <https://> : ") + line,
                           lineIndex);
        return;
    }
    const QString scriptFolder = deck.FileName.isEmpty() ? QString() : QFileInfo(deck.FileName).absolutePath();
    if (scriptFolder.isEmpty() || !PathInsideFolder(path, scriptFolder)) {
        ReportErrorComment(state, QStringLiteral("Download target outside the script's folder <") + path
                               + QStringLiteral("> : ") + line,
                           lineIndex);
        return;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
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
    ReportErrorComment(state, QStringLiteral("Error during download of <") + url + QLatin1Char('>'), lineIndex);
    if (state.Valid && !reason.isEmpty())
        m_log.AddWithPrefix(reason, deck.GetSourceLineNumber(lineIndex));
}
