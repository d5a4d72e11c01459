#include "run/ScriptSession.h"

#include "deck/TDeckEnvironment.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "run/InlineFunctionServices.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFileInfo>

TScriptSession::TScriptSession(THost& host, TDMBase& settings)
    : m_host(host),
      m_settings(settings),
      m_engine(m_log, host, settings),
      m_deck(TDeckEnvironment::Of(host, settings))
{
    m_log.SetLines(&host);
    m_log.SetStatusLabel(&host);
    InstallInlineFunctionServices();
}

TScriptSession::~TScriptSession() = default;

bool TScriptSession::LoadScript(const QString& file, const QString& textFile)
{
    m_deck.CardStore.Clear();
    m_deck.SetFileName(file);
    m_deck.EditScript().Folder = WithTrailingSlash(QFileInfo(file).absolutePath());
    m_log.AddSeparator();
    m_log.Add(QStringLiteral("Loading <") + file + QStringLiteral(">..."));
    QString text;
    const bool read = ReadTextFile(textFile.isEmpty() ? file : textFile, text);
    if (!read)
        m_log.Add(QStringLiteral("I can't load the deck file <") + file + QLatin1Char('>'));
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
    ShowScriptText(text);
    m_deck.SetModified(false);
    m_deck.SetValidatedBuilt(false, false);
    return read;
}

void TScriptSession::EditScript(const QString& text)
{
    ShowScriptText(text);
    m_deck.SetModified(true);
}

bool TScriptSession::Validate(const TValidateOptions& options)
{
    // An edited text is the editor's own, which holds no NUL.
    if (m_deck.Window.Modified)
        m_nulLine.clear();
    if (!m_nulLine.isEmpty()) {
        m_log.Add(m_nulLine);
        m_log.Add(QStringLiteral("Deck not valid"));
        return false;
    }
    TValidateOptions effective = options;
    if (!effective.OutputFolder)
        effective.OutputFolder = m_outputFolder;
    return m_engine.Validate(m_deck, ScriptText(), effective);
}

void TScriptSession::BuildDeck(const TBuildRequest& modes)
{
    // A script is rewritten only when its text was changed, so a batch run
    // never writes an unchanged script and works from a read-only folder.
    if (m_settings.Main.AutoSave && m_deck.Window.Modified && !SaveScript())
        return;
    m_engine.Build(m_deck, BuildRequest(modes));
}

bool TScriptSession::SaveScript()
{
    if (m_deck.Script().FileName.isEmpty())
        return false;
    const QString text = ScriptText();
    if (!WriteTextFile(m_deck.Script().FileName, text)) {
        m_log.Add(QStringLiteral("Unable to save <") + m_deck.Script().FileName + QLatin1Char('>'));
        return false;
    }
    m_deck.SetModified(false);
    m_nulLine.clear();
    return true;
}

TBuildRequest TScriptSession::BuildRequest(TBuildRequest request) const
{
    request.FromMainWindow = false;
    request.First = 1;
    request.Last = qMax(m_deck.Script().CardCount, 1);
    return request;
}
