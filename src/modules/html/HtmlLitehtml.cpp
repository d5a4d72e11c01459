/*
 * Lays out HTML with litehtml and paints it with Qt, offered to the program as a table of two
 * functions, Measure and Paint. Each makes a TQtContainer, which holds the pictures and spaced
 * fonts of one document and sets the thread's deadline while it lives; LayOut then builds and
 * renders the document, and ContentSize reads its extent. The container makes TEffectsElement
 * objects for common tags, which add shadows, gradients, transforms and opacity. They pass these
 * down in a TPaintState behind litehtml's drawing handle, where the container's drawing calls pick
 * them up. A passed deadline throws TLayoutLate, caught in Measure and Paint. The container must
 * outlive the document, which keeps a pointer to it.
 */
#include "text/html/HtmlLitehtmlLibrary.h"

#include "text/CanvasFont.h"
#include "text/LargeGlyphs.h"
#include "text/html/HtmlBounds.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlScreen.h"
#include "toolkit/NumberText.h"

#include <litehtml.h>
#include <litehtml/el_div.h>
#include <litehtml/el_image.h>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A browser's defaults for what the documents use; the rest is each
// element's inline style. The root is the viewport's box, so that absolute
// positions in percent (the vertical wrappers) count from the viewport as
// in a browser.
constexpr const char* kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre { display: block; }
head, style, script, title, meta, link { display: none; }
li { display: list-item; }
html { position: relative; height: 100vh; }
body { margin: 8px; }
p, blockquote, ul, ol, dl, dir, menu { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4 { margin: 1.12em 0; font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
center { text-align: center; }
ul, ol, dir, menu { padding-left: 40px; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ol ol ul, ol ul ul, ul ol ul, ul ul ul { list-style-type: square; }
dd { margin-left: 40px; }
hr { border: 1px inset; margin: .5em 0; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
table[border] { border: 1px outset #808080; }
table[border] td, table[border] th { border: 1px inset #808080; }
img { display: inline-block; }
a { color: #0000EE; text-decoration: underline; }
br { display: block; }
)";

QColor WebColor(const litehtml::web_color& c)
{
    return QColor(c.red, c.green, c.blue, c.alpha);
}

// A CSS colour: #rgb, #rrggbb, rgb(), rgba() or a name.
QColor CssColor(QString text)
{
    // A text that is no colour gives an invalid QColor. The parsers below rely on that to tell
    // colours from other tokens.
    text = text.trimmed();
    static const QRegularExpression rgb(
        QStringLiteral(R"(^rgba?\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*(?:,\s*([\d.]+)\s*)?\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = rgb.match(text);
    if (m.hasMatch()) {
        // Channels are cut to whole numbers and held in range: "rgb(300, 12.9, 0)" becomes 255,
        // 12, 0.
        QColor c(std::clamp(int(m.captured(1).toDouble()), 0, 255), std::clamp(int(m.captured(2).toDouble()), 0, 255),
                 std::clamp(int(m.captured(3).toDouble()), 0, 255));
        // The fourth value is optional in the pattern, for rgb and rgba alike. Without it the
        // colour stays opaque.
        if (m.capturedLength(4) > 0)
            c.setAlphaF(float(std::clamp(m.captured(4).toDouble(), 0.0, 1.0)));
        return c;
    }
    if (text.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    return QColor::fromString(text);
}

// The pieces of a comma list, commas inside parentheses kept.
QStringList TopLevelPieces(QStringView text, QChar separator)
{
    // Splits at the separator only where no parenthesis is open. With a space as separator,
    // "rgb(1, 2, 3) 4px" gives "rgb(1, 2, 3)" and "4px". A closing parenthesis too many does not
    // take the depth below 0, so later separators still split.
    QStringList pieces;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        else if (depth == 0 && text[i] == separator) {
            pieces << text.mid(start, i - start).trimmed().toString();
            start = i + 1;
        }
    }
    pieces << text.mid(start).trimmed().toString();
    // Empty pieces go, so several spaces in a row act as one separator and an empty text gives an
    // empty list.
    pieces.removeAll(QString());
    return pieces;
}

// A length in CSS pixels (px or no unit; em against the font size).
std::optional<double> CssLength(const QString& token, double fontSize)
{
    static const QRegularExpression number(QStringLiteral(R"(^([-+]?(?:\d+\.?\d*|\.\d+))(px|em)?$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The pattern spans the whole token, so a percentage, another unit or a word gives no length.
    // With a font size of 16, "1.5em" is 24 and "3" is 3.
    const QRegularExpressionMatch m = number.match(token);
    if (!m.hasMatch())
        return std::nullopt;
    const double v = m.captured(1).toDouble();
    return m.captured(2).compare(QLatin1String("em"), Qt::CaseInsensitive) == 0 ? v * fontSize : v;
}

// One shadow of a text, with offset and blur in CSS pixels. A blur of 0 means a sharp copy of the
// glyphs.
struct TTextShadow {
    QPointF Offset;
    double Blur = 0;
    QColor Colour;
};

// Reads each comma piece token by token, lengths and colour in either order. "2px 2px 4px red, 0
// 1px blue" gives a red shadow at (2, 2) with blur 4 and a sharp blue one at (0, 1); the list
// returned starts with the blue one. A token that is neither length nor colour is passed over.
QList<TTextShadow> ParseTextShadows(const QString& value, double fontSize)
{
    QList<TTextShadow> shadows;
    if (value.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return shadows;
    for (const QString& piece : TopLevelPieces(value, QLatin1Char(','))) {
        QList<double> lengths;
        // The colour when the piece names none.
        QColor colour(Qt::black);
        for (const QString& token : TopLevelPieces(piece, QLatin1Char(' '))) {
            if (const auto length = CssLength(token, fontSize))
                lengths << *length;
            else if (const QColor c = CssColor(token); c.isValid())
                colour = c;
        }
        // Both offsets are needed; a piece with fewer lengths makes no shadow.
        if (lengths.size() < 2)
            continue;
        shadows.append({QPointF(lengths[0], lengths[1]), lengths.size() > 2 ? std::max(0.0, lengths[2]) : 0, colour});
    }
    // The first shadow is on top: painted last.
    std::reverse(shadows.begin(), shadows.end());
    return shadows;
}

// linear-gradient(Ndeg, c1, c2, ...), radial-gradient([circle,] ...),
// conic-gradient(from Ndeg, ...): the kinds the directives write.
struct TCssGradient {
    // Radial is an ellipse that takes the proportions of what it fills, while Circle keeps one
    // radius in both directions.
    enum { Linear, Radial, Circle, Conic } Kind = Linear;
    // In degrees as CSS counts them, 0 pointing up and growing clockwise; 180 runs from top to
    // bottom. Radial and Circle do not use it.
    double Angle = 180;
    // Spread evenly in this order, as no positions are kept with them. ParseCssGradient returns no
    // gradient without at least one colour.
    QList<QColor> Colours;

    QBrush Brush(const QRectF& box) const
    {
        QGradientStops stops;
        // Three colours stand at 0, 0.5 and 1. A single one stands at 0, which also avoids a
        // division by zero.
        for (qsizetype i = 0; i < Colours.size(); ++i)
            stops << QGradientStop(Colours.size() == 1 ? 0.0 : double(i) / double(Colours.size() - 1), Colours[i]);
        const QPointF centre = box.center();
        switch (Kind) {
        case Linear: {
            // The gradient line runs through the centre at the angle (0deg
            // upwards, clockwise) and is as long as the box's corners need.
            const double a = Angle * M_PI / 180;
            // The y axis points down, hence the minus: 180 degrees gives (0, 1), downwards, and 90
            // gives (1, 0), to the right.
            const QPointF dir(std::sin(a), -std::cos(a));
            // For a box of 200 by 100, 180 degrees gives 50, so the line runs from the top edge to
            // the bottom one, and 45 degrees gives about 106, so that the end colours fall on the
            // corners.
            const double half = std::abs(box.width() / 2 * dir.x()) + std::abs(box.height() / 2 * dir.y());
            QLinearGradient g(centre - dir * half, centre + dir * half);
            g.setStops(stops);
            return g;
        }
        case Radial:
        case Circle: {
            // Farthest corner; an ellipse is the circle scaled to the box.
            const double radius = Kind == Circle ? std::hypot(box.width(), box.height()) / 2 : std::sqrt(2.0) / 2;
            // For a circle in a box of 30 by 40 the radius is 25, half the diagonal. The ellipse
            // is given in a unit square instead, where a corner lies about 0.707 from the middle.
            QRadialGradient g(Kind == Circle ? centre : QPointF(0.5, 0.5), radius);
            // In this mode Qt stretches the unit square over the bounds of the shape being
            // painted, so box plays no part for this kind.
            if (Kind == Radial)
                g.setCoordinateMode(QGradient::ObjectMode);
            g.setStops(stops);
            return g;
        }
        case Conic: {
            // Qt turns counter-clockwise from three o'clock.
            QConicalGradient g(centre, 90 - Angle);
            // Mirrors the stops because the direction of turning is opposite: a colour at 0.25
            // moves to 0.75. Prepending keeps the positions ascending.
            QGradientStops reversed;
            for (const QGradientStop& s : stops)
                reversed.prepend(QGradientStop(1 - s.first, s.second));
            g.setStops(reversed);
            return g;
        }
        }
        return {};
    }
};

// Finds a gradient anywhere in a background value and returns nothing when there is none or when
// it names no colour. "linear-gradient(90deg, red, blue 50%)" gives the angle 90 with red and
// blue.
std::optional<TCssGradient> ParseCssGradient(const QString& value)
{
    // The match runs to the last closing parenthesis, so that the parentheses of an rgb() among
    // the colours stay inside the arguments.
    static const QRegularExpression call(QStringLiteral(R"((linear|radial|conic)-gradient\((.*)\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = call.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    TCssGradient g;
    const QString kind = m.captured(1).toLower();
    g.Kind = kind == QLatin1String("linear") ? TCssGradient::Linear
             : kind == QLatin1String("conic") ? TCssGradient::Conic
                                              : TCssGradient::Radial;
    // The directions CSS takes when none is written: a conic gradient starts at the top, a linear
    // one runs downwards.
    g.Angle = g.Kind == TCssGradient::Conic ? 0 : 180;
    static const QRegularExpression degrees(QStringLiteral(R"(^(?:from\s+)?([-+]?[\d.]+)deg$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& piece : TopLevelPieces(m.captured(2), QLatin1Char(','))) {
        // Each piece is tried as an angle, then as the word circle, then as a colour. Of a colour
        // piece just the first token counts, so a position after it has no effect, and a piece
        // that fits none of the three is skipped.
        if (const QRegularExpressionMatch d = degrees.match(piece); d.hasMatch())
            g.Angle = d.captured(1).toDouble();
        else if (piece.compare(QLatin1String("circle"), Qt::CaseInsensitive) == 0)
            g.Kind = TCssGradient::Circle;
        else if (const QColor c = CssColor(TopLevelPieces(piece, QLatin1Char(' ')).value(0)); c.isValid())
            g.Colours << c;
    }
    if (g.Colours.isEmpty())
        return std::nullopt;
    return g;
}

// A translation in CSS pixels or percent of the element's own box.
double CssShift(QString token, double box)
{
    // "50%" of a box of 80 is 40, while "12px" and "12" are both 12. A text that is no number
    // counts as 0.
    token = token.trimmed();
    if (token.endsWith(QLatin1Char('%')))
        return token.chopped(1).toDouble() * box / 100;
    if (token.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        token.chop(2);
    return token.toDouble();
}

// One coordinate of transform-origin in CSS pixels from the box's edge:
// percent, pixels or a keyword; the centre when absent or unknown.
double CssOriginCoordinate(const QString& token, double box)
{
    const QString t = token.trimmed().toLower();
    // One function serves both axes, so the near edge is left or top and the far edge right or
    // bottom, whichever axis asks.
    if (t == QLatin1String("left") || t == QLatin1String("top"))
        return 0;
    if (t == QLatin1String("right") || t == QLatin1String("bottom"))
        return box;
    if (t.isEmpty() || t == QLatin1String("center"))
        return box / 2;
    return CssShift(t, box);
}

// transform-origin's point in the box (the centre by default).
QPointF CssOrigin(const QString& value, const QSizeF& box)
{
    QStringList tokens = TopLevelPieces(value, QLatin1Char(' '));
    // A lone vertical keyword names y.
    if (tokens.size() == 1
        && (tokens[0].compare(QLatin1String("top"), Qt::CaseInsensitive) == 0
            || tokens[0].compare(QLatin1String("bottom"), Qt::CaseInsensitive) == 0))
        tokens.prepend(QStringLiteral("center"));
    // A missing second token is empty and so means the centre: "left" gives (0, half the height).
    // "top" was made "center top" above and gives (half the width, 0).
    return {CssOriginCoordinate(tokens.value(0), box.width()), CssOriginCoordinate(tokens.value(1), box.height())};
}

// translate(), translatex(), translatey(), scalex(), scaley(), scale(),
// rotate() in the order written; percent of the element's box.
QTransform ParseCssTransform(const QString& value, const QSizeF& box)
{
    // Functions are picked out one after another wherever they stand, and a name not listed is
    // passed over without stopping the rest.
    static const QRegularExpression function(
        QStringLiteral(R"((translatex|translatey|translate|scalex|scaley|scale|rotate)\(\s*([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    // Qt applies the function added last to a point first, which is CSS's order too.
    // "translate(10px, 0) scale(2)" takes x = 1 to 2 and then to 12; combining them the other way
    // round would give 22.
    QTransform t;
    for (auto it = function.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        const QStringList args = TopLevelPieces(m.captured(2), QLatin1Char(','));
        // Read for each function but used by rotate and the scales alone, since the translations
        // need their unit and the box. With a single argument scale uses it for both axes.
        const double a = args.value(0).remove(QStringLiteral("deg"), Qt::CaseInsensitive).toDouble();
        if (name == QLatin1String("translatex"))
            t.translate(CssShift(args.value(0), box.width()), 0);
        else if (name == QLatin1String("translatey"))
            t.translate(0, CssShift(args.value(0), box.height()));
        else if (name == QLatin1String("translate"))
            t.translate(CssShift(args.value(0), box.width()), CssShift(args.value(1), box.height()));
        else if (name == QLatin1String("rotate"))
            t.rotate(a);
        else if (name == QLatin1String("scalex"))
            t.scale(a, 1);
        else if (name == QLatin1String("scaley"))
            t.scale(1, a);
        else
            t.scale(a, args.size() > 1 ? args[1].toDouble() : a);
    }
    return t;
}

// The pictures of a document, read once per document, and its fonts with
// letter spacing (litehtml's fonts know none).
class TImageSource {
public:
    // The reference points into the container's table of pictures, so finish with it before asking
    // for another picture, which may move the table's entries. A picture that could not be read
    // comes back null.
    virtual const QImage& Image(const std::string& src) = 0;
    // The returned handle stays the container's property and is valid as long as the container.
    virtual litehtml::uint_ptr SpacedFont(litehtml::uint_ptr font, double spacing) = 0;

protected:
    // Protected and not virtual: a container is never deleted through this interface.
    ~TImageSource() = default;
};

// border-image: url(path) N% stretch|round, as HTMLBORDER writes it.
struct TBorderImage {
    std::string Source;
    double Slice = 100; // percent of the picture's width and height
    // Any repeat word other than "round", or none, leaves this false and means stretching.
    bool Round = false;
};

std::optional<TBorderImage> ParseBorderImage(const QString& value)
{
    // "url('frame.png') 30% round" gives frame.png, 30 and round. The quotes and the percent sign
    // may be missing, but a value without a number after the url does not match.
    static const QRegularExpression pattern(QStringLiteral(R"(url\(\s*['"]?([^'")]*)['"]?\s*\)\s*([\d.]+)%?\s*(\w*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(value);
    if (!m.hasMatch() || m.captured(1).isEmpty())
        return std::nullopt;
    // Beyond 50 percent the slices from opposite sides would overlap. At exactly 50 nothing is
    // left between the corners, and the edge pieces are skipped in DrawBorderImage for having no
    // size.
    return TBorderImage{m.captured(1).toStdString(), std::clamp(m.captured(2).toDouble(), 0.0, 50.0),
                        m.captured(3).compare(QLatin1String("round"), Qt::CaseInsensitive) == 0};
}

// The picture's nine pieces on the border box: corners as they are, edges
// stretched (or repeated a whole number of times with round) along the
// sides, the middle left empty as CSS does without "fill".
void DrawBorderImage(QPainter& painter, const QImage& picture, const TBorderImage& image, const QRectF& box,
                     const litehtml::margins& widths)
{
    // The cuts through the picture: one 90 pixels wide with a slice of 30 percent is cut at 0, 27,
    // 63 and 90. The box is cut by the border widths instead, so a corner is scaled to fit the
    // border.
    const double sx = picture.width() * image.Slice / 100;
    const double sy = picture.height() * image.Slice / 100;
    const double xs[4] = {0, sx, picture.width() - sx, double(picture.width())};
    const double ys[4] = {0, sy, picture.height() - sy, double(picture.height())};
    const double dx[4] = {box.left(), box.left() + widths.left, box.right() - widths.right, box.right()};
    const double dy[4] = {box.top(), box.top() + widths.top, box.bottom() - widths.bottom, box.bottom()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            const QRectF source(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            const QRectF target(dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]);
            // Skips a side without border width or a picture without that slice. It also keeps the
            // tile division below from dividing by zero.
            if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
                continue;
            // Only the pieces between two corners are repeated: top and bottom along x, left and
            // right along y.
            const bool alongX = row != 1 && column == 1;
            const bool alongY = column != 1 && row == 1;
            if (!image.Round || (!alongX && !alongY)) {
                painter.drawImage(target, picture, source);
                continue;
            }
            // Tiles kept in proportion to the border's width, fitted in whole.
            const double tile = alongX ? source.width() * target.height() / source.height()
                                       : source.height() * target.width() / source.width();
            // A slice of 36 by 27 on a border 10 high makes tiles about 13.3 wide. A side of 190
            // would hold 14.25 of them, so 14 are drawn, each widened to about 13.6. A side
            // shorter than half a tile still gets one.
            const int count = std::max(1, int(std::round((alongX ? target.width() : target.height()) / tile)));
            for (int i = 0; i < count; ++i) {
                const QRectF piece = alongX ? QRectF(target.left() + target.width() * i / count, target.top(),
                                                     target.width() / count, target.height())
                                            : QRectF(target.left(), target.top() + target.height() * i / count,
                                                     target.width(), target.height() / count);
                painter.drawImage(piece, picture, source);
            }
        }
}

// What an element passes to the drawing of its descendants: litehtml hands
// the drawing handle down the tree unchanged, so an element with effects
// hands down a state of its own.
struct TPaintState {
    // The same painter for the whole document: a state copied for an element points to its
    // parent's painter. It must be set before drawing starts.
    QPainter* Painter = nullptr;
    const void* Owner = nullptr;     // the element that made this state
    QList<TTextShadow> Shadows;      // inherited like CSS's text-shadow
    // When set, glyphs are filled with this gradient in place of their own colour.
    std::optional<TCssGradient> TextFill;
    // The box of the whole element that set the fill, not of one piece of text, so that the
    // gradient runs on across all its words.
    QRectF TextFillBox;
};

// Holds only because Paint and WithState pass the address of a TPaintState as the handle. That
// state lives on their stack, so a handle must not be kept after the drawing call.
TPaintState& StateOf(litehtml::uint_ptr hdc)
{
    return *reinterpret_cast<TPaintState*>(hdc);
}

// Thrown once the layout's deadline has passed: it unwinds litehtml's
// layout or painting to Measure or Paint.
struct TLayoutLate {};

// The deadline of the layout this thread runs; none: no deadline.
thread_local const THtmlTimeLimit* tLayoutLimit = nullptr;

// Every font, text width and text painted, and every box laid out, asks the
// clock: a layout past its deadline ends there.
void CheckLayoutTime()
{
    if (tLayoutLimit && tLayoutLimit->Deadline.hasExpired())
        throw TLayoutLate{};
}

// The effects litehtml 0.6 parses into the style but does not paint,
// added to an element kind of litehtml.
template <class Base>
class TEffectsElement : public Base {
public:
    using Base::Base;

    // litehtml lays nested boxes and tables out again and again without a
    // call to the container: each box asks the clock as well.
    int render(int x, int y, int max_width, bool second_pass) override
    {
        CheckLayoutTime();
        return Base::render(x, y, max_width, second_pass);
    }

    // This and the next two overrides are the ways into an element's drawing, and each one goes
    // through WithState, so its effects apply whichever is called.
    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override
    {
        WithState(hdc, x, y, [&](litehtml::uint_ptr own) { Base::draw(own, x, y, clip); });
    }
    void draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                       int zindex) override
    {
        WithState(hdc, x, y, [&](litehtml::uint_ptr own) { Base::draw_children(own, x, y, clip, flag, zindex); });
    }
    void draw_stacking_context(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                               bool withPositioned) override
    {
        WithState(hdc, x, y,
                  [&](litehtml::uint_ptr own) { Base::draw_stacking_context(own, x, y, clip, withPositioned); });
    }
    void draw_background(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override
    {
        // litehtml's own background goes first; painted after the gradient or the border picture
        // it could cover them.
        Base::draw_background(hdc, x, y, clip);
        // This method does not pass through WithState, so it has to make sure the style has been
        // read.
        Prepare();
        QPainter& painter = *StateOf(hdc).Painter;
        // With background-clip: text the gradient belongs to the glyphs, and WithState hands it
        // down instead of filling the box here.
        if (m_background && !m_clipText) {
            // The gradient over the padding box, under the borders' inner edge.
            litehtml::position::vector boxes;
            // An inline element that wraps has a box for each line, and each box is filled with
            // the full run of the gradient.
            if (this->get_display() == litehtml::display_inline)
                this->get_inline_boxes(boxes);
            else
                boxes.push_back(PaddingBox());
            for (const litehtml::position& b : boxes) {
                const QRectF box(b.x + x, b.y + y, b.width, b.height);
                painter.fillRect(box, m_background->Brush(box));
            }
        }
        if (m_borderImage) {
            const std::shared_ptr<litehtml::document> document = this->get_document();
            // The document knows the container by litehtml's interface alone; the cast crosses
            // over to the picture interface that TQtContainer also implements. Under another
            // container it gives null and no border picture is drawn.
            auto* source = document ? dynamic_cast<TImageSource*>(document->container()) : nullptr;
            const QImage* picture = source ? &source->Image(m_borderImage->Source) : nullptr;
            if (picture && !picture->isNull()) {
                // Border boxes: an inline element's boxes per line are.
                litehtml::position::vector boxes;
                if (this->get_display() == litehtml::display_inline) {
                    this->get_inline_boxes(boxes);
                } else {
                    // Grows the padding box by the border widths: 100 wide with borders of 10
                    // becomes 120, starting 10 further left.
                    litehtml::position box = PaddingBox();
                    box.x -= this->m_borders.left;
                    box.y -= this->m_borders.top;
                    box.width += this->m_borders.left + this->m_borders.right;
                    box.height += this->m_borders.top + this->m_borders.bottom;
                    boxes.push_back(box);
                }
                for (const litehtml::position& b : boxes)
                    DrawBorderImage(painter, *picture, *m_borderImage, QRectF(b.x + x, b.y + y, b.width, b.height),
                                    this->m_borders);
            }
        }
    }

    // The text of the element with its letter-spacing (inherited).
    litehtml::uint_ptr get_font(litehtml::font_metrics* fm = nullptr) override
    {
        // The metrics come from the font without spacing, as letter spacing changes the widths and
        // not the heights. Text is measured and painted with the handle returned here, so the
        // extra width counts in both.
        const litehtml::uint_ptr font = Base::get_font(fm);
        const char* spacing = this->get_style_property("letter-spacing", true, nullptr);
        if (!spacing || !font)
            return font;
        // A value such as "normal" is no length, and it leaves the plain font just as a spacing of
        // 0 does.
        const std::optional<double> pixels = CssLength(QString::fromUtf8(spacing).trimmed(), this->get_font_size());
        const std::shared_ptr<litehtml::document> document = this->get_document();
        auto* source = document ? dynamic_cast<TImageSource*>(document->container()) : nullptr;
        if (!pixels || *pixels == 0 || !source)
            return font;
        return source->SpacedFont(font, *pixels);
    }

    // litehtml counts a percent top or bottom of an absolute box from the
    // height of its parent; the containing block of the wrappers is the
    // viewport (no positioned ancestor below the root).
    litehtml::css_offsets get_css_offsets() const override
    {
        // The offsets can be asked for together or singly, so the two getters below convert in the
        // same way. A change to one without the others could place the same box differently.
        litehtml::css_offsets offsets = Base::get_css_offsets();
        ToViewport(offsets.top);
        ToViewport(offsets.bottom);
        return offsets;
    }
    litehtml::css_length get_css_top() const override
    {
        litehtml::css_length top = Base::get_css_top();
        ToViewport(top);
        return top;
    }
    litehtml::css_length get_css_bottom() const override
    {
        litehtml::css_length bottom = Base::get_css_bottom();
        ToViewport(bottom);
        return bottom;
    }

private:
    void ToViewport(litehtml::css_length& length) const
    {
        // Changes nothing but a percentage on an absolutely placed element. Left and right are not
        // converted at all.
        if (length.is_predefined() || length.units() != litehtml::css_units_percentage
            || Base::get_element_position() != litehtml::element_position_absolute)
            return;
        // Stops short of the root, which kMasterCss makes relative: counting it would end this for
        // every element. A positioned ancestor below it is the proper containing block, so
        // litehtml's own reckoning stands.
        for (litehtml::element::ptr up = this->parent(); up && up->have_parent(); up = up->parent())
            if (up->get_element_position() != litehtml::element_position_static)
                return;
        const std::shared_ptr<litehtml::document> document = this->get_document();
        if (!document)
            return;
        litehtml::position client;
        document->container()->get_client_rect(client);
        // 50 percent of a client height of 400 becomes 200 px. Measure gives a client height of 1,
        // so there such offsets all but vanish.
        length.set_value(length.val() * float(client.height) / 100, litehtml::css_units_px);
    }

    // The position litehtml keeps is that of the content alone, counted from the parent's origin.
    // Callers add the x and y they were given to reach the painter's coordinates.
    litehtml::position PaddingBox() const
    {
        litehtml::position p = this->m_pos;
        p.x -= this->m_padding.left;
        p.y -= this->m_padding.top;
        p.width += this->m_padding.left + this->m_padding.right;
        p.height += this->m_padding.top + this->m_padding.bottom;
        return p;
    }

    // Reads the effects from the style once, when the element is first drawn, and keeps them for
    // later calls. A style changed after that would not be seen.
    void Prepare()
    {
        if (m_prepared)
            return;
        m_prepared = true;
        const double fontSize = this->get_font_size();
        // Asked for without inheritance, since the shadows already reach descendants through
        // TPaintState.
        if (const char* shadow = this->get_style_property("text-shadow", false, nullptr))
            m_shadows = ParseTextShadows(QString::fromUtf8(shadow), fontSize);
        // The longer property name wins, and the shorthand is looked at only when it is missing.
        const char* image = this->get_style_property("background-image", false, nullptr);
        if (!image)
            image = this->get_style_property("background", false, nullptr);
        if (image)
            m_background = ParseCssGradient(QString::fromUtf8(image));
        const char* clip = this->get_style_property("background-clip", false, nullptr);
        m_clipText = clip && QString::fromUtf8(clip).trimmed().compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
        if (const char* transform = this->get_style_property("transform", false, nullptr))
            m_transformText = QString::fromUtf8(transform);
        if (const char* border = this->get_style_property("border-image", false, nullptr))
            m_borderImage = ParseBorderImage(QString::fromUtf8(border));
        if (const char* origin = this->get_style_property("transform-origin", false, nullptr))
            m_originText = QString::fromUtf8(origin);
        if (const char* opacity = this->get_style_property("opacity", false, nullptr)) {
            // An opacity that is no plain number, for example with a percent sign, leaves the
            // element fully opaque.
            bool ok = false;
            const double value = QString::fromUtf8(opacity).trimmed().toDouble(&ok);
            if (ok)
                m_opacity = std::clamp(value, 0.0, 1.0);
        }
    }

    // Runs one of litehtml's drawing methods with this element's effects in force. It copies the
    // parent's state, adds the shadows and text fill, sets transform and opacity on the painter,
    // and passes the copy on as the drawing handle.
    template <class Draw>
    void WithState(litehtml::uint_ptr hdc, int x, int y, const Draw& draw)
    {
        TPaintState& parent = StateOf(hdc);
        Prepare();
        const bool hasEffects = !m_shadows.isEmpty() || (m_background && m_clipText) || !m_transformText.isEmpty()
                                || m_opacity < 1;
        // One drawing method of litehtml may call another on the same element. The owner check
        // lets the inner call through as it is; otherwise an opacity of 0.5 would be applied twice
        // and come out as 0.25.
        if (parent.Owner == this || !hasEffects) {
            draw(hdc);
            return;
        }
        // A copy, so that siblings drawn with the parent's handle do not see these effects. What
        // this element does not set, such as inherited shadows, stays as the parent had it.
        TPaintState own = parent;
        own.Owner = this;
        if (!m_shadows.isEmpty())
            own.Shadows = m_shadows;
        litehtml::position::vector boxes;
        if (m_background && m_clipText) {
            if (this->get_display() == litehtml::display_inline)
                this->get_inline_boxes(boxes);
            else
                boxes.push_back(PaddingBox());
            // The lines of an inline element are joined into one box, which makes the gradient run
            // over the text as a whole.
            QRectF box;
            for (const litehtml::position& b : boxes)
                box = box.united(QRectF(b.x + x, b.y + y, b.width, b.height));
            own.TextFill = m_background;
            own.TextFillBox = box;
        }
        QPainter& painter = *parent.Painter;
        // Transform and opacity sit on the shared painter, so they must be undone before the next
        // element draws.
        painter.save();
        if (!m_transformText.isEmpty()) {
            // Around transform-origin in the border box (its centre by default).
            const litehtml::position& p = this->m_pos;
            // The border box, which is also what percentages in the transform refer to.
            const QSizeF size(p.width + this->m_padding.width() + this->m_borders.width(),
                              p.height + this->m_padding.height() + this->m_borders.height());
            const QPointF centre = QPointF(x + p.x - this->m_padding.left - this->m_borders.left,
                                           y + p.y - this->m_padding.top - this->m_borders.top)
                                   + CssOrigin(m_originText, size);
            // Qt multiplies from left to right: move the origin to zero, transform, move back. For
            // scale(2) around x = 50, the point 60 goes to 10, then 20, then 70.
            const QTransform full = QTransform::fromTranslate(-centre.x(), -centre.y())
                                    * ParseCssTransform(m_transformText, size)
                                    * QTransform::fromTranslate(centre.x(), centre.y());
            // Passing true combines it with the matrix in force, which holds the canvas scale and
            // the transforms of the ancestors.
            painter.setTransform(full, true);
        }
        // Multiplied with what is there, so 0.5 inside 0.5 paints at 0.25.
        if (m_opacity < 1)
            painter.setOpacity(painter.opacity() * m_opacity);
        draw(reinterpret_cast<litehtml::uint_ptr>(&own));
        painter.restore();
    }

    bool m_prepared = false;
    QList<TTextShadow> m_shadows;
    // Holds gradients only; colours and pictures in the background are drawn through litehtml.
    std::optional<TCssGradient> m_background;
    bool m_clipText = false;
    // Kept as text because percentages need the box, which WithState knows only when it draws.
    QString m_transformText;
    QString m_originText;
    double m_opacity = 1;
    std::optional<TBorderImage> m_borderImage;
};

// What a litehtml font handle points to in this container. The metrics are built once with the
// font, since they are needed for each text measured.
struct TFont {
    QFont Font;
    QFontMetricsF Metrics;
    explicit TFont(const QFont& f) : Font(f), Metrics(f) {}
};

class TQtContainer : public litehtml::document_container, public TImageSource {
public:
    // Puts its limit in force for the thread and remembers the one before, which the destructor
    // gives back. Containers that nest on a thread thus end in the reverse order without losing
    // the outer deadline. A null limit means none.
    TQtContainer(double clientWidth, double clientHeight, THtmlTimeLimit* limit)
        : m_clientWidth(clientWidth), m_clientHeight(clientHeight), m_outerLimit(tLayoutLimit)
    {
        tLayoutLimit = limit;
    }
    virtual ~TQtContainer() { tLayoutLimit = m_outerLimit; }

    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override
    {
        CheckLayoutTime();
        QString family;
        // Takes the first name of the list alone, without its quotes: "'DejaVu Sans', Arial" gives
        // DejaVu Sans. Later names are not tried here.
        for (const QString& piece : TopLevelPieces(QString::fromUtf8(faceName), QLatin1Char(','))) {
            QString name = piece.trimmed();
            if (name.size() >= 2 && (name.front() == QLatin1Char('\'') || name.front() == QLatin1Char('"')))
                name = name.mid(1, name.size() - 2);
            if (!name.isEmpty()) {
                family = name;
                break;
            }
        }
        if (family.isEmpty() || family.compare(QLatin1String("serif"), Qt::CaseInsensitive) == 0)
            family = QStringLiteral("Times New Roman");
        else if (family.compare(QLatin1String("sans-serif"), Qt::CaseInsensitive) == 0)
            family = QStringLiteral("Arial");
        else if (family.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0)
            family = QStringLiteral("Courier New");
        QFont font(ResolvedFontFamily(family));
        // Qt accepts only pixel sizes above 0 and weights from 1 to 1000, so both are brought into
        // range before they reach the font.
        font.setPixelSize(std::clamp(size, 1, kMaxHtmlFontPixels));
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        font.setItalic(italic == litehtml::fontStyleItalic);
        font.setUnderline(decoration & litehtml::font_decoration_underline);
        font.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
        font.setOverline(decoration & litehtml::font_decoration_overline);
        // Hinting would fit glyph widths to whole pixels at one size. Without it the widths keep
        // in proportion, so text measured in CSS pixels still fits when Paint scales the painter.
        font.setHintingPreference(QFont::PreferNoHinting);
        // Ownership passes to litehtml with the handle and ends in delete_font.
        auto* made = new TFont(font);
        if (fm) {
            // litehtml counts in whole pixels. Rounding up leaves room for the glyphs: an ascent
            // of 14.2 and a descent of 3.6 give 15 + 4 = 19. draw_text rounds the ascent in the
            // same way to find the baseline, so the two must agree.
            fm->ascent = int(std::ceil(made->Metrics.ascent()));
            fm->descent = int(std::ceil(made->Metrics.descent()));
            fm->height = fm->ascent + fm->descent;
            fm->x_height = int(std::round(made->Metrics.xHeight()));
            // A space shows nothing unless a line runs through it, so spaces are drawn only for
            // decorated fonts.
            fm->draw_spaces = font.underline() || font.strikeOut() || font.overline();
        }
        return reinterpret_cast<litehtml::uint_ptr>(made);
    }
    void delete_font(litehtml::uint_ptr hFont) override
    {
        // The spaced fonts are the container's own, freed with it.
        for (const auto& spaced : m_spacedFonts)
            if (reinterpret_cast<litehtml::uint_ptr>(spaced.second.get()) == hFont)
                return;
        delete reinterpret_cast<TFont*>(hFont);
    }
    litehtml::uint_ptr SpacedFont(litehtml::uint_ptr font, double spacing) override
    {
        // The same font and spacing get the same handle again, so repeated calls of get_font do
        // not pile up fonts.
        const auto key = std::make_pair(font, spacing);
        for (const auto& spaced : m_spacedFonts)
            if (spaced.first == key)
                return reinterpret_cast<litehtml::uint_ptr>(spaced.second.get());
        QFont spacedFont = reinterpret_cast<TFont*>(font)->Font;
        spacedFont.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        // Growing the list moves the pointers but not the fonts, so handles given out earlier stay
        // valid.
        m_spacedFonts.emplace_back(key, std::make_unique<TFont>(spacedFont));
        return reinterpret_cast<litehtml::uint_ptr>(m_spacedFonts.back().second.get());
    }
    int text_width(const char* text, litehtml::uint_ptr hFont) override
    {
        CheckLayoutTime();
        // Rounded up so that a text is not wider than the room laid out for it: 41.2 counts as 42.
        // Letter spacing is included, being part of the font.
        return int(std::ceil(reinterpret_cast<TFont*>(hFont)->Metrics.horizontalAdvance(QString::fromUtf8(text))));
    }
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                   const litehtml::position& pos) override
    {
        CheckLayoutTime();
        const TPaintState& state = StateOf(hdc);
        QPainter& painter = *state.Painter;
        const TFont& font = *reinterpret_cast<TFont*>(hFont);
        const QString string = QString::fromUtf8(text);
        const QPointF baseline(pos.x, pos.y + std::ceil(font.Metrics.ascent()));
        // Plain text in one colour takes its glyphs from the cache, filled
        // once per font, zoom and quarter pixel.
        if (state.Shadows.isEmpty() && !state.TextFill
            && DrawCachedGlyphRun(painter, font.Font, baseline, string, WebColor(color)))
            return;
        // Reached with shadows, with a gradient fill, or when the cached run was not drawn. The
        // outline of the glyphs can be shifted, stroked and filled with any brush.
        QPainterPath path;
        path.addText(QPointF(pos.x, pos.y + std::ceil(font.Metrics.ascent())), font.Font, string);
        painter.save();
        painter.setPen(Qt::NoPen);
        // Shadows go under the text, in list order, which ParseTextShadows has arranged with the
        // topmost last.
        for (const TTextShadow& shadow : state.Shadows)
            DrawShadow(painter, path, shadow);
        if (state.TextFill)
            painter.setBrush(state.TextFill->Brush(state.TextFillBox));
        else
            painter.setBrush(WebColor(color));
        painter.drawPath(path);
        painter.restore();
    }
    int pt_to_px(int pt) const override { return FontSizeToPixels(pt); }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "Times New Roman"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        QPainter& painter = *StateOf(hdc).Painter;
        const QRectF box(marker.pos.x, marker.pos.y, marker.pos.width, marker.pos.height);
        const QColor colour = WebColor(marker.color);
        // A picture replaces the marker's shape in its own size. If it cannot be read, no marker
        // is drawn at all.
        if (!marker.image.empty()) {
            const QImage& picture = Image(marker.image);
            if (!picture.isNull())
                painter.drawImage(QPointF(box.x(), box.y()), picture);
            return;
        }
        painter.save();
        switch (marker.marker_type) {
        case litehtml::list_style_type_circle:
            painter.setPen(QPen(colour, 1));
            painter.setBrush(Qt::NoBrush);
            // Half the pen's width inwards, so the outline stays inside the box.
            painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case litehtml::list_style_type_disc:
            // A browser's bullet: a little smaller than the marker's box.
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            // A box of 10 gives a dot of 7, from 1.5 to 8.5.
            painter.drawEllipse(QRectF(box.center() - QPointF(box.width(), box.height()) * 0.35,
                                       box.size() * 0.7));
            break;
        case litehtml::list_style_type_square:
            painter.fillRect(box, colour);
            break;
        default:
            break; // numbered markers are drawn as text by litehtml
        }
        painter.restore();
    }
    // Reading at this point puts the picture into the table, where the size and the drawing then
    // find it.
    void load_image(const char* src, const char*, bool) override { Image(src); }
    void get_image_size(const char* src, const char*, litehtml::size& sz) override
    {
        // A picture that is missing or cannot be read is null and gives a size of 0 by 0.
        const QImage& picture = Image(src);
        sz.width = picture.width();
        sz.height = picture.height();
    }
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        QPainter& painter = *StateOf(hdc).Painter;
        painter.save();
        const QPainterPath clip = RoundedBox(bg.clip_box, bg.border_radius);
        // Intersected with the clip already set, so a background cannot paint outside Paint's
        // viewport.
        painter.setClipPath(clip, Qt::IntersectClip);
        if (bg.color.alpha > 0)
            painter.fillPath(clip, WebColor(bg.color));
        if (!bg.image.empty()) {
            const QImage& picture = Image(bg.image);
            if (!picture.isNull() && bg.image_size.width > 0 && bg.image_size.height > 0) {
                // The first tile, from which repetition goes out in either direction. Its size may
                // differ from the picture's own.
                const QRectF first(bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
                const bool repeatX = bg.repeat == litehtml::background_repeat_repeat
                                     || bg.repeat == litehtml::background_repeat_repeat_x;
                const bool repeatY = bg.repeat == litehtml::background_repeat_repeat
                                     || bg.repeat == litehtml::background_repeat_repeat_y;
                if (!repeatX && !repeatY) {
                    painter.drawImage(first, picture);
                } else {
                    const QRectF area(bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
                    // A brush repeats its picture at the picture's own size, so the picture is
                    // first brought to the size of a tile.
                    const QImage scaled = picture.scaled(bg.image_size.width, bg.image_size.height,
                                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    QBrush brush(scaled);
                    // Moves the start of the pattern to the first tile; otherwise the tiles would
                    // count from the painter's origin.
                    brush.setTransform(QTransform::fromTranslate(first.x(), first.y()));
                    // Along a repeated direction the band fills the clip box, along the other it
                    // keeps the tile's extent. With repeat-x that is a strip as wide as the box
                    // and one tile high.
                    const QRectF band(repeatX ? area.left() : first.left(), repeatY ? area.top() : first.top(),
                                      repeatX ? area.width() : first.width(), repeatY ? area.height() : first.height());
                    painter.fillRect(band, brush);
                }
            }
        }
        painter.restore();
    }
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool) override
    {
        QPainter& painter = *StateOf(hdc).Painter;
        // Top, right, bottom, left: the loop below relies on this order to match the corners,
        // which go clockwise from the top left.
        const litehtml::border* sides[] = {&borders.top, &borders.right, &borders.bottom, &borders.left};
        const auto visible = [](const litehtml::border& b) {
            return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
        };
        painter.save();
        const QPainterPath outer = RoundedBox(draw_pos, borders.radius);
        // Four visible sides alike in width, colour and style. If the style is also solid, they
        // are painted as one shape and the rest is skipped.
        const bool uniform = std::all_of(std::begin(sides), std::end(sides), [&](const litehtml::border* b) {
            return visible(*b) && b->width == borders.top.width && WebColor(b->color) == WebColor(borders.top.color)
                   && b->style == borders.top.style;
        });
        if (uniform && borders.top.style == litehtml::border_style_solid) {
            // One ring: the rounded corners stay whole.
            litehtml::position inner = draw_pos;
            const int w = borders.top.width;
            inner.x += w;
            inner.y += w;
            inner.width -= 2 * w;
            inner.height -= 2 * w;
            litehtml::border_radiuses radius = borders.radius;
            // The inner corner's radius is the outer one less the border's width, and not below 0:
            // with a width of 3, radius 8 becomes 5 and radius 2 becomes 0.
            for (int* r : {&radius.top_left_x, &radius.top_left_y, &radius.top_right_x, &radius.top_right_y,
                           &radius.bottom_right_x, &radius.bottom_right_y, &radius.bottom_left_x,
                           &radius.bottom_left_y})
                *r = std::max(0, *r - w);
            painter.fillPath(outer.subtracted(RoundedBox(inner, radius)), WebColor(borders.top.color));
            painter.restore();
            return;
        }
        // The sides below are straight-edged, so this clip is what rounds the outer corners.
        painter.setClipPath(outer, Qt::IntersectClip);
        const QRectF box(draw_pos.x, draw_pos.y, draw_pos.width, draw_pos.height);
        const double t = borders.top.width, r = borders.right.width, b = borders.bottom.width, l = borders.left.width;
        // Each side a trapezoid from its outer edge to the inner corners.
        const QPointF o[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        // Each inner corner is moved in by the widths of the two sides that meet there, so sides
        // of different widths join along a slant.
        const QPointF i[4] = {box.topLeft() + QPointF(l, t), box.topRight() + QPointF(-r, t),
                              box.bottomRight() + QPointF(-r, -b), box.bottomLeft() + QPointF(l, -b)};
        for (int side = 0; side < 4; ++side) {
            const litehtml::border& border = *sides[side];
            if (!visible(border))
                continue;
            // Side n runs from corner n to the next one, and the left side, number 3, closes the
            // round at corner 0.
            const int next = (side + 1) % 4;
            QPolygonF piece({o[side], o[next], i[next], i[side]});
            QColor colour = WebColor(border.color);
            // Inset: the top and left sides in shade; outset: the others.
            const bool topOrLeft = side == 0 || side == 3;
            if ((border.style == litehtml::border_style_inset && topOrLeft)
                || (border.style == litehtml::border_style_outset && !topOrLeft))
                colour = colour.darker(150);
            if (border.style == litehtml::border_style_dotted || border.style == litehtml::border_style_dashed) {
                const double width = border.width;
                QPen pen(colour, width, border.style == litehtml::border_style_dotted ? Qt::DotLine : Qt::DashLine);
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                // Half the border's width inwards, so that the pen covers the border's band. At
                // the top with 4 on all sides, the sum is (4, 4) + (-4, 4) = (0, 8), and a quarter
                // of it is (0, 2).
                const QPointF half = (i[side] - o[side] + i[next] - o[next]) / 4;
                painter.drawLine(o[side] + half, o[next] + half);
                continue;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPolygon(piece);
        }
        painter.restore();
    }
    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        QString s = QString::fromUtf8(text.c_str());
        if (tt == litehtml::text_transform_uppercase)
            s = s.toUpper();
        else if (tt == litehtml::text_transform_lowercase)
            s = s.toLower();
        else if (tt == litehtml::text_transform_capitalize && !s.isEmpty())
            s[0] = s[0].toUpper();
        text = s.toStdString();
    }
    // Style sheets are never loaded from elsewhere.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override
    {
        // In whole CSS pixels, rounded up. ToViewport takes the height for its percentages from
        // here.
        client = litehtml::position(0, 0, int(std::ceil(m_clientWidth)), int(std::ceil(m_clientHeight)));
    }
    std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc) override
    {
        // The plain elements the documents style take the effects; the
        // others keep litehtml's own kinds.
        const QByteArray name = QByteArray(tag).toLower();
        // Each tag is built on the litehtml class that knows its attributes: el_div reads align,
        // el_image handles the picture. Adding a tag here needs the class litehtml itself would
        // use, or that behaviour is lost.
        if (name == "div")
            return std::make_shared<TEffectsElement<litehtml::el_div>>(doc);
        if (name == "img")
            return std::make_shared<TEffectsElement<litehtml::el_image>>(doc);
        if (name == "span" || name == "b" || name == "i" || name == "u" || name == "strong"
            || name == "em" || name == "center" || name == "li" || name == "ul" || name == "ol")
            return std::make_shared<TEffectsElement<litehtml::html_tag>>(doc);
        // Null tells litehtml to make its own element, on which TEffectsElement's additions then
        // have no effect.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = int(m_clientWidth);
        media.height = int(m_clientHeight);
        media.device_width = media.width;
        media.device_height = media.height;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = int(kHtmlScreenPpi);
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }

private:
    static QPainterPath RoundedBox(const litehtml::position& p, const litehtml::border_radiuses& r)
    {
        QPainterPath path;
        const QRectF box(p.x, p.y, p.width, p.height);
        // Square corners take a plain rectangle. The test looks at the horizontal radii only.
        if (r.top_left_x <= 0 && r.top_right_x <= 0 && r.bottom_right_x <= 0 && r.bottom_left_x <= 0) {
            path.addRect(box);
            return path;
        }
        const double l = box.left(), t = box.top(), rt = box.right(), b = box.bottom();
        // Clockwise from the top edge. Each corner is one curve with the box's corner as control
        // point, close to a quarter ellipse and able to take different radii in x and y.
        path.moveTo(l + r.top_left_x, t);
        path.lineTo(rt - r.top_right_x, t);
        path.quadTo(rt, t, rt, t + r.top_right_y);
        path.lineTo(rt, b - r.bottom_right_y);
        path.quadTo(rt, b, rt - r.bottom_right_x, b);
        path.lineTo(l + r.bottom_left_x, b);
        path.quadTo(l, b, l, b - r.bottom_left_y);
        path.lineTo(l, t + r.top_left_y);
        path.quadTo(l, t, l + r.top_left_x, t);
        path.closeSubpath();
        return path;
    }

    static void DrawShadow(QPainter& painter, const QPainterPath& path, const TTextShadow& shadow)
    {
        const QPainterPath moved = path.translated(shadow.Offset);
        if (shadow.Blur <= 0) {
            painter.fillPath(moved, shadow.Colour);
            return;
        }
        // A soft shadow: the glyphs spread by the blur radius in fading rings.
        const int rings = 4;
        QColor colour = shadow.Colour;
        // The passes lie over each other, so each gets a quarter of the alpha. Inside a glyph the
        // four fills alone bring an opaque colour to about 0.68.
        colour.setAlphaF(colour.alphaF() / float(rings));
        for (int ring = rings; ring >= 1; --ring) {
            // A blur of 8 gives pens of 8, 6, 4 and 2, which reach 4, 3, 2 and 1 past the outline.
            // Near the glyph all of them overlap, further out fewer do, and so the shadow fades.
            QPen pen(colour, shadow.Blur * ring / rings);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(moved, pen);
            painter.fillPath(moved, colour);
        }
    }

public:
    // A local picture (never fetched: web addresses were downloaded before
    // the document was built), read once per document.
    const QImage& Image(const std::string& src) override
    {
        const QString source = QString::fromUtf8(src.c_str());
        auto it = m_images.find(source);
        // Failed reads are stored as null pictures too, so a missing file is looked for once.
        if (it != m_images.end())
            return *it;
        QImage picture;
        const QUrl url(source);
        QString path = source;
        // A file URL becomes its path, and a source with another scheme gets no path and thus a
        // null picture. A scheme of a single letter is a Windows drive, as in "C:/a.png", and
        // stays a path.
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (url.scheme().size() > 1)
            path.clear();
        if (!path.isEmpty()) {
            // Noted before the file is looked for, so that the caller also learns of the missing
            // ones.
            m_files << path;
            if (QFileInfo(path).isFile()) {
                QImageReader reader(path);
                reader.setAutoTransform(false);
                picture = reader.read();
            }
        }
        return *m_images.insert(source, picture);
    }

    // The local files the document looked for, found or not.
    const QStringList& Files() const { return m_files; }

private:

    // The viewport in CSS pixels, not in those of the picture.
    double m_clientWidth;
    double m_clientHeight;
    const THtmlTimeLimit* m_outerLimit; // the thread's deadline before this layout, given back after
    // By the source as the document writes it, so two spellings of one file are read separately.
    QHash<QString, QImage> m_images;
    QStringList m_files;
    // Few per document (one per spaced font tag): a list is enough.
    std::vector<std::pair<std::pair<litehtml::uint_ptr, double>, std::unique_ptr<TFont>>> m_spacedFonts;
};

litehtml::context& MasterContext()
{
    // Parsed once per thread; read-only afterwards.
    thread_local std::unique_ptr<litehtml::context> context = [] {
        auto made = std::make_unique<litehtml::context>();
        made->load_master_stylesheet(kMasterCss);
        return made;
    }();
    return *context;
}

// litehtml draws a numbered marker with the item's "list_index" attribute
// and leaves the numbering to its host: the items of each list count from
// its start attribute (1 without one).
void NumberListItems(const litehtml::element::ptr& element)
{
    // Has to run after the document is built and before it is rendered, as LayOut does.
    if (!element)
        return;
    int next = 1;
    // A list with start="5" and three items numbers them 5, 6 and 7. A start that is no number
    // reads as 0.
    if (const char* start = element->get_attr("start"))
        next = std::atoi(start);
    const int count = int(element->get_children_count());
    for (int i = 0; i < count; ++i) {
        const litehtml::element::ptr child = element->get_child(i);
        const char* tag = child->get_tagName();
        if (tag && litehtml::t_strcasecmp(tag, "li") == 0)
            child->set_attr("list_index", std::to_string(next++).c_str());
        // The call counts with a next of its own, so a list inside an item starts afresh and the
        // outer numbering goes on after it.
        NumberListItems(child);
    }
}

// The document laid out at layoutWidth CSS pixels.
litehtml::document::ptr LayOut(TQtContainer& container, const QString& html, double layoutWidth)
{
    const QByteArray utf8 = html.toUtf8();
    // The document keeps the address of the container and of the thread's context. Use it on this
    // thread and let it go before the container.
    litehtml::document::ptr document =
        litehtml::document::createFromUTF8(utf8.constData(), &container, &MasterContext());
    if (document) {
        NumberListItems(document->root());
        // litehtml takes whole pixels: 400.7 is laid out as 400, so that lines do not pass the
        // given width, and a width below 1 as 1.
        document->render(std::max(1, int(std::floor(layoutWidth))));
    }
    return document;
}

// The extent of what the body holds, with the body's right and bottom
// margins: a body of height:100vh does not count the viewport's height.
THtmlSize ContentSize(const litehtml::document::ptr& document)
{
    if (!document)
        return {};
    litehtml::element::ptr body;
    const litehtml::element::ptr root = document->root();
    for (int i = 0; root && i < int(root->get_children_count()); ++i)
        if (root->get_child(i)->is_body())
            body = root->get_child(i);
    // Without a body, the size of the whole document has to do.
    if (!body)
        return {document->width(), document->height()};
    const litehtml::position inside = body->get_placement();
    litehtml::size extent;
    // Starts at the body's content corner, and each child can only widen it. With margins of 8 and
    // one child 200 wide it grows from 8 to 208, and the right margin makes it 216.
    extent.width = inside.x;
    extent.height = inside.y;
    for (int i = 0; i < int(body->get_children_count()); ++i)
        body->get_child(i)->calc_document_size(extent, inside.x, inside.y);
    return {extent.width + body->margin_right(), extent.height + body->margin_bottom()};
}

THtmlSize Measure(const QString& html, double layoutWidth, QStringList* files, THtmlTimeLimit* limit)
{
    // A viewport one pixel high, so that heights given relative to it add next to nothing to the
    // measured size.
    TQtContainer container(layoutWidth, 1, limit);
    try {
        // Declared inside the try, so the document is gone before the container, on the normal way
        // and when the deadline passes.
        const litehtml::document::ptr document = LayOut(container, html, layoutWidth);
        if (files)
            *files = container.Files();
        return ContentSize(document);
    } catch (const TLayoutLate&) {
        // limit cannot be null here: CheckLayoutTime throws only when the thread has a limit, and
        // that is the one given to this container. Files is left as it was if the layout was cut
        // short.
        limit->Late = true;
        return {};
    }
}

QImage Paint(const QString& html, int width, int height, double canvasScale, TColor backColor, THtmlSize* size,
             QStringList* files, THtmlTimeLimit* limit)
{
    // Width and height are pixels of the picture, and canvasScale says how many of them make a CSS
    // pixel: 800 at a scale of 2 is laid out at 400. The scale must be above 0.
    const double layoutWidth = width / canvasScale;
    const double layoutHeight = height / canvasScale;
    TQtContainer container(layoutWidth, layoutHeight, limit);
    // At least one pixel each way, as an empty image could not be painted on. The format has no
    // transparency, so the back colour shows wherever the document paints nothing.
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    picture.fill(ToQColor(backColor));
    try {
        const litehtml::document::ptr document = LayOut(container, html, layoutWidth);
        if (size)
            *size = ContentSize(document);
        // What the painting reads is read by the layout already.
        if (files)
            *files = container.Files();
        // A document that could not be built gives a picture of the back colour alone.
        if (!document)
            return picture;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Document and clip are in CSS pixels, and this maps them onto the picture. It must be set
        // before the clip rectangle, which is read in the scaled coordinates.
        painter.scale(canvasScale, canvasScale);
        // The state at the top of the tree, without owner, shadows or fill. It lives on the stack
        // until the draw call has returned, and elements with effects start their own from it.
        TPaintState state;
        state.Painter = &painter;
        const litehtml::position clip(0, 0, int(std::ceil(layoutWidth)), int(std::ceil(layoutHeight)));
        painter.setClipRect(QRectF(0, 0, layoutWidth, layoutHeight));
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&state), 0, 0, &clip);
        return picture;
    } catch (const TLayoutLate&) {
        // Also reached when the time runs out during painting. A half-painted picture is not
        // returned: the image is null and the size is cleared, though the files may have been set
        // already.
        limit->Late = true;
        if (size)
            *size = {};
        return QImage();
    }
}

} // namespace

// Plain C linkage and default visibility keep the name as written, so that it can be looked up in
// the loaded module. The result has no type, so the caller must cast it back to
// TLitehtmlFunctions.
extern "C" __attribute__((visibility("default"))) const void* QuillorHtmlModule()
{
    // Static, so the pointer stays good while the module is loaded. The order of the two functions
    // must follow the members of TLitehtmlFunctions.
    static const TLitehtmlFunctions table{Measure, Paint};
    return &table;
}
