// The text layout on the fonts the tests run with (DejaVu and Liberation,
// at 12 points of the canvas: 16 pixels): line breaks, alignment, measured
// rectangles and fitted sizes, compared exactly. The numbers follow from
// the fonts' metrics; a change of layout rule shows here first.
#include "text/CanvasFont.h"
#include "text/TextBlock.h"
#include "text/TextFitting.h"
#include "text/TextMeasure.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace TextFormat;

// Gives the metrics for a family at a size in canvas points, going through CanvasQFont as the font
// directives' values would. The default of 12 points is 16 pixels, and every expected width,
// height and baseline in the tables below that does not name a size depends on it.
TTextMetrics MetricsOf(const char* family, int size = 12)
{
    TCanvasFont font;
    font.Name = QString::fromLatin1(family);
    font.Size = size;
    return TTextMetrics(CanvasQFont(font, true));
}

// Nine words, and the narrowest word-break cases list all nine as separate lines. The widths in
// several tables are those of these exact words, so a change here means new numbers there.
const QString kFox = QStringLiteral("The quick brown fox jumps over the lazy dog");

TEST(TextLayout, AdvancesAreThoseOfTheirOwnFontWhateverWasMeasuredBefore)
{
    // The same words through fonts that differ in one property each, twice
    // over (the second time from what was kept), on this thread and on
    // another that uses metrics made here.
    std::vector<QFont> fonts;
    // Two families, two sizes and three styles make 12 fonts. The same font object is altered step
    // by step, so Bold is still set when Italic is added, and the third font is bold italic and
    // also passes false to CanvasQFont.
    for (const char* family : {"DejaVu Sans", "Liberation Serif"})
        for (int size : {12, 30}) {
            TCanvasFont font;
            font.Name = QString::fromLatin1(family);
            font.Size = size;
            fonts.push_back(CanvasQFont(font, true));
            font.Bold = true;
            fonts.push_back(CanvasQFont(font, true));
            font.Italic = true;
            fonts.push_back(CanvasQFont(font, false));
        }
    const QStringList words{QStringLiteral("Wolf"), QStringLiteral(" "), kFox, QStringLiteral("fjord")};
    // A new TTextMetrics is made for each font in both rounds, so a width kept from round one can
    // only come back through something that outlives the object. If such a width were filed under
    // too little of the font, another font's number would turn up here, since Qt's own metrics
    // give the expected value.
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : fonts) {
            const TTextMetrics metrics(font);
            const QFontMetricsF direct(font);
            for (const QString& word : words)
                EXPECT_EQ(metrics.Advance(word), direct.horizontalAdvance(word))
                    << font.toString().toStdString() << " " << word.toStdString();
        }
    const TTextMetrics here(fonts.front());
    double there = 0;
    // The join comes in the same statement, so the captured locals outlive the thread and the
    // write to there is finished before the comparison reads it.
    std::thread([&] { there = here.Advance(kFox); }).join();
    EXPECT_EQ(there, QFontMetricsF(fonts.front()).horizontalAdvance(kFox));
}

TEST(TextLayout, FontsResolveToTheirStandIns)
{
    // An asked-for name may give another family: Arial is measured as Liberation Sans. The heights
    // and ascents are in pixels and explain many numbers further down: two lines are 38 high in
    // DejaVu Sans and 34 in the Liberation faces, and a first baseline lies one ascent below the
    // top.
    const struct {
        const char* Name;
        const char* Family;
        int Height;
        int Ascent;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans", 19, 15},
        {"Liberation Sans", "Liberation Sans", 17, 14},
        {"Arial", "Liberation Sans", 17, 14},
        {"Times New Roman", "Liberation Serif", 17, 14},
        {"Liberation Serif", "Liberation Serif", 17, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvedFontFamily(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Family)) << c.Name;
        const TTextMetrics metrics = MetricsOf(c.Name);
        EXPECT_EQ(metrics.Font().pixelSize(), 16) << c.Name;
        EXPECT_EQ(metrics.Height(), c.Height) << c.Name;
        EXPECT_EQ(metrics.Ascent(), c.Ascent) << c.Name;
    }
}

TEST(TextLayout, PointsBecomePixelsAtTheScreenResolution)
{
    // The middle cases follow 4 pixels to 3 points, rounded to nearest: 10 points give 13.33 and
    // so 13, 11 give 14.67 and so 15. Zero and negative sizes come out as 1 pixel, and a huge size
    // stops at kMaxFontPixels.
    const struct {
        int Size;
        int Pixels;
    } cases[] = {{12, 16}, {10, 13}, {11, 15}, {1, 1}, {0, 1}, {-5, 1}, {100000, kMaxFontPixels}};
    for (const auto& c : cases)
        EXPECT_EQ(FontSizeToPixels(c.Size), c.Pixels) << c.Size;
}

TEST(TextLayout, WordBreaks)
{
    struct TLine {
        const char* Text;
        int Width;
    };
    // The limit is inclusive: "lazy dog" is exactly 60 wide in Liberation Sans and stays together
    // at width 60. In DejaVu Sans "over" and "the" take 36 + 26 = 62 even without the blank, so
    // they part. The blank at a break belongs to neither line, neither in the text nor in the
    // width.
    const struct {
        const char* Family;
        int Width;
        std::vector<TLine> Lines;
    } cases[] = {
        {"DejaVu Sans", 60,
         {{"The", 30}, {"quick", 43}, {"brown", 50}, {"fox", 25}, {"jumps", 49}, {"over", 36}, {"the", 26},
          {"lazy", 32}, {"dog", 30}}},
        {"DejaVu Sans", 100, {{"The quick", 78}, {"brown fox", 80}, {"jumps over", 89}, {"the lazy dog", 99}}},
        {"DejaVu Sans", 150, {{"The quick brown", 132}, {"fox jumps over", 119}, {"the lazy dog", 99}}},
        {"Liberation Sans", 60,
         {{"The", 28}, {"quick", 37}, {"brown", 44}, {"fox", 21}, {"jumps", 43}, {"over the", 58},
          {"lazy dog", 60}}},
        {"Liberation Sans", 100, {{"The quick", 69}, {"brown fox", 69}, {"jumps over", 78}, {"the lazy dog", 86}}},
        {"Liberation Sans", 150, {{"The quick brown fox", 143}, {"jumps over the lazy", 138}, {"dog", 27}}},
        {"Liberation Serif", 100,
         {{"The quick", 64}, {"brown fox", 66}, {"jumps over the", 95}, {"lazy dog", 55}}},
        // A word wider than the whole width stays whole on its line.
        {"Liberation Sans", 20, {{"The", 28}, {"quick", 37}, {"brown", 44}, {"fox", 21}, {"jumps", 43},
                                 {"over", 31}, {"the", 22}, {"lazy", 28}, {"dog", 27}}},
    };
    for (const auto& c : cases) {
        const std::vector<TTextLine> lines = BreakTextLines(MetricsOf(c.Family), kFox, c.Width, WordBreak);
        // An assertion rather than an expectation, because the loop below indexes both lists with
        // one counter and must not run past the shorter one.
        ASSERT_EQ(lines.size(), c.Lines.size()) << c.Family << " " << c.Width;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].Text, QString::fromLatin1(c.Lines[i].Text)) << c.Family << " " << c.Width;
            EXPECT_EQ(lines[i].Width, c.Lines[i].Width) << c.Family << " " << c.Width << " " << c.Lines[i].Text;
        }
    }
}

TEST(TextLayout, LineBreaksAndBlanks)
{
    const TTextMetrics metrics = MetricsOf("Liberation Sans");
    // CR LF is one break, while a lone CR or LF is one each, so LF CR makes two with an empty line
    // between. SingleLine drops the break and joins the pieces. Empty text still gives one empty
    // line. Blanks at the ends stay when the line fits, a run of blanks at a wrap vanishes, and a
    // text of blanks alone is kept whole even when too wide.
    const struct {
        const char* Text;
        TTextFormat Format;
        int Width;
        std::vector<const char*> Lines;
    } cases[] = {
        {"a\r\nb\rc\nd", 0, 100, {"a", "b", "c", "d"}},
        {"a\n\rb", 0, 100, {"a", "", "b"}},
        {"a\r\nb", SingleLine, 100, {"ab"}},
        {"", 0, 100, {""}},
        {"  lead and trail  ", WordBreak, 500, {"  lead and trail  "}},
        {"one   two", WordBreak, 30, {"one", "two"}},
        {"   ", WordBreak, 5, {"   "}},
        {"a\n\nb c", WordBreak, 10, {"a", "", "b", "c"}},
    };
    for (const auto& c : cases) {
        std::vector<QString> texts;
        for (const TTextLine& line : BreakTextLines(metrics, QString::fromLatin1(c.Text), c.Width, c.Format))
            texts.push_back(line.Text);
        std::vector<QString> expected;
        for (const char* line : c.Lines)
            expected.push_back(QString::fromLatin1(line));
        EXPECT_EQ(texts, expected) << c.Text;
    }
}

TEST(TextLayout, Alignment)
{
    struct TPlace {
        const char* Text;
        double X;
        double Y;
    };
    const QString text = QStringLiteral("Card game of text");
    // The box is 100 wide and 60 high, with its corner away from zero so that a forgotten offset
    // shows.
    const TRect rect{10, 20, 110, 80};
    // X is the left end of the line and Y its baseline. "Card game of text" is 146 wide in DejaVu
    // Sans, so right alignment starts it at 110 - 146 = -36 and centring at 10 + (100 - 146) / 2 =
    // -13: text too wide runs out of the box on the left. Centred vertically, the top is 20 + (60
    // - 19) / 2, cut to 40, and the ascent of 15 makes 55. A second line lies one height lower, as
    // 35 and 54 show.
    const struct {
        const char* Family;
        TTextFormat Format;
        std::vector<TPlace> Lines;
    } cases[] = {
        {"DejaVu Sans", Left | SingleLine, {{"Card game of text", 10, 35}}},
        {"DejaVu Sans", Center | SingleLine | VCenter, {{"Card game of text", -13, 55}}},
        {"DejaVu Sans", Right | SingleLine | Bottom, {{"Card game of text", -36, 76}}},
        {"DejaVu Sans", Center | WordBreak, {{"Card game", 16, 35}, {"of text", 34, 54}}},
        {"Liberation Sans", Left | SingleLine, {{"Card game of text", 10, 34}}},
        {"Liberation Sans", Center | SingleLine | VCenter, {{"Card game of text", -3, 55}}},
        {"Liberation Sans", Right | SingleLine | Bottom, {{"Card game of text", -17, 77}}},
        {"Liberation Sans", Center | WordBreak, {{"Card game of", 11, 34}, {"text", 47, 51}}},
        {"Liberation Serif", Center | SingleLine | VCenter, {{"Card game of text", 2, 55}}},
        {"Liberation Serif", Center | WordBreak, {{"Card game of", 16, 34}, {"text", 48, 51}}},
        // The vertical flags need a single line.
        {"Liberation Serif", Left | VCenter, {{"Card game of text", 10, 34}}},
    };
    for (const auto& c : cases) {
        const TTextBlock block = LayOutTextBlock(MetricsOf(c.Family), text, rect, c.Format);
        ASSERT_EQ(block.Lines.size(), c.Lines.size()) << c.Family << " " << c.Format;
        for (size_t i = 0; i < c.Lines.size(); ++i) {
            EXPECT_EQ(block.Lines[i].Text, QString::fromLatin1(c.Lines[i].Text));
            EXPECT_EQ(block.Lines[i].Baseline, QPointF(c.Lines[i].X, c.Lines[i].Y)) << c.Family << " " << c.Format;
        }
    }
}

TEST(TextLayout, CalcRectKeepsTheCornerAndTakesTheWidestLine)
{
    const TTextMetrics metrics = MetricsOf("DejaVu Sans");
    // The rectangle coming in is 100 wide and only 1 high; the width governs the wrapping and the
    // height is replaced. The widest of the four lines is 99, so the right edge is 5 + 99 = 104,
    // and the bottom is 7 + 4 * 19 = 83.
    EXPECT_EQ(CalcTextRect(metrics, kFox, TRect{5, 7, 105, 8}, WordBreak | CalcRect), (TRect{5, 7, 104, 83}));
    // Without WordBreak the zero width of the rectangle wraps nothing; only the newline parts the
    // text, giving two lines of 19.
    EXPECT_EQ(CalcTextRect(metrics, QStringLiteral("a\nbb"), TRect{}, CalcRect),
              (TRect{0, 0, metrics.Width(QStringLiteral("bb")), 38}));
}

TEST(TextLayout, MeasuredRectangles)
{
    const TRect box{0, 0, 100, 60};
    // The alignments are 0 for left or top, 1 for the centre, 2 for right or bottom. Centring can
    // land on half pixels, and the expected edges then lie outward: 77 wide in a box of 100 gives
    // 11.5 and 88.5, listed as 11 and 89. Right-aligned text that is too wide gets a negative left
    // edge. Empty text still measures one line high and a few pixels wide.
    const struct {
        const char* Family;
        const char* Text;
        int HAlign, VAlign;
        TTextFormat Format;
        bool Grow;
        bool Wide;
        // In the case with three lines laid out, the top of 13 comes from two lines, (60 - 34) /
        // 2, and the bottom from three, 13 + 51 = 64, which is past the box.
        TRect Expected;
    } cases[] = {
        {"DejaVu Sans", "Two lines\nof text", 1, 1, WordBreak, false, false, {11, 11, 89, 49}},
        {"DejaVu Sans", "Two lines\nof text", 0, 0, WordBreak, true, false, {0, 0, 77, 38}},
        {"DejaVu Sans", "Two lines\nof text", 2, 2, SingleLine, false, true, {25, 22, 100, 60}},
        {"DejaVu Sans", "A line far too wide for the box", 1, 1, WordBreak, false, false, {0, 1, 100, 59}},
        {"DejaVu Sans", "A line far too wide for the box", 0, 0, WordBreak, true, false, {0, 0, 100, 57}},
        {"DejaVu Sans", "A line far too wide for the box", 2, 2, SingleLine, false, true, {-138, 41, 100, 60}},
        {"DejaVu Sans", "", 1, 1, WordBreak, false, false, {47, 20, 53, 40}},
        {"Liberation Sans", "Two lines\nof text", 1, 1, WordBreak, false, false, {15, 13, 85, 47}},
        {"Liberation Sans", "Two lines\nof text", 0, 0, WordBreak, true, false, {0, 0, 69, 34}},
        // Two wraps counted, three lines laid out: the bottom follows the laid-out height.
        {"Liberation Sans", "A line far too wide for the box", 1, 1, WordBreak, false, false, {0, 13, 100, 64}},
        {"Liberation Sans", "A line far too wide for the box", 2, 2, SingleLine, false, true, {-107, 43, 100, 60}},
        {"Liberation Sans", "", 0, 0, WordBreak, true, false, {0, 0, 5, 17}},
        {"Liberation Serif", "Two lines\nof text", 1, 1, WordBreak, false, false, {17, 13, 83, 47}},
        {"Liberation Serif", "A line far too wide for the box", 2, 2, SingleLine, false, true, {-95, 43, 100, 60}},
    };
    for (const auto& c : cases) {
        const TTextMetrics metrics = MetricsOf(c.Family);
        const QString text = QString::fromLatin1(c.Text);
        const TRect measured = c.Wide ? MeasureTextRectW(metrics, text, box, c.HAlign, c.VAlign, c.Format, c.Grow)
                                      : MeasureTextRect(metrics, text, box, c.HAlign, c.VAlign, c.Format, c.Grow);
        EXPECT_EQ(measured, c.Expected) << c.Family << " [" << c.Text << "] " << c.HAlign << c.VAlign;
    }
}

TEST(TextLayout, MeasuredLinesCountTheirOverhangAndOnePixel)
{
    const TTextMetrics metrics = MetricsOf("Liberation Sans");
    const QString first = QStringLiteral("Wolf");
    const QString second = QStringLiteral("Hunter of the night");
    const TRect measured = MeasureTextRect(metrics, first + QLatin1Char('\n') + second, TRect{0, 0, 100, 100}, 0, 0, 0, false);
    // The overhang is added line by line before the maximum is taken, since a line with a smaller
    // advance could reach further. The one extra pixel is added once, to the widest.
    const int widest = std::max(TextOverhangWidth(metrics, first, metrics.Width(first)),
                                TextOverhangWidth(metrics, second, metrics.Width(second)));
    EXPECT_EQ(measured, (TRect{0, 0, widest + 1, 2 * metrics.Height()}));
    // "f" reaches beyond its advance in this face.
    EXPECT_EQ(TextOverhangWidth(metrics, QStringLiteral("f"), 10), 11);
    // A letter that stays within its advance leaves the given width as it was.
    EXPECT_EQ(TextOverhangWidth(metrics, QStringLiteral("o"), 10), 10);
}

TEST(TextLayout, MeasuringABoxOfNoWidthEnds)
{
    const TTextMetrics metrics = MetricsOf("DejaVu Sans");
    // A box narrower than nothing: each line counts once.
    const TRect measured = MeasureTextRect(metrics, kFox, TRect{0, 0, -20, 60}, 0, 0, WordBreak, false);
    // The main point is that the call returns at all. Beyond that only the top and a height of at
    // least one line, 19, are held.
    EXPECT_EQ(measured.Top, 0);
    EXPECT_GE(measured.Bottom, 19);
}

// The fit the text directives test: the text measured in the available
// rectangle, growing, no wider and no higher than it.
double LinesFit(const char* family, const QString& text, const TRect& box, int size)
{
    const TTextMetrics metrics = MetricsOf(family, size);
    // Centred horizontally and set at the top. Growing lets the result exceed the box, which is
    // what makes a misfit visible.
    const TRect measured = MeasureTextRect(metrics, text, box, 1, 0, WordBreak | Center, true);
    if (RectFitsIn(measured, box))
        return 1;
    // The tighter direction decides: a measured 117 by 57 in a box of 117 by 38 gives 38 / 57,
    // about 0.67. FitFontSize gets this share to judge how far off a size is. The floor of 1 keeps
    // an empty measurement from dividing by zero.
    return std::min(double(box.Width()) / std::max(measured.Width(), 1),
                    double(box.Height()) / std::max(measured.Height(), 1));
}

TEST(TextLayout, FittedSizes)
{
    const QString fitted = QStringLiteral("Fitted into a small box");
    const QString wrapped = QStringLiteral("Several words that wrap into lines");
    const TRect small{0, 0, 117, 38};
    const TRect large{0, 0, 199, 99};
    const struct {
        const char* Family;
        // A reference to the strings declared above, which therefore have to outlive the table.
        const QString& Text;
        TRect Box;
        int Size;
    } cases[] = {
        {"DejaVu Sans", fitted, small, 12},     {"DejaVu Sans", fitted, large, 25},
        {"DejaVu Sans", wrapped, small, 9},     {"DejaVu Sans", wrapped, large, 21},
        {"Liberation Sans", fitted, small, 13}, {"Liberation Sans", fitted, large, 29},
        {"Liberation Sans", wrapped, small, 10}, {"Liberation Sans", wrapped, large, 22},
        {"Liberation Serif", fitted, small, 13}, {"Liberation Serif", fitted, large, 32},
        {"Liberation Serif", wrapped, small, 11}, {"Liberation Serif", wrapped, large, 22},
    };
    for (const auto& c : cases) {
        int tries = 0;
        // The search starts at 60 and calls back with each size it wants measured. Going down one
        // by one from 60 to 12 would take 49 calls, against the 9 allowed below.
        const int size = FitFontSize(60, [&](int trial) {
            ++tries;
            return LinesFit(c.Family, c.Text, c.Box, trial);
        });
        EXPECT_EQ(size, c.Size) << c.Family << " " << qPrintable(c.Text) << " " << c.Box.Width();
        // The estimate, its neighbour and a bisection of what is left.
        EXPECT_LE(tries, 9) << "measured sizes";
    }
}

TEST(TextLayout, FittingFindsWhatStepsOfOneFind)
{
    // The size the step-by-one loop would stop at, for many boxes.
    for (const char* family : {"DejaVu Sans", "Liberation Serif"}) {
        // Nine widths by four heights for two families make 72 boxes, from ones too small for much
        // text to ones with ample room.
        for (int width = 20; width <= 260; width += 30) {
            for (int height = 10; height <= 130; height += 40) {
                const TRect box{0, 0, width, height};
                int stepped = 40;
                // The reference answer: the first size from 40 downward that fits. When even size
                // 1 does not fit, stepped ends at 0, and FitFontSize must answer 0 as well.
                while (stepped >= 1 && LinesFit(family, kFox, box, stepped) < 1)
                    --stepped;
                const int size = FitFontSize(40, [&](int trial) { return LinesFit(family, kFox, box, trial); });
                EXPECT_EQ(size, stepped < 1 ? 0 : stepped) << family << " " << width << "x" << height;
            }
        }
    }
}

TEST(TextLayout, FittingIsBounded)
{
    // A share of 1 is taken at the first try. A share that never improves has to end at 0 with no
    // more tries than there are sizes, even from 3000. A start of 0 or below comes back unchanged
    // without one call.
    const struct {
        int Start;
        double Share; // the same at every size
        int Expected;
        int MostTries;
    } cases[] = {
        {10, 1.0, 10, 1}, {10, 0.0, 0, 10}, {1, 0.5, 0, 1}, {0, 0.5, 0, 0}, {-3, 0.5, -3, 0}, {3000, 0.2, 0, 3000},
    };
    for (const auto& c : cases) {
        int tries = 0;
        // The trial size is ignored, so shrinking never helps and the estimate drawn from the
        // share is of no use; the search must still come to an end.
        const int size = FitFontSize(c.Start, [&](int) {
            ++tries;
            return c.Share;
        });
        EXPECT_EQ(size, c.Expected) << c.Start;
        EXPECT_LE(tries, c.MostTries) << c.Start;
    }
}

} // namespace
