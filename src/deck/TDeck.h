// The complete state of one open deck script, from validation through build
// and output: its file and window state, the deck-level settings, the
// working copy of the script, the per-card state the handlers read and
// change, the registries of a run, the counters and the random generator,
// the card store and the frame list. The engine keeps almost nothing of its
// own: every pass and handler is handed a deck.
//
// The fields live in plain group structs (one header per group) from which
// TDeck derives, so code reads deck.CardWidth. A field is assigned directly;
// a named setter exists only where setting a field does more (a deck shown
// in an editor tab updates the main window through TDeckView).
//
// A deck belongs to one thread at a time. A build thread works on its own
// clone (CloneDeck), which shares nothing with its source.
#pragma once

#include "build/TDMData.h"
#include "deck/DeckBraces.h"
#include "deck/DeckConditions.h"
#include "deck/DeckLinkOptions.h"
#include "deck/DeckMeasures.h"
#include "deck/DeckRegistries.h"
#include "deck/DeckSettings.h"
#include "deck/DeckWorkingCopy.h"
#include "frames/TListFrame.h"
#include "toolkit/TListHImage.h"
#include "toolkit/TRandom.h"
#include "toolkit/TarCounters.h"
#include "toolkit/ValueClasses.h"

#include <QString>

#include <memory>
#include <utility>

class TDeckView;
struct TEditorColors;
enum class TDeckWindow;

class TDeck : public TDeckFileState,
              public TDeckSettings,
              public TDeckMeasures,
              public TDeckConditions,
              public TDeckRegistries,
              public TDeckWorkingCopy,
              public TDeckBraceState,
              public TDeckLinkOptions
              // Further field groups (drawing state, traces, DISPLAY entries,
              // deck files, per-run registries, drawing records, loops) are
              // added here, and copied in CopyFrom (TDeck.cpp).
{
public:
    // ---- Lifecycle (TDeck.cpp) ----

    // A deck ready for a script: every field at its default, the settings
    // of section "main" read, the pixel sizes computed.
    TDeck();
    ~TDeck();
    TDeck(const TDeck&) = delete;
    TDeck& operator=(const TDeck&) = delete;

    // Takes over source's settings and state, deep and independent, except
    // what a new run rebuilds anyway: the working copy, labels, macros,
    // link-field, link-column and missing-font lists, the SELECT values, the
    // TODO list, the frame expansion table, page shapes and texts, backups
    // and link editors; the card store stays this deck's own. Nothing
    // happens for a missing source or the deck itself.
    void CopyFrom(const TDeck* source);

    // Counters (in Counters): every counter to value; the Used flags; and
    // ResetCounters(0) with the standard die D and the variables cleared.
    void ResetCounters(int value) { Counters.ResetCounters(value); }
    void SetCounterFlags(bool used);
    void ResetAllCounters() { Counters.ResetAllCounters(); }

    // Owned state.
    TarCounters Counters;
    TRandom Random;
    TDMData CardStore;
    TListFrame Frames;
    TListHImage HtmlImages;

    // ---- Deck settings (DeckSettings.cpp) ----

    // Every setting whose value a validation starts again from; computes nothing.
    void ResetDeckSettings();
    // The card's and the canvas's size in pixels at Dpi, ties to even.
    void ComputePixelSizes();
    // After the directive check: the card size takes the zoom.
    void ZoomCardSize();
    // "CM", "MM" or "INCH" in any case; false (unit kept) for anything else.
    bool SetUnitFromText(const QString& text);
    QString UnitName() const;
    // The largest card number a range names (0 for an empty range).
    int RangeMaxCard(const QString& range);
    void ResetHtmlTags() { HtmlTags = DefaultHtmlTags(); }
    void ClearFold();

    // Setters that also update the main window for a deck shown in it.
    void SetFileName(const QString& fileName);
    void SetModified(bool modified);
    void SetSaveEnabled(bool enabled);
    void SetValidated(bool validated);
    void SetBuilt(bool built);
    void SetValidatedBuilt(bool validated, bool built);
    void SetStatusText(const QString& text);
    void SetGuiAttached(bool attached) { GuiAttached = attached; }
    void SetRangeStart(int card);
    void SetRangeEnd(int card);
    void SetShowPreview(bool show);
    void SetShowCanvas(bool show);
    void SetShowLog(bool show);
    // The preview panel's height from its width and the card's proportions,
    // at most the main window's height less 300.
    void FitPreviewPanel();
    void UpdatePreviewCaption();
    void ResetPreviewView();
    void ApplyEditorColors(const TEditorColors& colors);

    // RENDER entries: name|first|last|range.
    void ClearRenderEntries() { RenderEntries.Clear(); }
    int AddRenderEntry(const QString& name);
    QString RenderEntryName(int index) const;
    // First and last card; both 0 for an entry of fewer than three items.
    std::pair<int, int> RenderEntryCards(int index) const;
    QString RenderEntryRange(int index) const;
    // name (first, last) and, with a range, " " + range.
    QString RenderEntryCaption(int index) const;

    // PAGESHAPE and PAGETEXT entries under their keys.
    void AddPageShape(const QString& key, const TObjShape& shape);
    void ClearPageShapes() { PageShapes.Clear(); }
    void AddPageText(const QString& key, const TObjText& text);
    void ClearPageTexts() { PageTexts.Clear(); }

    // ---- Measures and coordinates (DeckMeasures.cpp) ----

    // The last element's rectangle back to the card's origin and size.
    void ResetLastRect();

    // ---- Brace expansion and line helpers (DeckBraces.cpp) ----

    // The SPECIAL characters back to their defaults.
    void ResetSpecialChars();
    // The comment rules from the settings def_rem, cust_rem, inline_comment.
    void LoadCommentSettings();

private:
    // The main window's interface, for a deck shown in it; nullptr otherwise.
    TDeckView* View() const;
    void SetShowWindow(bool& field, TDeckWindow window, bool show);
};

// A new deck copied from source for a build thread, detached from the main
// window so that the copy never touches it.
std::unique_ptr<TDeck> CloneDeck(const TDeck& source);
