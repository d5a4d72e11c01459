// What a directive handler works with for one card: the sealed script,
// read-only; the state of the build (the run and its services: measures,
// colours, braces, ranges, element rectangles), which it may change; the
// card's drawing surface with its open painter; the engine's log, host and
// settings; and the card number. Nothing else: no deck, no engine.
#pragma once

#include "deck/TCardRun.h"
#include "engine/TDirectiveCall.h"
#include "toolkit/ParamSlots.h"

#include <QImage>
#include <QPainter>

#include <memory>

class TLog;
class THost;

// The order in which a directive family works out a parameter for a card.
enum class TValueOrder {
    PickThenBraces, // the sequence value, then its braces (texts, colours)
    WholeBracesThenPick, // an item wholly in braces expanded, then picked (numeric extras)
    BracesThenPick, // an item holding braces expanded, then picked (positions, sizes)
};
class TDMBase;
class TPictureWriteQueue;
class TPixelPool;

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

    // A bitmap of that size (ARGB32 premultiplied) of this surface's own,
    // its pixels undefined until the caller paints them; the painter opens.
    void Begin(int width, int height);
    // Closes the painter (and an open layer); the image stays.
    void End();
    // Closes the painter and lets the image's memory go, to the system once
    // no picture made of it holds it any more.
    void Release();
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
    // Card memory that comes back when a held picture is written.
    std::shared_ptr<TPixelPool> m_pool;
    QImage m_image;
    QPainter m_painter;
    QImage m_layer;
    QPainter m_layerPainter;
    bool m_onLayer = false;
};

// What the engine offers a handler besides the card: where it reports and
// the settings of the running build. Nothing of the engine's own state.
struct TCardServices {
    TLog& Log;
    THost& Host;
    const TDMBase& Settings;
    // During the card loop: the queue card pictures are written through
    // while the next card is drawn; null: written at once.
    TPictureWriteQueue* PictureWrites = nullptr;
};

class TCardContext {
public:
    TCardContext(const TCardServices& services, const TDeckScript& script, TCardRun& run, TCardSurface& surface,
                 int card);

    // The sealed script, read-only; the run's state, to change.
    const TDeckScript& Script() const { return m_script; }
    TCardRun& Run() { return m_run; }
    const TCardRun& Run() const { return m_run; }

    TLog& Log() { return m_services.Log; }
    THost& Host() { return m_services.Host; }
    const TDMBase& Settings() const { return m_services.Settings; }
    TPictureWriteQueue* PictureWrites() { return m_services.PictureWrites; }

    QImage& Surface() { return m_surface.Image(); }
    QPainter& Painter() { return m_surface.Painter(); }
    // The surface itself, for LAYER and ENDLAYER to switch to and from the
    // layer picture.
    TCardSurface& CardSurface() { return m_surface; }
    // The card being built; 0 for the canvas.
    int Card() const { return m_card; }
    // The script line (1-based, as the log names it) the call's working
    // line came from; 0 when it has none.
    int SourceLine(const TDirectiveCall& call) const;
    bool IsCanvas() const { return m_card == 0; }

    // ---- The line's parameters for this card ----

    // The line's range resolved (typographic quotes, braces, RANGE's offset).
    QString ResolvedRange(const TDirectiveCall& call);
    // The range the line's values are picked by, for a directive whose first
    // parameter holds more than it (COPY's source and destination).
    void SetLineRange(const TDirectiveCall& call, const QString& range);
    // Forced, or the card lies in the line's range (open limit: the build's
    // range limit).
    bool InRange(const TDirectiveCall& call);
    // Parameter n (1-based) as written; empty beyond the count.
    QString Param(const TDirectiveCall& call, int n) const;
    int ParamCount(const TDirectiveCall& call) const;
    // The position of a slot in the line's directive (the slot table);
    // a handler names its parameters so, never by number.
    int Position(const TDirectiveCall& call, TSlot slot) const;
    // The line gives the slot (it may be empty).
    bool Has(const TDirectiveCall& call, TSlot slot) const { return Position(call, slot) <= ParamCount(call); }
    // The slot's parameter given and not blank.
    bool Given(const TDirectiveCall& call, TSlot slot) const { return !Param(call, slot).trimmed().isEmpty(); }
    QString Param(const TDirectiveCall& call, TSlot slot) const { return Param(call, Position(call, slot)); }
    // Parameter n's value for the card, in the order of its directive family
    // (TValueOrder): its "|" sequence value by the card's place in the line's
    // range (or the card number with BASERANGE), and its braces expanded.
    // Every road from a parameter to its card's value goes through here.
    QString Value(const TDirectiveCall& call, int n, TValueOrder order = TValueOrder::PickThenBraces);
    QString Value(const TDirectiveCall& call, TSlot slot, TValueOrder order = TValueOrder::PickThenBraces)
    {
        return Value(call, Position(call, slot), order);
    }
    // The sequence value alone, braces left as they are: an index into the
    // line's prepared pick when the parameters are the same for every card.
    QString SequenceValue(const TDirectiveCall& call, int n);
    QString SequenceValue(const TDirectiveCall& call, TSlot slot) { return SequenceValue(call, Position(call, slot)); }
    // The card's value of a text the handler worked out (braces expanded,
    // a value picked and expanded again), by the line's range.
    QString Pick(const TDirectiveCall& call, const QString& text);
    // An arithmetic expression with the card's counters and the deck's
    // special characters and generator.
    double Evaluate(const QString& text);
    // The line's prefix for log messages: its source line number.
    QString Prefix(const TDirectiveCall& call) const;
    // Logs message with the line's prefix.
    void Report(const TDirectiveCall& call, const QString& message);

private:
    TCardServices m_services;
    const TDeckScript& m_script;
    TCardRun& m_run;
    TCardSurface& m_surface;
    int m_card;
    // The split parameters and the resolved range of the last call asked.
    mutable const TDirectiveCall* m_splitFor = nullptr;
    mutable TStringListD m_split;
    const TDirectiveCall* m_rangeFor = nullptr;
    QString m_range;
};
