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
// with one painter kept open across the card's lines.
class TCardSurface {
public:
    TCardSurface() = default;
    TCardSurface(const TCardSurface&) = delete;
    TCardSurface& operator=(const TCardSurface&) = delete;
    ~TCardSurface() { End(); }

    // A fresh bitmap of that size (ARGB32 premultiplied); the painter opens.
    void Begin(int width, int height);
    // Closes the painter; the image stays.
    void End();
    QImage& Image() { return m_image; }
    QPainter& Painter() { return m_painter; }
    bool Active() const { return m_painter.isActive(); }

private:
    QImage m_image;
    QPainter m_painter;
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
    void SetWorkingFolder(const QString& folder) { m_deck.Script().Folder = folder; }

    // ---- Deck services ----
    Run.QL_CARD_SERVICE(ParseX)
    Run.QL_CARD_SERVICE(ParseY)
    Run.QL_CARD_SERVICE(XToPixels)
    Run.QL_CARD_SERVICE(YToPixels)
    Script().QL_CARD_SERVICE(SizeXToPixels)
    Script().QL_CARD_SERVICE(SizeYToPixels)
    Run.QL_CARD_SERVICE(ExprToPixelX)
    Run.QL_CARD_SERVICE(ExprToPixelY)
    Run.QL_CARD_SERVICE(ExprToPixelWidth)
    Run.QL_CARD_SERVICE(ExprToPixelHeight)
    Run.QL_CARD_SERVICE(ExprToFloatPixelsX)
    Run.QL_CARD_SERVICE(ExprToFloatPixelsY)
    Run.QL_CARD_SERVICE(CardExprToPixelX)
    Run.QL_CARD_SERVICE(CardExprToPixelY)
    Run.QL_CARD_SERVICE(CardExprToPixelWidth)
    Run.QL_CARD_SERVICE(CardExprToPixelHeight)
    Run.QL_CARD_SERVICE(RectToPixels)
    Script().QL_CARD_SERVICE(PixelsToX)
    Script().QL_CARD_SERVICE(PixelsToY)
    Run.QL_CARD_SERVICE(ParseFontSize)
    Run.QL_CARD_SERVICE(ParseColor)
    Run.QL_CARD_SERVICE(TransformColorValue)
    Run.QL_CARD_SERVICE(SetColorRegister)
    Run.QL_CARD_SERVICE(SetColorRegisterRule)
    Run.QL_CARD_SERVICE(TraceColors)
    Run.QL_CARD_SERVICE(ReadColorSpec)
    Run.QL_CARD_SERVICE(ExpandBraces)
    Run.QL_CARD_SERVICE(ExpandTextBraces)
    Run.QL_CARD_SERVICE(ResolveRange)
    Run.QL_CARD_SERVICE(FrameContext)
    Run.QL_CARD_SERVICE(UsesBaseRange)
    Run.QL_CARD_SERVICE(SetDrawRect)
    Run.QL_CARD_SERVICE(AdvanceLastRect)
    Run.QL_CARD_SERVICE(AddUsedFile)
    Run.QL_CARD_SERVICE(SetDrawRects)
    Run.QL_CARD_SERVICE(UpdateLimitVars)
    Run.QL_CARD_SERVICE(UpdateLimitLabels)
    Run.QL_CARD_SERVICE(UpdateTextLimitVars)
    Run.QL_CARD_SERVICE(UpdateTextLimitLabels)
    Run.QL_CARD_SERVICE(ParseAlphaSpec)
    Run.QL_CARD_SERVICE(AddLabelValue)
    Run.QL_CARD_SERVICE(SetLabelValue)
    Run.QL_CARD_SERVICE(SetChromaKeyColors)
    Run.QL_CARD_SERVICE(SetIconCaseSensitive)
    Script().QL_CARD_SERVICE(GetSourceLineNumber)
    Run.QL_CARD_SERVICE(SetCardTag)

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
