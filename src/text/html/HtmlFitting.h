// The decisions of HTMLTEXT's fitting: after each rendering, from the size
// the engine laid the text out at, the font delta (and, for even lines, the
// layout width) of the next rendering, or the end of the loop. Rendering
// and measuring are the caller's; this class only decides.
#pragma once

#include <QString>

struct THtmlFitSetup {
    int Engine = 1;              // 0 I, 1 A, 2 E, 3 K
    bool Reduce = true;          // F or S
    bool EnlargeAfter = false;   // F and J: enlarge once the text fits
    bool EvenLines = false;      // G
    bool NoWrap = false;         // the main tag keeps to one line
    double Step = 1;             // HTMLFONTSTEP's step
    int Multi = 1;               // the first steps are this many steps
    double StartDelta = 0;
    int StartWidth = 0;          // the layout width in pixels (G)
    int WidthMinimum = 0;        // percent (G)
    double AvailableWidth = 0;   // card pixels
    double AvailableHeight = 0;
};

class THtmlFitLoop {
public:
    // The most renderings one text gets; the loop ends there with a message.
    static constexpr int MaxRenderings = 200;

    explicit THtmlFitLoop(const THtmlFitSetup& setup);

    double FontDelta() const { return m_delta; }
    int Multi() const { return m_multi; }
    int WidthPercent() const { return m_percent; }
    // The layout width of the next rendering (G narrows it).
    int LayoutWidth() const;
    bool ReduceMode() const { return m_reduce; }
    // What the fit cache keeps: the last delta found too big while
    // reducing, else the delta reached.
    double CachedDelta() const { return m_reduce ? m_lastTooBig : m_delta; }

    // After a rendering measured at (width, height) card pixels: true to
    // render again. message: a line for the log, if any.
    bool Decide(double width, double height, bool belowZero, QString& message);

private:
    bool tooBig(double width, double height) const;

    THtmlFitSetup m_setup;
    double m_delta;
    int m_multi;
    bool m_reduce;
    bool m_enlargeAfter;
    bool m_done = false;
    bool m_firstEnlarge = true;
    int m_percent = 100;
    double m_lastTooBig = 0;
    double m_previousWidth = 2147483647.0;
    double m_previousHeight = 2147483647.0;
    double m_availableWidth;
};

// "Too big" of a measured size against the available one, given the size
// measured before: with nowrap only a change of width that makes the text
// wider counts; otherwise an unchanged width looks at the height alone.
bool HtmlSizeExceeds(double width, double height, double availableWidth, double availableHeight,
                     double previousWidth, bool noWrap);
