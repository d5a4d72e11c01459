// What a deck shown in an editor tab changes in the main window: status-bar
// panels, tab caption, range boxes, deck actions, the deck's preview, canvas
// and log windows with their buttons, the highlighter's macro names and the
// zip progress. The GUI installs its implementation in the host; the
// headless stand-in does nothing. Only a deck with GuiAttached calls it, and
// passes itself so that the window knows the tab.
#pragma once

#include "shell/THost.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TDeck;

// The deck's own windows and their speed buttons.
enum class TDeckPanel { Preview, Canvas, Log };

// What the deck's log window shows besides the log: the traces of the last
// validation or build.
struct TInspectionTexts {
    QString Counters;
    QString Ifs;
    QString LabelRanges;
    QString Colors;
    QString HtmlKeys;
    QString UsedFiles;
};

class TDeckView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TDeckView>(); }

    // Status-bar panel 0, 1 or 2.
    virtual void SetStatusPanel(const TDeck* /*deck*/, int /*panel*/, const QString& /*text*/) {}
    virtual void SetTabCaption(const TDeck* /*deck*/, const QString& /*caption*/) {}
    // The Start and End boxes of the build range.
    virtual void SetRangeStartBox(const TDeck* /*deck*/, int /*card*/) {}
    virtual void SetRangeEndBox(const TDeck* /*deck*/, int /*card*/) {}
    // Enables the actions that depend on the deck's flags (Save, Build, Print, ...).
    virtual void UpdateDeckActions(const TDeck* /*deck*/) {}
    // A deck window (card preview, canvas, log) shown or hidden, its button
    // (Card preview, Canv, Log) down while it is shown.
    virtual void ShowDeckWindow(const TDeck* /*deck*/, TDeckPanel /*window*/, bool /*show*/) {}
    // Macro names join the highlighter's keywords while the macros are defined.
    virtual void AddHighlighterKeywords(const TDeck* /*deck*/, const QStringList& /*words*/) {}
    // Macro names leave the highlighter's keywords when the macros are cleared.
    virtual void RemoveHighlighterKeywords(const TDeck* /*deck*/, const QStringList& /*words*/) {}
    // Gives the deck's log window its inspection texts and refreshes it.
    virtual void SetInspectionTexts(const TDeck* /*deck*/, const TInspectionTexts& /*texts*/) {}
    // The zip progress while a card store file is packed or unpacked.
    virtual void ShowZipProgress(const TDeck* /*deck*/, bool /*show*/) {}
    // The card view after a card store was loaded into the deck.
    virtual void RefreshCardView(const TDeck* /*deck*/) {}
    // The canvas window during a build: one that follows the build line by
    // line is shown each line's canvas; any other is hidden for the build
    // (true when it was shown) and shown again at its end.
    virtual bool CanvasFollowsBuild(const TDeck* /*deck*/) const { return false; }
    virtual void ShowCanvasDrawing(const TDeck* /*deck*/, const QImage& /*canvas*/) {}
    virtual bool HideCanvasForBuild(const TDeck* /*deck*/) { return false; }
    virtual void ShowCanvasAfterBuild(const TDeck* /*deck*/) {}
};
