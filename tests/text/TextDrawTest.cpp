// TEXT and TEXTFONT on a card: what reaches the pixels and what is
// recorded (text rectangle, element rectangle, TEXTLIMIT values, fitted
// sizes). Glyph shapes are the font's, so pixels are probed where the
// behaviour decides them: the box, the background, the extent of the ink.
#include "TextTestSupport.h"

#include "text/CanvasFont.h"
#include "text/TextBlock.h"
#include "text/TextFills.h"
#include "text/TextMeasure.h"
#include "toolkit/NumberText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

class TextDraw : public TextDeck {
protected:
    // The line height of "Arial,20" at 100 dots per inch (21 points of the canvas).
    int LineHeight(int size = 21)
    {
        return TTextMetrics(CanvasQFont(TCanvasFont{QStringLiteral("Arial"), size}, true)).Height();
    }
    QRect BoxRect(const TRect& r) const { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
};

TEST_F(TextDraw, DirectTextPaintsItsBoxUnlessTransparent)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20,,#000000,#FFFF00"));
    ASSERT_TRUE(Run(Cmd::TEXT, QStringLiteral("1,\"Hi\",1,0.5,3,2")));
    QImage card = Card();
    Save(card, QStringLiteral("direct"));
    const TRect box{39, 20, 157, 99};
    EXPECT_EQ(CountPixels(card, 0xFFFF00, BoxRect(box)) + CountPixels(card, 0xFFFFFF, BoxRect(box)) > 0, true);
    EXPECT_EQ(card.pixel(box.Left, box.Top) & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(card.pixel(box.Right - 1, box.Bottom - 1) & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(card.pixel(box.Right, box.Bottom) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(card.pixel(box.Left - 1, box.Top) & 0xFFFFFFu, 0xFFFFFFu);
    const TRect ink = InkBounds(card);
    EXPECT_GE(ink.Left, box.Left);
    EXPECT_LE(ink.Right, box.Right);
    // Centred in the box, within a pixel.
    EXPECT_LE(std::abs((ink.Left + ink.Right) - (box.Left + box.Right)), 3);
    EXPECT_EQ(deck.Run.TextRect.Top, 20 + (79 - LineHeight()) / 2);

    Clear();
    Run(Cmd::FONT, QStringLiteral("Arial,20,T,#000000,#FFFF00"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Hi\",1,0.5,3,2"));
    EXPECT_EQ(CountPixels(Card(), 0xFFFF00), 0);
    EXPECT_GT(CountPixels(Card(), 0x000000), 10);
}

TEST_F(TextDraw, EmptyTextPaintsItsBoxAndRecordsItsCorner)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20,,#000000,#00FF00"));
    ASSERT_TRUE(Run(Cmd::TEXT, QStringLiteral("1,\"\",1,0.5,3,2")));
    EXPECT_EQ(CountPixels(Card(), 0x00FF00), 118 * 79);
    EXPECT_EQ(deck.Run.TextRect, (TRect{39, 20, 39, 20}));
    EXPECT_EQ(deck.Run.DrawRect, (TRect{39, 20, 157, 99}));
}

TEST_F(TextDraw, OutsideItsRangeNothingIsRecorded)
{
    deck.Run.TextRect = TRect{1, 2, 3, 4};
    EXPECT_FALSE(Run(Cmd::TEXT, QStringLiteral("2,\"A\",0,0,6,3"), 1));
    EXPECT_EQ(deck.Run.TextRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(CountPixels(Card(), 0xFFFFFF), 236 * 118);
}

TEST_F(TextDraw, TextLimitGivesTheEdgesOfAShortCentredText)
{
    Run(Cmd::FONT, QStringLiteral("Arial,16"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Short\",0,0,6,3,center,center"));
    Run(Cmd::TEXTLIMIT, QStringLiteral("1"));
    const TarCounters& c = deck.Run.Counters;
    EXPECT_LT(0, c.TextLimitLeft);
    EXPECT_LT(c.TextLimitLeft, c.TextLimitRight);
    EXPECT_LT(c.TextLimitRight, 6000);
    EXPECT_LT(0, c.TextLimitTop);
    EXPECT_LT(c.TextLimitTop, c.TextLimitBottom);
    EXPECT_LT(c.TextLimitBottom, 3000);
    const double pixel = 2540.0 / 100;
    EXPECT_LE(std::abs((c.TextLimitLeft + c.TextLimitRight) / 2.0 - 3000), pixel);
    EXPECT_LE(std::abs((c.TextLimitTop + c.TextLimitBottom) / 2.0 - 1500), pixel);
}

TEST_F(TextDraw, TextWithoutABoxTakesTheNextRectangle)
{
    Run(Cmd::FONT, QStringLiteral("Arial,10"));
    Run(Cmd::TEXT, QStringLiteral("1,\"A\",1,1,1,1"));
    Run(Cmd::TEXT, QStringLiteral("1,\"B\""));
    EXPECT_EQ(deck.Run.DrawRect, (TRect{78, 39, 117, 78}));
    EXPECT_GE(deck.Run.TextRect.Left, 78);
    EXPECT_LE(deck.Run.TextRect.Right, 117);
}

TEST_F(TextDraw, LineBreaksAndWrappedPlacement)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20"));
    const int line = LineHeight();
    const struct {
        const char* Params;
        int Top;
        int Bottom;
    } cases[] = {
        {"1,\"One#LINE#BREAK#Two\",0,0,6,3,left,top", 0, 2 * line},
        {"1,\"One#LINE#BREAK#Two\",0,0,6,3,left,center", (118 - 2 * line) / 2, 118 - (118 - 2 * line) / 2},
        {"1,\"One#LINE#BREAK#Two\",0,0,6,3,left,bottom", 118 - 2 * line, 118},
    };
    for (const auto& c : cases) {
        Run(Cmd::TEXT, QString::fromLatin1(c.Params));
        EXPECT_EQ(deck.Run.TextRect.Top, c.Top) << c.Params;
        EXPECT_EQ(deck.Run.TextRect.Bottom, c.Bottom) << c.Params;
    }
    // Wrapped lines: the last one ends at the box's bottom, or the block is centred.
    Run(Cmd::FONT, QStringLiteral("Arial,12"));
    Run(Cmd::TEXT, QStringLiteral("1,\"One two three four five six\",0,0,3,3,left,wwbottom"));
    EXPECT_EQ(deck.Run.TextRect.Bottom, 118);
    EXPECT_GE(deck.Run.TextRect.Height(), 2 * LineHeight(12));
    Run(Cmd::TEXT, QStringLiteral("1,\"One two three four five six\",0,0,3,3,left,wwcenter"));
    EXPECT_LE(std::abs(deck.Run.TextRect.Top - (118 - deck.Run.TextRect.Bottom)), 1);
    EXPECT_GT(deck.Run.TextRect.Top, 0);
}

TEST_F(TextDraw, OutlineOffsetsThickenTheLetters)
{
    Run(Cmd::FONT, QStringLiteral("Arial,30,T"));
    Run(Cmd::TEXT, QStringLiteral("1,\"I\",0,0,6,3"));
    const TRect plain = InkBounds(Card());
    Clear();
    Run(Cmd::FONT, QStringLiteral("Arial,30,T,#000000,#FFFFFF,0.1,0.1,3,3"));
    Run(Cmd::TEXT, QStringLiteral("1,\"I\",0,0,6,3"));
    const TRect thick = InkBounds(Card());
    Save(Card(), QStringLiteral("outline-offsets"));
    // Four pixels each way, give or take the edge pixels' shading.
    EXPECT_NEAR(thick.Left, plain.Left - 4, 1);
    EXPECT_NEAR(thick.Right, plain.Right + 4, 1);
    EXPECT_NEAR(thick.Top, plain.Top - 4, 1);
    EXPECT_NEAR(thick.Bottom, plain.Bottom + 4, 1);
}

TEST_F(TextDraw, CircleInsetNeedsAnOutlineWidth)
{
    const auto draw = [this](const QString& params) {
        Clear();
        Run(Cmd::FONT, QStringLiteral("Arial,14,CT"));
        Run(Cmd::TEXT, params);
        return Card();
    };
    const QImage plain = draw(QStringLiteral("1,\"Around the circle\",0,0,6,3"));
    const QImage emptyOutline = draw(QStringLiteral("1,\"Around the circle\",0,0,6,3,center,center,0,100,,40"));
    const QImage zeroOutline = draw(QStringLiteral("1,\"Around the circle\",0,0,6,3,center,center,0,100,0,40"));
    Save(plain, QStringLiteral("circle"));
    Save(zeroOutline, QStringLiteral("circle-outline-40"));
    EXPECT_EQ(plain, emptyOutline);
    EXPECT_NE(plain, zeroOutline);
    // The inset of 40 keeps the letters further inside.
    EXPECT_GT(InkBounds(zeroOutline).Left, InkBounds(plain).Left);
}

TEST_F(TextDraw, NegativeWidthMirrorsTheText)
{
    Run(Cmd::FONT, QStringLiteral("Arial,30,,#000000,#FFFFFF"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Rb\",0,0,6,3,center,center,360"));
    const QImage normal = Card();
    Clear();
    Run(Cmd::TEXT, QStringLiteral("1,\"Rb\",0,0,-6,3,center,center,360"));
    const QImage mirrored = Card();
    Save(mirrored, QStringLiteral("mirrored"));
    EXPECT_EQ(mirrored, normal.mirrored(true, false));
}

TEST_F(TextDraw, SidewaysAngleLaysTheTextOutAcrossTheBox)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Upwards\",2,0,2,3,center,center,-90"));
    const QImage card = Card();
    Save(card, QStringLiteral("upwards"));
    const TRect ink = InkBounds(card);
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_GE(ink.Left, 79);
    EXPECT_LE(ink.Right, 158);
    // The recorded text rectangle turned with it.
    EXPECT_GT(deck.Run.TextRect.Height(), deck.Run.TextRect.Width());
}

TEST_F(TextDraw, HollowLettersAreHolesInTheirBackground)
{
    Run(Cmd::FONT, QStringLiteral("Arial,40,,#000000,#FF0000"));
    Run(Cmd::TEXT, QStringLiteral("1,\"\",0,0,6,3"));
    Run(Cmd::FONT, QStringLiteral("Arial,40,OT,#000000,#0000FF"));
    EXPECT_FALSE(deck.Run.FontTransparent);
    Run(Cmd::TEXT, QStringLiteral("1,\"HOLE\",0,0,6,3"));
    const QImage card = Card();
    Save(card, QStringLiteral("hollow"));
    EXPECT_GT(CountPixels(card, 0x0000FF), 236 * 118 / 2);
    EXPECT_GT(CountPixels(card, 0xFF0000), 200); // the red shows through the letters
    EXPECT_EQ(CountPixels(card, 0x000000), 0);
}

TEST_F(TextDraw, TransparentRotatedTextLeavesTheCardAroundTheLetters)
{
    Run(Cmd::FONT, QStringLiteral("Arial,30,T,#000000,#00FF00"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Tilted\",0,0,6,3,center,center,45"));
    Save(Card(), QStringLiteral("tilted-transparent"));
    EXPECT_EQ(CountPixels(Card(), 0x00FF00), 0);
    EXPECT_GT(CountPixels(Card(), 0x000000), 50);
    Clear();
    Run(Cmd::FONT, QStringLiteral("Arial,30,,#000000,#00FF00"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Tilted\",1,0.5,4,2,center,center,45"));
    const QImage card = Card();
    Save(card, QStringLiteral("tilted"));
    // The background fills the whole box, corners included.
    for (const QPoint p : {QPoint(40, 21), QPoint(195, 21), QPoint(40, 97), QPoint(195, 97)})
        EXPECT_EQ(card.pixel(p) & 0xFFFFFFu, 0x00FF00u) << p.x() << "," << p.y();
    EXPECT_EQ(card.pixel(38, 60) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(TextDraw, TextDrawnOffTheCardBlendsItsEdgesWithWhatLiesUnder)
{
    // White ink (the letters, or the box around hollow letters) over a
    // gradient from black to light grey: an edge pixel lies between the
    // ink and what was under it, never darker than both (no fringe of a
    // colour keyed out around the letters).
    const struct {
        const char* Name;
        const char* Font;
        const char* Text;
    } cases[] = {
        {"turned", "Arial,30,TB,#FFFFFF", "1,\"Halo\",0,0,6,3,center,center,30"},
        {"fitted and turned", "Arial,90,TFB,#FFFFFF", "1,\"Fitted halo\",0.2,0.2,5.6,2.6,center,center,345"},
        {"translucent", "Arial,30,TB,#FFFFFF", "1,\"Halo\",0,0,6,3,center,center,0,60"},
        {"mirrored", "Arial,30,TB,#FFFFFF", "1,\"Halo\",0,0,-6,3"},
        {"hollow letters in a white box", "Arial,40,OB,#000000,#FFFFFF", "1,\"Halo\",0.5,0.5,5,2,center,center,10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QLinearGradient gradient(0, 0, 236, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, QColor(200, 200, 200));
        surface.Painter().fillRect(surface.Image().rect(), gradient);
        const QImage under = Card();
        Run(Cmd::FONT, QString::fromLatin1(c.Font));
        ASSERT_TRUE(Run(Cmd::TEXT, QString::fromLatin1(c.Text)));
        const QImage card = Card();
        Save(card, QStringLiteral("halo-%1").arg(&c - cases));
        int changed = 0;
        int darker = 0;
        for (int y = 0; y < card.height(); ++y) {
            for (int x = 0; x < card.width(); ++x) {
                const QRgb before = under.pixel(x, y);
                const QRgb after = card.pixel(x, y);
                changed += before != after;
                darker += qRed(after) < qRed(before) - 2 || qGreen(after) < qGreen(before) - 2
                    || qBlue(after) < qBlue(before) - 2;
            }
        }
        EXPECT_GT(changed, 200);
        EXPECT_EQ(darker, 0);
    }
}

TEST_F(TextDraw, PlateDrawsTheTurnedBoxWhole)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20,P,#000000,#00FF00"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Plate\",2,1,2,1,center,center,45"));
    const QImage card = Card();
    Save(card, QStringLiteral("plate"));
    const TRect box{79, 39, 158, 78};
    // Green beyond the box's edges, where the turned box reaches.
    const int inside = CountPixels(card, 0x00FF00, QRect(box.Left, box.Top, box.Width(), box.Height()));
    EXPECT_GT(CountPixels(card, 0x00FF00) - inside, 300);
    // The corners of the box's bounds outside the turned box stay.
    const TRect bounds = InkBounds(card, 3 * 250);
    EXPECT_EQ(card.pixel(bounds.Left + 1, bounds.Top + 1) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(TextDraw, FactorsSqueezeTheText)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20,T"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Squeeze\",0,0,6,3"));
    const TRect plain = InkBounds(Card());
    const struct {
        const char* Factor;
        double Share;
        int ElementWidth;
    } cases[] = {
        {"50", 0.5, 236},
        {"5", 0.1, 118},  // factors below 10 act as 10 for the drawing
        {"200", 2.0, 236},
    };
    for (const auto& c : cases) {
        Clear();
        Run(Cmd::TEXT, QStringLiteral("1,\"Squeeze\",0,0,6,3,center,center,0,,,,,") + QString::fromLatin1(c.Factor));
        const TRect ink = InkBounds(Card());
        EXPECT_NEAR(ink.Width(), std::min(plain.Width() * c.Share, 236.0), 3 + plain.Width() * c.Share * 0.05)
            << c.Factor;
        EXPECT_EQ(deck.Run.DrawRect.Width(), c.ElementWidth) << c.Factor;
    }
    // A factor given empty counts as 0: drawn at its width, recorded without one.
    Clear();
    Run(Cmd::TEXT, QStringLiteral("1,\"Squeeze\",0,0,6,3,center,center,0,,,,,"));
    EXPECT_NEAR(InkBounds(Card()).Width(), plain.Width(), 1);
    EXPECT_EQ(deck.Run.DrawRect.Width(), 0);
    EXPECT_EQ(deck.Run.DrawRect.Height(), 118);
    EXPECT_EQ(deck.Run.TextRect.Width(), 0);
}

TEST_F(TextDraw, ShrinkAndStretchFitTheTextToTheBox)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20,T"));
    Run(Cmd::TEXT, QStringLiteral("1,\"A rather long line of text\",0,0,2,3"));
    const TRect wide = deck.Run.TextRect;
    ASSERT_GT(wide.Width(), 2 * 79);
    Clear();
    Run(Cmd::FONT, QStringLiteral("Arial,20,TX"));
    Run(Cmd::TEXT, QStringLiteral("1,\"A rather long line of text\",0,0,2,3"));
    EXPECT_NEAR(deck.Run.TextRect.Width(), 79, 3);
    const TRect ink = InkBounds(Card());
    EXPECT_GE(ink.Left, 0);
    EXPECT_LE(ink.Right, 79);
    Clear();
    Run(Cmd::FONT, QStringLiteral("Arial,10,TY"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Wide\",0,0,6,3"));
    Save(Card(), QStringLiteral("stretched"));
    EXPECT_GT(InkBounds(Card()).Width(), 200);
}

TEST_F(TextDraw, FittingLowersTheSizeUntilTheTextFits)
{
    Run(Cmd::FONT, QStringLiteral("Arial,40,F"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Fitted into a small box\",0,0,3,1"));
    Save(Card(), QStringLiteral("fitted"));
    const TarCounters& c = deck.Run.Counters;
    EXPECT_DOUBLE_EQ(c.TextOther, 42 * 96.0 / 100); // 40 points are 42 points of the canvas
    EXPECT_LT(c.TextFit, c.TextOther);
    EXPECT_GT(c.TextFit, 5);
    const TRect ink = InkBounds(Card());
    EXPECT_GE(ink.Left, 0);
    EXPECT_LE(ink.Right, 118);
    EXPECT_LE(ink.Bottom, 39);

    // A text that fits keeps its size.
    Clear();
    Run(Cmd::TEXT, QStringLiteral("1,\"Fits\",0,0,6,3"));
    EXPECT_DOUBLE_EQ(c.TextFit, c.TextOther);
}

TEST_F(TextDraw, FittedSizeIsTheLargestThatFits)
{
    // One size more than the fitted one does not fit; that size does.
    for (const char* face : {"DejaVu Sans", "Liberation Sans", "Liberation Serif"}) {
        for (const char* text : {"Fitted into a small box", "Two words#LINE#BREAK#and more lines of text"}) {
            Run(Cmd::FONT, QStringLiteral("%1,40,F").arg(QString::fromLatin1(face)));
            Run(Cmd::TEXT, QStringLiteral("1,\"%1\",0,0,3,1.5,center,wordwrap").arg(QString::fromLatin1(text)));
            const int fitted = RoundHalfEvenInt(deck.Run.Counters.TextFit * 100 / 96);
            const auto fits = [&](int size) {
                TCanvasFont font = deck.Run.CanvasFont;
                font.Size = size;
                const TTextMetrics metrics(CanvasQFont(font, true));
                const TTextJob job = Read(QStringLiteral("1,\"%1\",0,0,3,1.5,center,wordwrap").arg(QString::fromLatin1(text)));
                const TRect available{0, 0, 117, 58};
                return RectFitsIn(MeasureTextRect(metrics, job.Drawn, available, job.HCode, job.VCode, job.Format, true),
                                  available);
            };
            EXPECT_TRUE(fits(fitted)) << face << " " << text;
            for (int size = fitted + 1; size <= deck.Run.CanvasFont.Size; ++size)
                EXPECT_FALSE(fits(size)) << face << " " << text << " " << size;
        }
    }
}

TEST_F(TextDraw, GradientColoursAreRepaintedOverTheLettersOrTheBox)
{
    static std::vector<TRect> areas;
    static std::vector<QString> fills;
    areas.clear();
    fills.clear();
    DirectiveHandlers(); // the shape layer's painter is installed with the table
    const TFillStylePainter real
        = InstallFillStylePainter([](TCardContext&, QImage&, const TRect& area, const QString& fill, TColor) {
              areas.push_back(area);
              fills.push_back(fill);
          });
    Run(Cmd::FONT, QStringLiteral("Arial,30,,#FF0000#0000FF,#FFFFFF"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Fill\",0,0,6,3"));
    Run(Cmd::FONT, QStringLiteral("Arial,30,A,#FF0000#0000FF,#00FF00#FFFF00"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Fill\",0,0,6,3"));
    InstallFillStylePainter(real);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0], (TRect{0, 0, 236, 118}));
    EXPECT_EQ(fills[0], QStringLiteral("#FF0000#0000FF"));
    // With A the letters' own bounds, in the off-screen picture.
    EXPECT_LT(areas[1].Width(), 200);
    EXPECT_GT(areas[1].Width(), 20);
    EXPECT_EQ(fills[2], QStringLiteral("#00FF00#FFFF00"));
}

// The colours of the ink (pixels far from white) at its left and right
// ends, averaged down the first and the last column that has ink.
struct TInkEnds {
    QColor Left;
    QColor Right;
};

TInkEnds InkEnds(const QImage& card)
{
    const TRect ink = InkBounds(card, 3 * 160);
    const auto column = [&card, &ink](int x) {
        int r = 0, g = 0, b = 0, n = 0;
        for (int y = ink.Top; y < ink.Bottom; ++y) {
            const QRgb p = card.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) >= 3 * 160)
                continue;
            r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
        }
        return n == 0 ? QColor() : QColor(r / n, g / n, b / n);
    };
    if (ink.Width() <= 0)
        return {};
    return {column(ink.Left), column(ink.Right - 1)};
}

TEST_F(TextDraw, FillStyleColoursPaintTheLettersWithTheFill)
{
    // A red-to-blue gradient from left to right: over the whole box, or
    // with A over the letters alone (then a short word centred in a wide
    // box runs from pure red to pure blue).
    struct TCase {
        const char* Name;
        const char* Font;
        const char* Text;
        bool EndsPure; // the ink's ends are the gradient's own colours
    } const cases[] = {
        {"on the card, a wide word", "Arial,40,B,#FF0000#0000FF@0,#FFFFFF", "HHHHH", false},
        {"on the card, a short word", "Arial,40,B,#FF0000#0000FF@0,#FFFFFF", "HH", false},
        {"letter-fitted, a short word", "Arial,40,AB,#FF0000#0000FF@0,#FFFFFF", "HH", true},
        {"letter-fitted and turned", "Arial,40,AB,#FF0000#0000FF@0,#FFFFFF", "HH", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear();
        Run(Cmd::FONT, QString::fromLatin1(c.Font));
        const bool turned = QByteArray(c.Name).contains("turned");
        Run(Cmd::TEXT, QStringLiteral("1,\"%1\",0,0,6,3,center,center,%2").arg(QLatin1String(c.Text)).arg(turned ? 180 : 0));
        const QImage card = Card();
        Save(card, QStringLiteral("fill-%1").arg(&c - cases));
        // Not one pixel of the key colour is left.
        EXPECT_EQ(CountPixels(card, qRgb(0xFF, 0xFF, 0xFE)), 0);
        const TInkEnds ends = InkEnds(card);
        ASSERT_TRUE(ends.Left.isValid() && ends.Right.isValid());
        // The ends lie towards opposite colours of the gradient.
        const int leftLean = ends.Left.red() - ends.Left.blue();
        const int rightLean = ends.Right.red() - ends.Right.blue();
        EXPECT_GT(std::abs(leftLean - rightLean), 80);
        EXPECT_LT(leftLean * rightLean, 0);
        EXPECT_LT(ends.Left.green() + ends.Right.green(), 40);
        if (c.EndsPure) {
            EXPECT_GT(std::max(ends.Left.red(), ends.Left.blue()), 215);
            EXPECT_GT(std::max(ends.Right.red(), ends.Right.blue()), 215);
            EXPECT_LT(std::min(ends.Left.red(), ends.Left.blue()), 40);
        } else if (QByteArray(c.Text) == "HH") {
            // The middle of a gradient that spans the box.
            EXPECT_GT(std::min(ends.Left.red(), ends.Left.blue()), 60);
            EXPECT_GT(std::min(ends.Right.red(), ends.Right.blue()), 60);
        }
    }
}

TEST_F(TextDraw, FillStyleBackgroundPaintsTheBoxAroundTheLetters)
{
    Run(Cmd::FONT, QStringLiteral("Arial,30,,#000000,#00FF00#0000FF@0"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Box\",0,0,6,3"));
    const QImage card = Card();
    // One side of the box green, the other blue.
    const QColor left = card.pixelColor(2, 2);
    const QColor right = card.pixelColor(233, 115);
    EXPECT_LT(left.red() + right.red(), 20);
    EXPECT_GT(std::abs(left.green() - right.green()), 200);
    EXPECT_GT(std::abs(left.blue() - right.blue()), 200);
    EXPECT_EQ(CountPixels(card, qRgb(0xFF, 0xFF, 0xFD)), 0);
    // The letters keep their own colour.
    EXPECT_GT(CountPixels(card, qRgb(0, 0, 0)), 50);
}

TEST_F(TextDraw, LargeLettersCutByTheBoxOrTheCardKeepWhatShows)
{
    // A "1" taller than its box shows its top inside the box; one that runs
    // past the card's bottom edge shows what lies on the card. Letters of
    // any height, small ones drawn from the glyph cache and large ones alike.
    struct TCase {
        int Size;
        const char* Font;
        const char* Line;
    } const cases[] = {
        {40, "T", "1,\"1#LINE#BREAK#A\",1,0.5,1,0.5,center,wordwrap"},
        {50, "T", "1,\"1#LINE#BREAK#A\",1,0.5,1,0.5,center,wordwrap"},
        {60, "T", "1,\"1#LINE#BREAK#A\",1,0.5,1,0.5,center,wordwrap"},
        {40, "NT", "1,\"1\",1,2.3,1,0.5,center,top"},
        {60, "NT", "1,\"1\",1,2.3,1,0.5,center,top"},
        {80, "NT", "1,\"1\",1,2.3,1,0.5,center,top"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " at " + std::to_string(c.Size));
        Clear();
        Run(Cmd::FONT, QStringLiteral("Arial,%1,%2,#000000").arg(c.Size).arg(QLatin1String(c.Font)));
        Run(Cmd::TEXT, QString::fromLatin1(c.Line));
        const TRect ink = InkBounds(Card());
        EXPECT_GT(ink.Width(), 3);
        EXPECT_GT(ink.Height(), 1);
    }
}

TEST_F(TextDraw, LargeLettersInsideTheirBoxAreAllDrawn)
{
    // Letters of 83 pixels, upright and slanted (reaching past their
    // advance), laid tight against the text's own rectangle: the ink on the
    // card is about what their outlines cover, no letter is lost.
    for (const char* style : {"T", "IT"}) {
        SCOPED_TRACE(style);
        Clear();
        Run(Cmd::FONT, QStringLiteral("Times New Roman,60,%1,#000000").arg(QLatin1String(style)));
        Run(Cmd::TEXT, QStringLiteral("1,\"Wolf fjord\",0,0,6,3,left,wordwrap"));
        const QImage card = Card();
        const TTextMetrics metrics(CanvasQFont(deck.Run.CanvasFont, true));
        QImage outlines(card.size(), QImage::Format_RGB32);
        outlines.fill(Qt::white);
        {
            QPainter painter(&outlines);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            AddTextBlockToPath(path, metrics, LayOutTextBlock(metrics, QStringLiteral("Wolf fjord"), TRect{0, 0, 236, 118},
                                                              TextFormat::WordBreak));
            painter.fillPath(path, Qt::black);
        }
        const auto dark = [](const QImage& picture) {
            int count = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    count += qGray(picture.pixel(x, y)) < 128;
            return count;
        };
        EXPECT_GT(dark(card), dark(outlines) * 85 / 100);
    }
}

TEST_F(TextDraw, EveryLineOfLargeLettersIsDrawn)
{
    // Letters of 83 pixels in three lines well inside their box, the
    // middle one far from every edge: three bands of ink, one per line.
    // The card is made tall enough for them.
    surface.Begin(236, 420);
    Clear();
    Run(Cmd::FONT, QStringLiteral("Arial,60,T,#000000"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Ox Ox Ox\",0.5,0.5,5,10,center,wordwrap"));
    const QImage card = Card();
    Save(card, QStringLiteral("large_lines"));
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < card.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < card.width() && !ink; ++x)
            ink = qGray(card.pixel(x, y)) < 128;
        bands += ink && !inBand;
        inBand = ink;
    }
    EXPECT_EQ(bands, 3);
}

TEST_F(TextDraw, UnicodeEntityIsDrawnAsItsCharacter)
{
    Run(Cmd::FONT, QStringLiteral("DejaVu Sans,40,T"));
    Run(Cmd::TEXT, QStringLiteral("1,\"&#x2665;\",0,0,6,3"));
    const TRect heart = InkBounds(Card());
    Save(Card(), QStringLiteral("heart"));
    Clear();
    Run(Cmd::TEXT, QStringLiteral("1,\"&#x2665\",0,0,6,3"));
    EXPECT_NE(InkBounds(Card()), heart);
    EXPECT_GT(heart.Width(), 10);
}

TEST_F(TextDraw, TextFontStyleStaysForTheNextText)
{
    Run(Cmd::TEXTFONT, QStringLiteral("1,\"Bold\",0,0,6,1.5,center,center,0,100,Arial,20,B"));
    EXPECT_TRUE(deck.Run.CanvasFont.Bold);
    Run(Cmd::TEXT, QStringLiteral("1,\"Bold\",0,1.5,6,1.5"));
    const QImage card = Card();
    EXPECT_EQ(InkBounds(card, 3 * 160, QRect(0, 0, 236, 59)).Width(), InkBounds(card, 3 * 160, QRect(0, 59, 236, 59)).Width());
}

TEST_F(TextDraw, TextFontIgnoresTheShrinkSwitch)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20,X"));
    Run(Cmd::TEXTFONT, QStringLiteral("1,\"A rather long line\",0,0,2,3,center,center,0,100,Arial,20,T"));
    EXPECT_GT(deck.Run.TextRect.Width(), 79);
}

TEST_F(TextDraw, RotatedTextRecordsItsTurnedRectangle)
{
    Run(Cmd::FONT, QStringLiteral("Arial,20"));
    Run(Cmd::TEXT, QStringLiteral("1,\"Turned text\",0,0,6,3,center,center,0"));
    const TRect flat = deck.Run.TextRect;
    Run(Cmd::TEXT, QStringLiteral("1,\"Turned text\",0,0,6,3,center,center,90"));
    const TRect turned = deck.Run.TextRect;
    // Edges of turned rectangles are cut towards zero: a pixel or two apart.
    EXPECT_NEAR(turned.Width(), flat.Height(), 4);
    EXPECT_NEAR(turned.Height(), flat.Width(), 4);
    EXPECT_NEAR(turned.Left + turned.Right, 236, 3);
    EXPECT_NEAR(turned.Top + turned.Bottom, 118, 3);
}

} // namespace
