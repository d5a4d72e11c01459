// One open script with the engine that checks and builds it: what the main
// window's Validate and Build deck actions do, without the window. Batch
// mode and tests use it as it is; the main window derives its own, whose
// text is the editor's and whose range comes from its Start and End boxes.
#pragma once

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TLog.h"

#include <QString>

#include <optional>

class TDMBase;
class THost;

class TScriptSession {
public:
    TScriptSession(THost& host, TDMBase& settings);
    virtual ~TScriptSession();
    TScriptSession(const TScriptSession&) = delete;
    TScriptSession& operator=(const TScriptSession&) = delete;

    TDeck& Deck() { return m_deck; }
    TEngine& Engine() { return m_engine; }
    TLog& Log() { return m_log; }
    THost& Host() { return m_host; }
    TDMBase& Settings() { return m_settings; }

    // Opens the script: the store emptied, the file name and its folder
    // taken, "Loading <file>..." logged and the text read (from textFile
    // instead when one is given: a child of a build over several processes
    // builds the working lines its parent hands it). The deck is not
    // modified afterwards. False when the text cannot be read.
    bool LoadScript(const QString& file, const QString& textFile = QString());

    // The script's text as it is being edited.
    virtual QString ScriptText() const { return m_text; }
    // An edit: the deck becomes modified.
    void EditScript(const QString& text);

    // Validate: true when the deck is valid. A script loaded with a NUL in
    // a line is refused, naming the line, until it is edited: an editor
    // (and the system) would cut the line there without a word.
    bool Validate(const TValidateOptions& options = {});
    // Batch mode's /OUTPUT=: every later validation of the session puts it
    // into the script it makes (an options' own folder comes first).
    void SetOutputFolder(const QString& folder) { m_outputFolder = folder; }
    // Build deck: with autosave on, a script whose text was changed is
    // saved first, and nothing is built when that fails; then the build of
    // BuildRequest(modes): the session's range with the modes asked for
    // (a single card, not interactive, STORE off).
    void BuildDeck(const TBuildRequest& modes = {});
    // Writes the text to the script's file; false without a name or when
    // it cannot be written. The deck is no longer modified afterwards.
    virtual bool SaveScript();

protected:
    // The whole deck: request with its range filled in; its modes stay.
    virtual TBuildRequest BuildRequest(TBuildRequest request) const;
    // Where a loaded or saved text goes.
    virtual void ShowScriptText(const QString& text) { m_text = text; }

private:
    THost& m_host;
    TDMBase& m_settings;
    TLog m_log;
    TEngine m_engine;
    TDeck m_deck;
    QString m_text;
    std::optional<QString> m_outputFolder;
    // "line: NUL character in line <...>" for the first loaded line holding
    // a NUL; empty when none did.
    QString m_nulLine;
};
