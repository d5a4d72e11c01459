/*
 * Searches for the font size at which a text fills its rectangle, one decision per rendering. The
 * caller renders with the current delta and layout width, passes the measured size to Decide and
 * renders again while it returns true. A larger delta means smaller text: reducing raises it until
 * the text fits, then refines with halved steps, while enlarging lowers it, or narrows the layout,
 * until the text no longer fits and then goes back one step.
 */
#include "text/html/HtmlFitting.h"

#include "toolkit/NumberText.h"

bool HtmlSizeExceeds(double width, double height, double availableWidth, double availableHeight,
                     double previousWidth, bool noWrap)
{
    const bool widthChanged = width != previousWidth;
    const bool wider = width > availableWidth;
    const bool higher = height > availableHeight;
    if (noWrap)
        return widthChanged && wider;
    return widthChanged ? wider || higher : higher;
}

THtmlFitLoop::THtmlFitLoop(const THtmlFitSetup& setup)
    : m_setup(setup), m_delta(setup.StartDelta), m_multi(setup.Multi < 1 ? 1 : setup.Multi), m_reduce(setup.Reduce),
      m_enlargeAfter(setup.EnlargeAfter), m_availableWidth(setup.AvailableWidth)
{
}

int THtmlFitLoop::LayoutWidth() const
{
    return RoundHalfEvenInt(m_setup.StartWidth * double(m_percent) / 100);
}

bool THtmlFitLoop::tooBig(double width, double height) const
{
    return HtmlSizeExceeds(width, height, m_availableWidth, m_setup.AvailableHeight, m_previousWidth,
                           m_setup.NoWrap);
}

bool THtmlFitLoop::Decide(double width, double height, bool belowZero, QString& message)
{
    message.clear();
    // m_done was set together with the final step back, so the rendering after it ends the loop
    // whatever its size.
    if (m_done || belowZero) {
        if (belowZero)
            message = QStringLiteral("Adjusting font size, was obtained a value less than zero");
        return false;
    }
    const double step = m_setup.Step;
    if (m_setup.Engine == 0)
        return false; // no size to decide on
    if (m_setup.Engine == 1) {
        if (!m_reduce) {
            message = QStringLiteral("The J flag cannot be used with the internal engine in HTMLTEXT");
            return false;
        }
        if (!tooBig(width, height))
            return false;
        // Kept for the fit cache too, so the same text in the same
        // rectangle starts one step before its answer.
        m_lastTooBig = m_delta;
        m_delta += step;
        m_previousWidth = width;
        m_previousHeight = height;
        return true;
    }
    if (m_reduce) {
        if (tooBig(width, height)) {
            m_lastTooBig = m_delta;
            m_delta += m_multi * step;
            m_previousWidth = width;
            m_previousHeight = height;
            return true;
        }
        if (m_enlargeAfter) {
            m_reduce = false;
            m_enlargeAfter = false;
            return true;
        }
        if (m_multi == 1)
            return false;
        // With step 1 and multi 4 from delta 0: too big at 0, fits at 4, so multi 2 tries 2. If
        // that is too big, 4 is tried again, then multi 1 gives 3, and a fit there ends the
        // search.
        m_multi /= 2;
        m_delta = m_lastTooBig + m_multi * step;
        return true;
    }
    // Enlarging (J, G, or F and J once the text fits).
    if (m_firstEnlarge) {
        // The width of the first layout becomes the limit, so enlarged text may not grow wider
        // than that.
        m_firstEnlarge = false;
        m_availableWidth = width;
    }
    if (tooBig(width, height)) {
        if (m_setup.EvenLines)
            m_percent += 5;
        else
            m_delta += step;
        m_done = true; // one more rendering at the last size that fitted
        return true;
    }
    if (m_setup.EvenLines) {
        m_percent -= 5;
        // With a minimum of 80, a step from 80 to 75 is taken back and the next rendering is the
        // last.
        if (m_percent < m_setup.WidthMinimum) {
            m_percent += 5;
            m_done = true;
        }
    } else {
        m_delta -= step;
    }
    if (width == m_previousWidth && height == m_previousHeight) {
        message = QStringLiteral("Increasing font size, the resulting text has not changed, please check your code");
        return false;
    }
    m_previousWidth = width;
    m_previousHeight = height;
    return true;
}
