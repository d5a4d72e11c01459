// What a deck shown in an editor tab changes in the main window: status-bar
// panels, tab caption, range boxes, deck actions, speed buttons, the deck's
// preview, canvas and log windows, the preview panel, the editor colours and
// the highlighter. The GUI installs its implementation in the host; the
// headless stand-in does nothing. Only a deck with GuiAttached calls it, and
// passes itself so that the window knows the tab.
#pragma once

#include "shell/THost.h"
#include "toolkit/Color.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TDeck;

// The deck's own windows and their speed buttons.
enum class TDeckPanel { Preview, Canvas, Log };

// The colours and switches of the script editor and its highlighter.
struct TEditorColors {
    TColor FontColor = 0;
    TColor BackgroundColor = 0;
    TColor ActiveLineColor = 0;
    TColor StringColor = 0;
    TColor NumberColor = 0;
    TColor KeywordColor = 0;
    TColor CommentColor = 0;
    TColor GutterFontColor = 0;
    TColor GutterStartColor = 0;
    TColor GutterEndColor = 0;
    int FontSize = 10;
    int TabWidth = 8;
    bool WantTabs = false;
};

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
    // The speed button of a deck window (Card preview, Canv, Log) pressed or not.
    virtual void SetSpeedButtonDown(const TDeck* /*deck*/, TDeckPanel /*window*/, bool /*down*/) {}
    virtual void ShowDeckWindow(const TDeck* /*deck*/, TDeckPanel /*window*/, bool /*show*/) {}
    // The preview panel beside the editor and the main window's height.
    virtual int PreviewPanelWidth(const TDeck* /*deck*/) const { return 0; }
    virtual int MainWindowHeight(const TDeck* /*deck*/) const { return 0; }
    virtual void SetPreviewPanelHeight(const TDeck* /*deck*/, int /*height*/) {}
    // The preview window's caption (card size at the current zoom) and view.
    virtual void UpdatePreviewCaption(const TDeck* /*deck*/) {}
    virtual void ResetPreviewView(const TDeck* /*deck*/) {}
    virtual void ApplyEditorColors(const TDeck* /*deck*/, const TEditorColors& /*colors*/) {}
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
    // The card preview's scroll positions; false when there is no preview.
    virtual bool PreviewScroll(const TDeck* /*deck*/, int& /*x*/, int& /*y*/) const { return false; }
    virtual void SetPreviewScroll(const TDeck* /*deck*/, int /*x*/, int /*y*/) {}
    // The canvas window during a build: one that follows the build line by
    // line is shown each line's canvas; any other is hidden for the build
    // (true when it was shown) and shown again at its end.
    virtual bool CanvasFollowsBuild(const TDeck* /*deck*/) const { return false; }
    virtual void ShowCanvasDrawing(const TDeck* /*deck*/, const QImage& /*canvas*/) {}
    virtual bool HideCanvasForBuild(const TDeck* /*deck*/) { return false; }
    virtual void ShowCanvasAfterBuild(const TDeck* /*deck*/) {}
};
