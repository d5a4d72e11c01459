// One open deck script, from its editor tab's creation until the tab is
// closed, made of parts that each have one owner and one lifetime:
//
//   Script()   the validated script (TDeckScript): the validation writes it
//              through EditScript(TScriptKey), then it is sealed and shared
//              read-only by every build of the deck, Build max workers
//              included;
//   Run        the state of the deck's build (TCardRun): per-card drawing
//              state, measures, conditions, labels, counters, frames;
//   Window     the editor tab and the main window's panels (TDeckWindow);
//   CardStore  the built cards;
// and the environment (host and settings) the running validation or build
// attached. Beside its parts the deck holds the file operations and the
// setters that also update the main window for a deck shown in it.
//
// A deck belongs to one thread at a time. A build thread works on a deck of
// its own (CloneDeck) that shares the sealed script and nothing else.
#pragma once

#include "deck/TCardRun.h"
#include "deck/TDeckEnvironment.h"
#include "deck/TDeckScript.h"
#include "deck/TDeckWindow.h"
#include "deck/TScriptKey.h"
#include "store/TDMData.h"

#include <QString>

#include <memory>
#include <utility>

class QImage;
class TDeckView;
enum class TDeckPanel;

class TDeck {
public:
    // ---- Lifecycle (TDeck.cpp) ----

    // A deck ready for a script: every field at its default, the values a
    // new deck takes from the settings taken from the environment's (the
    // defaults without one), the pixel sizes computed, the card store made
    // with the environment's store settings.
    TDeck();
    explicit TDeck(const TDeckEnvironment& environment);
    ~TDeck();
    TDeck(const TDeck&) = delete;
    TDeck& operator=(const TDeck&) = delete;

    // Takes over source's settings and state, deep and independent, except
    // what a new run rebuilds anyway: the working copy, labels, macros,
    // link-field, link-column and missing-font lists, the SELECT values, the
    // TODO list, the frame expansion table, page shapes and texts, backups
    // and link editors; the card store stays this deck's own. Nothing
    // happens for a missing source or the deck itself.
    // The editor tab and panel state are copied too.
    void CopyFrom(const TDeck* source);
    // The same, the window part only when asked.
    void CopyLayersFrom(const TDeck* source, bool windowState);

    // ---- The parts ----

    // The validated script, read-only.
    const TDeckScript& Script() const { return *m_script; }
    // The script for the validation to write. A script a build still holds
    // is left to it: the deck goes on with a copy of its own.
    TDeckScript& EditScript(TScriptKey key);
    // The sealed script, for a build on another thread.
    std::shared_ptr<const TDeckScript> SharedScript() const { return m_script; }

    TCardRun Run;
    TDeckWindow Window;
    // The built cards; the build stores them, nothing else writes them.
    TDMData CardStore;

    // ---- The run's environment ----

    // The engine attaches its host and its settings snapshot at the start
    // of every validation and build; a build thread's deck gets its own.
    // The card store's settings stay those the deck was made with; the
    // store reports through the host attached last.
    void SetEnvironment(const TDeckEnvironment& environment);
    const TDeckEnvironment& Environment() const { return Env; }
    THost& Host() const { return *Env.Host; }
    const TDMBase& Settings() const { return *Env.Settings; }

    // ---- Resets (DeckDrawingState.cpp) ----

    // At the start of every validation: the drawing defaults, the colour
    // registers, the traces, every list a validation fills again and the
    // outputs and page decorations the last one recorded.
    void ResetValidationState();
    // What a validation starts from: the deck-level settings and the state
    // above reset, and no card count, build range, faulty lines, to-do
    // entries, labels, macros, frames or VISUAL blocks. A new script starts
    // from it too, so that no window offers what the last one's validation
    // found (its tags, labels, frames or range).
    void ClearValidationResults();

    // ---- Deck files (DeckFiles.cpp) ----

    // The card store to a file: a zip archive with the one entry "store.qls"
    // when packed, the table file itself otherwise. An existing file is
    // replaced only by a complete new one; otherwise error says why.
    bool SaveStore(const QString& fileName, bool packed, QString* error = nullptr);
    // Loads a store file written either way; the card count follows it. A
    // packed store whose table unpacks to more than StoreUnpackLimit bytes is
    // refused, error then telling why.
    bool LoadStore(const QString& fileName, QString* error = nullptr);
    // The free space of the disk the deck's store is kept on, as shown
    // before a build.
    QString FreeDiskText() const;

    // ---- The main window (DeckSettings.cpp) ----

    // The script's file: its folder, where relative names are taken from,
    // and the folder its zip project was unpacked in (empty: none).
    void SetFolder(const QString& folder);
    void SetZipFolder(const QString& folder);
    // A version of the linked data kept with the script; its index.
    int AddVersion(const QString& file);
    // Backups of the linked data the windows edit: the file kept once in the
    // temporary folder; or a file an open link editor changes, listed with
    // the editors' files, each of those kept once; or, once the script is
    // saved, the backups dropped and the editors' files kept as they stand.
    void BackupFile(const QString& file);
    void BackupLinkEditorFile(const QString& file);
    void RenewLinkEditorBackups();
    // RENDER's range as the renderings window chose it.
    void SetRenderRange(const QString& range);
    // What the visual editor keeps with its block n (its options text), and
    // the oversampling it turns off while it draws.
    void SetVisualParams(int n, const QString& text);
    void SetOversample(int oversample);
    // Another script in the tab: the last validation's lines, which the
    // light build compares with, the HTML fitting sizes found for the
    // script before, the versions of its linked data and its status line
    // are not this one's.
    void ForgetScriptBefore();

    // Setters that also update the main window for a deck shown in it.
    void SetFileName(const QString& fileName);
    void SetModified(bool modified);
    void SetSaveEnabled(bool enabled);
    void SetValidated(bool validated);
    void SetBuilt(bool built);
    void SetValidatedBuilt(bool validated, bool built);
    void SetStatusText(const QString& text);
    void SetRangeStart(int card);
    void SetRangeEnd(int card);
    void SetShowPreview(bool show);
    void SetShowCanvas(bool show);
    void SetShowLog(bool show);
    // The canvas window during a build (see TDeckView).
    bool CanvasFollowsBuild() const;
    void ShowCanvasDrawing(const QImage& canvas);
    bool HideCanvasForBuild();
    void ShowCanvasAfterBuild();

    // After a valid validation: with the setting light_build, a build that
    // needs to draw no card when only deck-level lines changed.
    void UpdateLightBuild();
    // Every setting whose value a validation starts again from; computes nothing.
    void ResetDeckSettings();
    // Empties the macros; their names leave the editor's highlighter.
    void ClearMacros();

private:
    friend std::unique_ptr<TDeck> CloneDeck(const TDeck& source);
    bool ScriptShared() const;
    // The run builds the deck's script.
    void ShareScriptWithRun() { Run.SetScript(m_script); }

    std::shared_ptr<TDeckScript> m_script;
    TDeckEnvironment Env = TDeckEnvironment::Defaults();

    // The main window's interface, for a deck shown in it; nullptr otherwise.
    TDeckView* View() const;
    void SetShowWindow(bool& field, TDeckPanel window, bool show);
};

// A new deck for a build thread: it shares the source's sealed script, takes
// a copy of its run and has no window part; it never touches the main
// window.
std::unique_ptr<TDeck> CloneDeck(const TDeck& source);
