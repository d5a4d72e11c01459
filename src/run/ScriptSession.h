// One open script with the engine that checks and builds it: what the main
// window's Validate and Build deck actions do, without the window. Batch
// mode and tests use it as it is; the main window derives its own, whose
// text is the editor's and whose range comes from its Start and End boxes.
#pragma once

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "run/ZipProject.h"
#include "shell/TLog.h"
#include "table/TTableSession.h"

#include <QString>

#include <memory>
#include <optional>

class TDMBase;
class THost;

class TScriptSession {
public:
    // The session keeps a log of its own, or writes to sharedLog (the main
    // window's one log for all its tabs), which must outlive it.
    TScriptSession(THost& host, TDMBase& settings, TLog* sharedLog = nullptr);
    virtual ~TScriptSession();
    TScriptSession(const TScriptSession&) = delete;
    TScriptSession& operator=(const TScriptSession&) = delete;

    TDeck& Deck() { return m_deck; }
    TEngine& Engine() { return m_engine; }
    // The virtual table of the script, beside its deck: the validation and
    // the build of the session keep it, the windows that show the table or
    // work on the deck hold it, and it tells them when it goes, before the
    // deck.
    TTableSession& Table() { return m_table; }
    TLog& Log() { return m_log; }
    THost& Host() { return m_host; }
    TDMBase& Settings() { return m_settings; }

    // Opens the script: the store emptied, the file name and its folder
    // taken, "Loading <file>..." logged and the text read (from textFile
    // instead when one is given: a child of a build over several processes
    // builds the working lines its parent hands it). A ".zip" file is a
    // project: it is unpacked into a temporary folder of the deck's own (the
    // zip folder) and its script read from there. The deck is not modified
    // afterwards. False when the text cannot be read.
    bool LoadScript(const QString& file, const QString& textFile = QString());
    // A new script: the store emptied, no file name, folder or zip folder,
    // nothing of the last validation (ClearValidationResults) and no range
    // typed; the text shown, neither modified nor validated.
    void NewScript(const QString& text = QString());

    // The script's text as it is being edited.
    virtual QString ScriptText() const { return m_text; }
    // An edit: the deck becomes modified.
    void EditText(const QString& text);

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
    // Writes the text to the script's file as UTF-8 without a byte-order
    // mark, whatever it was read as, the old file kept when the write fails;
    // false without a name or when it cannot be written. A ".zip" name packs
    // the script with every file the deck used into a new archive. The
    // deck is no longer modified afterwards.
    virtual bool SaveScript();
    // Saves under another name; the old name stays when that fails.
    bool SaveScriptAs(const QString& file);
    // Save as, and the deck's folder becomes the new file's; the old file
    // is deleted when it exists and is not the new one.
    bool RenameScript(const QString& file);
    // The temporary folder of a zip project, empty otherwise.
    QString ZipFolder() const { return m_zip.Folder(); }

protected:
    // The whole deck: request with its range filled in; its modes stay.
    virtual TBuildRequest BuildRequest(TBuildRequest request) const;
    // Where a loaded or saved text goes.
    virtual void ShowScriptText(const QString& text) { m_text = text; }

private:
    bool SaveZipProject(const QString& archive, const QString& text);

private:
    THost& m_host;
    TDMBase& m_settings;
    std::unique_ptr<TLog> m_ownLog;
    TLog& m_log;
    TEngine m_engine;
    TDeck m_deck;
    TTableSession m_table{m_deck.Run, m_deck.CardStore};
    QString m_text;
    TZipProject m_zip;
    std::optional<QString> m_outputFolder;
    // "line: NUL character in line <...>" for the first loaded line holding
    // a NUL; empty when none did.
    QString m_nulLine;
};
