/*
 * Checks free functions that build CSS and HTML text for gradients, colours, outlines, vertical
 * text, entities, font tags, lists and engine-specific properties. The tests share no fixture and
 * no state: each passes literals to a function and looks at the string or number that comes back.
 * Nearly everywhere the whole string is compared, so blanks, trailing separators and letter case
 * count as much as the values.
 */
#include "text/CssFunctions.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

// The number after the colours is an angle, and the CSS angle is that number less 90: 45 gives
// -45, 180 gives 90, and a missing or unreadable number counts as 0 and gives -90. The numbers
// 360, 361 and 364 choose other shapes; for the conic one the start is 90 less the second number,
// so 30 gives 60 and 120 gives -30. With 362 or -5 the first colour comes back alone, without a
// property name.
TEST(CssFunctions, Gradient)
{
    const struct {
        const char* Spec;
        bool UseAlpha;
        int Alpha;
        const char* Expected;
    } cases[] = {
        {"#FF0000#0000FF", false, 100, "background-image: linear-gradient(-90deg, #FF0000, #0000FF); "},
        {"#FF0000#0000FF@45", false, 100, "background-image: linear-gradient(-45deg, #FF0000, #0000FF); "},
        {"#FF0000#00FF00#0000FF@180", false, 100,
         "background-image: linear-gradient(90deg, #FF0000, #00FF00, #0000FF); "},
        {"#FF0000#0000FF@360", false, 100, "background-image: radial-gradient(circle, #FF0000, #0000FF); "},
        {"#FF0000#0000FF@361", false, 100, "background-image: radial-gradient(#FF0000, #0000FF); "},
        {"#FF0000#0000FF@364@30", false, 100, "background-image: conic-gradient(from 60deg, #FF0000, #0000FF); "},
        {"#FF0000#0000FF@364@120", false, 100,
         "background-image: conic-gradient(from -30deg, #FF0000, #0000FF); "},
        {"#FF0000#0000FF@362", false, 100, "#FF0000"},
        {"#FF0000#0000FF@-5", false, 100, "#FF0000"},
        {"#FF0000#0000FF@abc", false, 100, "background-image: linear-gradient(-90deg, #FF0000, #0000FF); "},
        {"#FF0000#0000FF", true, 50,
         "background-image: linear-gradient(-90deg, rgba(255, 0, 0, 0.5), rgba(0, 0, 255, 0.5)); "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CssGradient(QString::fromLatin1(c.Spec), c.UseAlpha, c.Alpha), QString::fromLatin1(c.Expected))
            << c.Spec;
}

TEST(CssFunctions, RgbaWritesTheAlphaWithADotWhateverTheLocale)
{
    // Under a decimal comma the alpha would come out as 0,5, which CSS reads as two arguments.
    CommaLocaleScope comma;
    EXPECT_EQ(RgbaCss(QStringLiteral("#FF0000"), 50), QStringLiteral("rgba(255, 0, 0, 0.5)"));
    EXPECT_EQ(RgbaCss(QStringLiteral("#102030"), 100), QStringLiteral("rgba(16, 32, 48, 1)"));
    // Too short for three pairs of digits, so the colour becomes black as a whole; the 10 is not
    // used as a red of 16.
    EXPECT_EQ(RgbaCss(QStringLiteral("#10"), 25), QStringLiteral("rgba(0, 0, 0, 0.25)"));
}

TEST(CssFunctions, OutlineShadowsOfOneRing)
{
    // The eight neighbours of the centre, row by row from the top. Offsets without a minus sign
    // get a blank in its place, hence the double blanks.
    EXPECT_EQ(CssOutlineShadows(QStringLiteral("red"), false, 1, 2),
              QStringLiteral("-1px -2px 0 red,  0px -2px 0 red,  1px -2px 0 red, -1px  0px 0 red,  1px  0px 0 red, "
                             "-1px  2px 0 red,  0px  2px 0 red,  1px  2px 0 red"));
    // The refined form walks the edge in smaller steps and does not pad. Sixty characters hold
    // three whole shadows (17 + 17 + 16 = 50) and the next one up to its blur of 0.
    EXPECT_EQ(CssOutlineShadows(QStringLiteral("red"), true, 2, 2).left(60),
              QStringLiteral("-2px -2px 0 red, -1px -2px 0 red, 0px -2px 0 red, 1px -2px 0 red, ").left(60));
}

TEST(CssFunctions, OutlineShadowsHaveOneRingPerColour)
{
    const struct {
        bool Refined;
        int Expected;
    } cases[] = {{false, 16}, {true, 32}};
    for (const auto& c : cases) {
        const QString shadows = CssOutlineShadows(QStringLiteral("#000000|#FFFFFF"), c.Refined, 1.5, 1.5);
        // The blur and the start of the colour occur once per shadow, so this counts shadows: two
        // rings of 8, or two of 16 when refined.
        EXPECT_EQ(shadows.count(QLatin1String(" 0 #")), c.Expected);
        EXPECT_FALSE(shadows.endsWith(QLatin1String(", ")));
        // The second ring lies twice as far out.
        EXPECT_TRUE(shadows.contains(QLatin1String("3px")));
    }
    // The middle of a side has the offset zero, which must not keep the sign of a negative number.
    EXPECT_FALSE(CssOutlineShadows(QStringLiteral("#000000"), true, 1, 1).contains(QLatin1String("-0px")));
}

TEST(CssFunctions, VerticalText)
{
    // Tags pass through without counting as characters, and an entity counts as one. The break
    // after a character is left out only where the text ends with it, so a closing tag behind the
    // last letter keeps the break, as in y<br></b>.
    const struct {
        const char* Text;
        bool Html;
        const char* Expected;
    } cases[] = {
        {"", false, ""},
        {"", true, ""},
        {"A", false, "A"},
        {"ABC", false, "A\rB\rC"},
        {"AB", true, "A<br>B"},
        {"a&amp;b", true, "a<br>&amp;<br>b"},
        {"<span style=\"color: red;\">x</span>y", true, "<span style=\"color: red;\">x<br></span>y"},
        {"x<b>y</b>", true, "x<br><b>y<br></b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerticalText(QString::fromLatin1(c.Text), c.Html), QString::fromLatin1(c.Expected)) << c.Text;
}

TEST(CssFunctions, Utf8ToEntities)
{
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: "\xBFcaf" would be read as one number.
    const QList<QByteArray> lines = {
        QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"), QByteArray("\xE2\x82\xAC 1"), QByteArray("\xF0\x9F\x98\x80"),
        QByteArray("a\x80" "b"), QByteArray("end\xC3"), QByteArray("\xEF\xBB\xBFx"),
    };
    // The byte order mark is dropped from the first line but becomes an entity in a later one.
    // Bytes that form no valid sequence, such as a lone 80 or a C3 at the end, stay as the
    // character of the same number.
    const QStringList expected = {
        QStringLiteral("caf&#233;"), QStringLiteral("&#8364; 1"), QStringLiteral("&#128512;"),
        QStringLiteral("a\u0080b"), QStringLiteral("end\u00C3"), QStringLiteral("&#65279;x"),
    };
    EXPECT_EQ(Utf8ToEntities(lines), expected);
}

TEST(CssFunctions, SecondaryFontTags)
{
    // The fonts are used in turn and start again when the parts outnumber them, so c gets x. An
    // empty last part gets no tags, and an empty separator leaves the text in one piece.
    const struct {
        const char* Text;
        const char* Fonts;
        const char* Separator;
        const char* Expected;
    } cases[] = {
        {"a|b", "x|y", "|", "<x_secondary_font>a</x_secondary_font><y_secondary_font>b</y_secondary_font>"},
        {"a|b|c", "x|y", "|", "<x_secondary_font>a</x_secondary_font><y_secondary_font>b</y_secondary_font>"
                              "<x_secondary_font>c</x_secondary_font>"},
        {"a|", "x", "|", "<x_secondary_font>a</x_secondary_font>"},
        {"a|b", "x", "", "<x_secondary_font>a|b</x_secondary_font>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondaryFontTags(QString::fromLatin1(c.Text), QString::fromLatin1(c.Fonts),
                                    QString::fromLatin1(c.Separator)),
                  QString::fromLatin1(c.Expected))
            << c.Text;
}

TEST(CssFunctions, JoinListItemsJoinsTheInnermostList)
{
    EXPECT_EQ(JoinListItems(QStringLiteral("<ul><li>a<br>b</li></ul>"), QStringLiteral("ul")),
              QStringLiteral("<ul><li>a</li><li>b</li></ul>"));
    EXPECT_EQ(JoinListItems(QStringLiteral("x<BR><ol><li>a<Br>b</li></ol>y<br>"), QStringLiteral("ol")),
              QStringLiteral("x<BR><ol><li>a</li><li>b</li></ol>y<br>"));
    // Only the inner list changes; the breaks of the list around it stay. The last check shows
    // that a list without its closing tag is returned as it was.
    EXPECT_EQ(JoinListItems(QStringLiteral("<ul>1<br><ul>2<br>3</ul>4<br>5</ul>"), QStringLiteral("ul")),
              QStringLiteral("<ul>1<br><ul>2</li><li>3</ul>4<br>5</ul>"));
    EXPECT_EQ(JoinListItems(QStringLiteral("<ul>a<br>b"), QStringLiteral("ul")), QStringLiteral("<ul>a<br>b"));
}

TEST(CssFunctions, EngineForms)
{
    // Forms 1 and 3 put a display declaration in front of the property name, so a caller that
    // appends a colon and a value writes two declarations at once. The smoothing text is a
    // complete declaration with its own "; ", unlike the three names.
    const struct {
        int Form;
        const char* Hyphens;
        const char* Transform;
        const char* Origin;
        const char* Smoothing;
        double Factor;
    } cases[] = {
        {0, "hyphens", "transform", "transform-origin", "image-rendering: crisp-edges; ", 1.002},
        {1, "hyphens", "display: inline-block; transform", "transform-origin", "image-rendering: crisp-edges; ",
         1.008012},
        {2, "-ms-hyphens", "-ms-transform", "-ms-transform-origin", "-ms-interpolation-mode: nearest-neighbor; ",
         1.002},
        {3, "-webkit-hyphens", "display: inline-block; -webkit-transform", "-webkit-transform-origin",
         "image-rendering: crisp-edges; ", 1.002},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CssHyphensName(c.Form), QString::fromLatin1(c.Hyphens));
        EXPECT_EQ(CssTransformName(c.Form), QString::fromLatin1(c.Transform));
        EXPECT_EQ(CssTransformOriginName(c.Form), QString::fromLatin1(c.Origin));
        EXPECT_EQ(CssNoSmoothing(c.Form), QString::fromLatin1(c.Smoothing));
        EXPECT_DOUBLE_EQ(EngineSizeFactor(c.Form), c.Factor);
    }
}
