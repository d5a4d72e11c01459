// What a directive handler works with for one card: the validated deck as
// read-only (Script()), the state of the build it may change (Run()), the
// card's drawing surface with its open painter, the engine's log, host and
// settings, and the deck services that read the script and write the run
// state (measures, colours, braces, ranges, element rectangles), forwarded
// one by one. A handler never gets the whole deck to write: what it may
// change is the run layer, the surface and these services.
#pragma once

#include "deck/TDeck.h"
#include "engine/TDirectiveCall.h"

#include <QImage>
#include <QPainter>

#include <utility>

class TDeck;
class TEngine;
class TLog;
class THost;
class TDMBase;

// The card or canvas bitmap a card is drawn on, at the oversampled size,
// with one painter kept open across the card's lines. Between LAYER and
// ENDLAYER, Image() and Painter() are those of the layer picture instead,
// so that every drawing line draws on the layer.
class TCardSurface {
public:
    TCardSurface() = default;
    TCardSurface(const TCardSurface&) = delete;
    TCardSurface& operator=(const TCardSurface&) = delete;
    ~TCardSurface() { End(); }

    // A fresh bitmap of that size (ARGB32 premultiplied); the painter opens.
    void Begin(int width, int height);
    // Closes the painter (and an open layer); the image stays.
    void End();
    QImage& Image() { return m_onLayer ? m_layer : m_image; }
    QPainter& Painter() { return m_onLayer ? m_layerPainter : m_painter; }
    bool Active() const { return m_painter.isActive(); }

    // Drawing goes to the layer picture of that size (ARGB32 premultiplied,
    // its pixels left as they were) until EndLayer.
    void BeginLayer(int width, int height);
    // Drawing goes back to the card; the layer picture stays.
    void EndLayer();
    bool OnLayer() const { return m_onLayer; }
    QImage& LayerImage() { return m_layer; }

private:
    QImage m_image;
    QPainter m_painter;
    QImage m_layer;
    QPainter m_layerPainter;
    bool m_onLayer = false;
};

// Forwards a deck service to the deck: one line per service a handler may use.
#define QL_CARD_SERVICE(name)                                                                                   \
    template <class... Args>                                                                                   \
    decltype(auto) name(Args&&... args)                                                                        \
    {                                                                                                          \
        return deckForServices().name(std::forward<Args>(args)...);                                            \
    }

class TCardContext {
public:
    TCardContext(TEngine& engine, TDeck& deck, TCardSurface& surface, int card);

    const TDeckScriptLayer& Script() const;
    TDeckRunLayer& Run();
    const TDeckRunLayer& Run() const;
    // The whole deck, read-only.
    const TDeck& Deck() const { return m_deck; }

    TEngine& Engine() { return m_engine; }
    TLog& Log();
    THost& Host();
    const TDMBase& Settings() const;

    QImage& Surface() { return m_surface.Image(); }
    QPainter& Painter() { return m_surface.Painter(); }
    // The surface itself, for LAYER and ENDLAYER to switch to and from the
    // layer picture.
    TCardSurface& CardSurface() { return m_surface; }
    // The card being built; 0 for the canvas.
    int Card() const { return m_card; }
    bool IsCanvas() const { return m_card == 0; }

    // ---- The line's parameters for this card ----

    // The line's range resolved (typographic quotes, braces, RANGE's offset).
    QString ResolvedRange(const TDirectiveCall& call);
    // Forced, or the card lies in the line's range (open limit: the build's
    // range limit).
    bool InRange(const TDirectiveCall& call);
    // Parameter n (1-based) as written; empty beyond the count.
    QString Param(const TDirectiveCall& call, int n) const;
    int ParamCount(const TDirectiveCall& call) const;
    // Parameter n's value for the card: its "|" sequence value by the card's
    // place in the line's range (or the card number with BASERANGE), then
    // brace-expanded when it holds braces.
    QString Value(const TDirectiveCall& call, int n);
    // The same without brace expansion.
    QString SequenceValue(const TDirectiveCall& call, int n);
    // An arithmetic expression with the card's counters and the deck's
    // special characters and generator.
    double Evaluate(const QString& text);
    // The line's prefix for log messages: its source line number.
    QString Prefix(const TDirectiveCall& call) const;
    // Logs message with the line's prefix.
    void Report(const TDirectiveCall& call, const QString& message);

    // FOLDER: the deck's working folder, in front of the relative file names
    // of the lines after it (for this and later cards).
    void SetWorkingFolder(const QString& folder) { m_deck.Folder = folder; }

    // ---- Deck services ----
    QL_CARD_SERVICE(ParseX)
    QL_CARD_SERVICE(ParseY)
    QL_CARD_SERVICE(XToPixels)
    QL_CARD_SERVICE(YToPixels)
    QL_CARD_SERVICE(SizeXToPixels)
    QL_CARD_SERVICE(SizeYToPixels)
    QL_CARD_SERVICE(ExprToPixelX)
    QL_CARD_SERVICE(ExprToPixelY)
    QL_CARD_SERVICE(ExprToPixelWidth)
    QL_CARD_SERVICE(ExprToPixelHeight)
    QL_CARD_SERVICE(ExprToFloatPixelsX)
    QL_CARD_SERVICE(ExprToFloatPixelsY)
    QL_CARD_SERVICE(CardExprToPixelX)
    QL_CARD_SERVICE(CardExprToPixelY)
    QL_CARD_SERVICE(CardExprToPixelWidth)
    QL_CARD_SERVICE(CardExprToPixelHeight)
    QL_CARD_SERVICE(RectToPixels)
    QL_CARD_SERVICE(PixelsToX)
    QL_CARD_SERVICE(PixelsToY)
    QL_CARD_SERVICE(ParseFontSize)
    QL_CARD_SERVICE(ParseColor)
    QL_CARD_SERVICE(TransformColorValue)
    QL_CARD_SERVICE(SetColorRegister)
    QL_CARD_SERVICE(SetColorRegisterRule)
    QL_CARD_SERVICE(TraceColors)
    QL_CARD_SERVICE(ReadColorSpec)
    QL_CARD_SERVICE(ExpandBraces)
    QL_CARD_SERVICE(ExpandTextBraces)
    QL_CARD_SERVICE(ResolveRange)
    QL_CARD_SERVICE(FrameContext)
    QL_CARD_SERVICE(UsesBaseRange)
    QL_CARD_SERVICE(SetDrawRect)
    QL_CARD_SERVICE(MergeOutlineRect)
    QL_CARD_SERVICE(AdvanceLastRect)
    QL_CARD_SERVICE(AddUsedFile)
    QL_CARD_SERVICE(SetDrawRects)
    QL_CARD_SERVICE(UpdateLimitVars)
    QL_CARD_SERVICE(UpdateLimitLabels)
    QL_CARD_SERVICE(UpdateTextLimitVars)
    QL_CARD_SERVICE(UpdateTextLimitLabels)
    QL_CARD_SERVICE(ParseAlphaSpec)
    QL_CARD_SERVICE(AddLabelValue)
    QL_CARD_SERVICE(SetLabelValue)
    QL_CARD_SERVICE(SetChromaKeyColors)
    QL_CARD_SERVICE(SetIconCaseSensitive)
    QL_CARD_SERVICE(GetSourceLineNumber)
    QL_CARD_SERVICE(SetCardTag)

private:
    TDeck& deckForServices() { return m_deck; }

    TEngine& m_engine;
    TDeck& m_deck;
    TCardSurface& m_surface;
    int m_card;
    // The split parameters and the resolved range of the last call asked.
    mutable const TDirectiveCall* m_splitFor = nullptr;
    mutable TStringListD m_split;
    const TDirectiveCall* m_rangeFor = nullptr;
    QString m_range;
};

#undef QL_CARD_SERVICE
