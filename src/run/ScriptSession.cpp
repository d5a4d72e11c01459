/*
 * Holds one script with its deck, log, engine and, for a ".zip" script, the unpacked project
 * folder, and carries it from loading through validation and build to saving. Loading and starting
 * a new script both reset what belongs to the script before, then show the text and mark it
 * unmodified. Validation and saving take the text as it is shown at that moment, not from the
 * file. The modified flag links the steps: it decides whether a build saves first, and whether a
 * NUL found at loading still blocks validation.
 */
#include "run/ScriptSession.h"

#include "deck/TDeckEnvironment.h"
#include "images/PictureCache.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "run/InlineFunctionServices.h"
#include "run/ScriptTabFiles.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Without a shared log the session makes its own, and m_log stands for whichever is used. Members
// are initialised in declaration order, so m_ownLog must stay declared before m_log, and m_log
// before m_engine, which is given it.
TScriptSession::TScriptSession(THost& host, TDMBase& settings, TLog* sharedLog)
    : m_host(host),
      m_settings(settings),
      m_ownLog(sharedLog ? nullptr : std::make_unique<TLog>()),
      m_log(sharedLog ? *sharedLog : *m_ownLog),
      m_engine(m_log, host, settings),
      m_deck(TDeckEnvironment::Of(host, settings))
{
    m_log.SetLines(&host);
    m_log.SetStatusLabel(&host);
    InstallInlineFunctionServices();
    m_engine.SetTableSession(&m_deck, &m_table);
}

TScriptSession::~TScriptSession() = default;

// When textFile is given, the text comes from there while the deck still takes its name and folder
// from file; a ".zip" is then not unpacked. The old cards, project and typed range are dropped
// before anything is read, so they are gone even when loading fails.
bool TScriptSession::LoadScript(const QString& file, const QString& textFile)
{
    m_deck.CardStore.Clear();
    // Another script leaves the project it replaces.
    m_zip.Clear();
    m_deck.SetZipFolder(QString());
    m_deck.SetFileName(file);
    m_deck.SetFolder(WithTrailingSlash(QFileInfo(file).absolutePath()));
    // A range typed for the script this one replaces is not this one's.
    m_deck.Window.UserRangeStart = 0;
    m_deck.Window.UserRangeEnd = 0;
    m_log.AddSeparator();
    m_log.Add(QStringLiteral("Loading <") + file + QStringLiteral(">..."));
    QString text;
    QString source = textFile.isEmpty() ? file : textFile;
    bool read = true;
    if (textFile.isEmpty() && LowerFileExt(file) == QLatin1String(".zip")) {
        QString error;
        if (!m_zip.Unpack(file, &error)) {
            m_log.Add(error);
            read = false;
        } else {
            m_deck.SetZipFolder(m_zip.Folder());
            source = m_zip.ScriptFile(file);
            // An empty name means the archive offered no script to read, which then counts as a
            // failed load.
            read = !source.isEmpty();
        }
    }
    read = read && ReadTextFile(source, text);
    if (!read) {
        m_log.Add(QStringLiteral("I can't load the deck file <") + file + QLatin1Char('>'));
        // The tab keeps what it showed.
        m_deck.SetValidatedBuilt(false, false);
        return false;
    }
    m_nulLine.clear();
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) {
        const qsizetype start = text.lastIndexOf(QLatin1Char('\n'), nul) + 1;
        qsizetype end = text.indexOf(QLatin1Char('\n'), nul);
        if (end < 0)
            end = text.size();
        const QString line = text.mid(start, end - start).remove(QLatin1Char('\r'));
        m_nulLine = QString::number(text.left(start).count(QLatin1Char('\n')) + 1)
            + QStringLiteral(": NUL character in line <") + VisibleControlCharacters(line) + QLatin1Char('>');
    }
    // Nothing of the last script's validation stays to be offered; the
    // fitting sizes stored beside this script are its own.
    m_deck.ClearValidationResults();
    m_deck.ForgetScriptBefore();
    if (m_settings.Main.StoreAdjust)
        m_deck.Run.LoadPrecomputedSizes();
    ShowScriptText(text);
    // BuildDeck saves only modified scripts, so text just loaded must not count as changed.
    m_deck.SetModified(false);
    m_deck.SetValidatedBuilt(false, false);
    return read;
}

void TScriptSession::EditText(const QString& text)
{
    ShowScriptText(text);
    m_deck.SetModified(true);
}

bool TScriptSession::Validate(const TValidateOptions& options)
{
    // An edited text is the editor's own, which holds no NUL.
    if (m_deck.Window.Modified)
        m_nulLine.clear();
    // The load itself succeeded; the NUL found then is reported here, and the engine never sees
    // the text.
    if (!m_nulLine.isEmpty()) {
        m_log.Add(m_nulLine);
        m_log.Add(QStringLiteral("Deck not valid"));
        return false;
    }
    TValidateOptions effective = options;
    // An output folder given by the caller wins over the session's own.
    if (!effective.OutputFolder)
        effective.OutputFolder = m_outputFolder;
    return m_engine.Validate(m_deck, ScriptText(), effective);
}

// Returns nothing, so a caller learns the outcome from the deck's Run.BuildComplete. When the save
// before the build fails, the engine is not started.
void TScriptSession::BuildDeck(const TBuildRequest& modes)
{
    // A script is rewritten only when its text was changed, so a batch run
    // never writes an unchanged script and works from a read-only folder.
    if (m_settings.Main.AutoSave && m_deck.Window.Modified && !SaveScript())
        return;
    m_engine.Build(m_deck, BuildRequest(modes));
}

void TScriptSession::NewScript(const QString& text)
{
    m_deck.CardStore.Clear();
    m_zip.Clear();
    m_deck.SetZipFolder(QString());
    m_deck.SetFolder(QString());
    // With no file name SaveScript refuses, so a new script gets to disk only through SaveScriptAs
    // or RenameScript.
    m_deck.SetFileName(QString());
    // Nothing of the last script's validation stays to be offered: its
    // card count and tags, labels, frames, macros, to-do entries and range.
    m_deck.ClearValidationResults();
    m_deck.ForgetScriptBefore();
    m_deck.Window.UserRangeStart = 0;
    m_deck.Window.UserRangeEnd = 0;
    // Pictures are read afresh for the new script.
    TPictureCache::Shared().Clear();
    m_nulLine.clear();
    ShowScriptText(text);
    m_deck.SetModified(false);
    m_deck.SetValidatedBuilt(false, false);
}

// The extension of the deck's file name chooses between a project archive and a plain text file.
// The modified flag is cleared only after a successful write, so a failed save leaves the changes
// marked. A missing name returns false without a log entry.
bool TScriptSession::SaveScript()
{
    const QString file = m_deck.Script().FileName;
    if (file.isEmpty())
        return false;
    const QString text = ScriptText();
    if (LowerFileExt(file) == QLatin1String(".zip")) {
        if (!SaveZipProject(file, text))
            return false;
    } else {
        QString error;
        if (!WriteTextFile(file, text, &error)) {
            m_log.Add(QStringLiteral("Unable to save <") + file + QLatin1Char('>'));
            if (!error.isEmpty())
                m_log.Add(error);
            return false;
        }
    }
    m_deck.SetModified(false);
    m_nulLine.clear();
    return true;
}

// Writes the script into the project folder first and then packs that copy together with the
// deck's used files that exist on disk.
bool TScriptSession::SaveZipProject(const QString& archive, const QString& text)
{
    QString error;
    // The error is captured by reference, so each refusal logs the message of the step that has
    // just failed.
    const auto refuse = [&] {
        m_log.Add(QStringLiteral("Unable to save <") + archive + QLatin1Char('>'));
        if (!error.isEmpty())
            m_log.Add(error);
        return false;
    };
    // A script first saved under a ".zip" name gets its project folder now.
    if (m_zip.Folder().isEmpty()) {
        if (!m_zip.MakeFolder(&error))
            return refuse();
        m_deck.SetZipFolder(m_zip.Folder());
    }
    const QString script = m_zip.ScriptTarget(archive);
    if (!WriteTextFile(script, text, &error))
        return refuse();
    // The archive is filled from the used files alone, so the script must be entered among them
    // before the loop or it would be left out.
    m_deck.Run.AddUsedFile(script, QString(), 0);
    QStringList files;
    for (int k = 0; k < m_deck.Run.UsedFileCount(); ++k) {
        // Used names may be relative to the run's folder, hence the full path before the test;
        // names without a file behind them are skipped.
        const QString used = FullPath(m_deck.Run.GetUsedFileName(k), m_deck.Run.Folder());
        if (QFileInfo(used).isFile())
            files.append(used);
    }
    if (!TZipProject::Pack(archive, files, &error))
        return refuse();
    return true;
}

bool TScriptSession::SaveScriptAs(const QString& file)
{
    const QString previous = m_deck.Script().FileName;
    // SaveScript takes its target from the deck, so the new name is set first and the old one put
    // back when saving fails. The deck's folder stays as it was; RenameScript is what moves it.
    m_deck.SetFileName(file);
    if (SaveScript())
        return true;
    m_deck.SetFileName(previous);
    return false;
}

bool TScriptSession::RenameScript(const QString& file)
{
    const QString previous = m_deck.Script().FileName;
    if (!SaveScriptAs(file))
        return false;
    m_deck.SetFolder(WithTrailingSlash(QFileInfo(file).absolutePath()));
    // The old file goes only after the new one has been written, so a failed save loses nothing.
    // RenameDropsOldFile decides whether the two names call for removal.
    if (RenameDropsOldFile(previous, file))
        QFile::remove(previous);
    return true;
}

TBuildRequest TScriptSession::BuildRequest(TBuildRequest request) const
{
    // These three fields are overwritten whatever the caller set, the rest is kept. A deck of 54
    // cards gives the range 1 to 54, and a count of 0 still gives 1 to 1, so Last is never below
    // First.
    request.FromMainWindow = false;
    request.First = 1;
    request.Last = qMax(m_deck.Script().CardCount, 1);
    return request;
}
