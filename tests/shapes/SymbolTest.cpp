// SYMBOL: the lines composed for every unit code, written out by hand from
// the symbol table for a symbol at (50, 50) of 100 x 100 pixels with
// numbers in hundreds of pixels; and symbols through a build: overlays in
// key order, fills, an empty key, ORIGIN and unequal scales.
#include "ShapeCardSupport.h"

#include "shapes/UnitSymbols.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"
#include "support/PixelColours.h"

#include <QColor>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

struct TComposed {
    int Command;
    const char* Params;
};

struct TCodeCase {
    const char* Code;
    std::vector<TComposed> Lines;
};

const TComposed kFrame{Cmd::RECTANGLE, "1,0.5,0.5,1,1,#000000,#FFFF00"};

std::vector<TComposed> AmphibiousWave()
{
    return {{Cmd::BEZIERS, "1"},
            {Cmd::BEZIERS, "1,0.5,1.45,0.56,1.45,#000000"},
            {Cmd::BEZIERS, "1,0.62,1.35,0.56,1.35,#000000"},
            {Cmd::BEZIERS, "1,0.62,1.35,0.69,1.35,#000000"},
            {Cmd::BEZIERS, "1,0.75,1.45,0.69,1.45,#000000"},
            {Cmd::BEZIERS, "1,0.75,1.45,0.81,1.45,#000000"},
            {Cmd::BEZIERS, "1,0.88,1.35,0.81,1.35,#000000"},
            {Cmd::BEZIERS, "1,0.88,1.35,0.94,1.35,#000000"},
            {Cmd::BEZIERS, "1,1,1.45,0.94,1.45,#000000"},
            {Cmd::BEZIERS, "1,1,1.45,1.06,1.45,#000000"},
            {Cmd::BEZIERS, "1,1.12,1.35,1.06,1.35,#000000"},
            {Cmd::BEZIERS, "1,1.12,1.35,1.19,1.35,#000000"},
            {Cmd::BEZIERS, "1,1.25,1.45,1.19,1.45,#000000"},
            {Cmd::BEZIERS, "1,1.25,1.45,1.31,1.45,#000000"},
            {Cmd::BEZIERS, "1,1.38,1.35,1.31,1.35,#000000"},
            {Cmd::BEZIERS, "1,1.38,1.35,1.44,1.35,#000000"},
            {Cmd::BEZIERS, "1,1.5,1.45,1.44,1.45,#000000"}};
}

// Points (fx, fy) at (50 + round(100 fx), 50 + round(100 fy)), halves to
// the even neighbour (0.475 gives 98, 1/8 gives 62, 3/8 gives 88).
const TCodeCase kCodes[] = {
    {"ADE", {kFrame, {Cmd::BEZIER, "1,0.5,1.5,0.5,1.1,1.5,1.1,1.5,1.5,#000000"}}},
    {"AIM", {{Cmd::LINE, "1,0.9,0.65,1,0.8,#000000"}, {Cmd::LINE, "1,1,0.8,1.1,0.65,#000000"}}},
    {"AIR",
     {{Cmd::BEZIER, "1,0.8,1.4,0.8,1.25,1,1.25,1,1.4,#000000"},
      {Cmd::BEZIER, "1,1,1.4,1,1.25,1.2,1.25,1.2,1.4,#000000"}}},
    {"AMP", AmphibiousWave()},
    {"ANT", {kFrame, {Cmd::LINE, "1,0.5,1.5,1,0.5,#000000"}, {Cmd::LINE, "1,1,0.5,1.5,1.5,#000000"}}},
    {"ARM", {kFrame, {Cmd::ELLIPSE, "1,0.6,0.65,0.8,0.7,#000000,#FFFF00"}}},
    {"ART", {kFrame, {Cmd::ELLIPSE, "1,0.9,0.9,0.2,0.2,#000000,#000000"}}},
    {"CAV", {kFrame, {Cmd::LINE, "1,0.5,1.5,1.5,0.5,#000000"}}},
    {"ENG",
     {kFrame, {Cmd::LINE, "1,0.7,1.2,0.7,0.8,#000000"}, {Cmd::LINE, "1,1,1.2,1,0.8,#000000"},
      {Cmd::LINE, "1,1.3,1.2,1.3,0.8,#000000"}, {Cmd::LINE, "1,0.7,0.8,1.3,0.8,#000000"}}},
    {"HQ1", {kFrame, {Cmd::LINE, "1,0.5,0.7,1.5,0.7,#000000"}}},
    {"HQ2",
     {kFrame, {Cmd::LINE, "1,0.6,0.7,0.6,1.3,#000000"}, {Cmd::LINE, "1,0.6,1,0.9,1,#000000"},
      {Cmd::LINE, "1,0.9,0.7,0.9,1.3,#000000"}, {Cmd::ELLIPSE, "1,1.1,0.7,0.3,0.6,#000000,#FFFF00"},
      {Cmd::LINE, "1,1.3,1.2,1.4,1.3,#000000"}}},
    {"INF", {kFrame, {Cmd::LINE, "1,0.5,0.5,1.5,1.5,#000000"}, {Cmd::LINE, "1,0.5,1.5,1.5,0.5,#000000"}}},
    {"MAR",
     {kFrame, {Cmd::LINE, "1,1,0.85,1,1.3,#000000"}, {Cmd::ELLIPSE, "1,0.98,0.8,0.05,0.05,#000000,#FFFF00"},
      {Cmd::LINE, "1,0.9,0.9,1.1,0.9,#000000"}, {Cmd::BEZIER, "1,0.85,1.15,0.9,1.35,1.1,1.35,1.15,1.15,#000000"}}},
    {"MOT", {{Cmd::LINE, "1,1,0.5,1,1.5,#000000"}}},
    {"MTN", {{Cmd::TRIANGLE, "1,0.9,1.5,1,1.3,1.1,1.5,#000000,#000000"}}},
    {"PAR",
     {{Cmd::TRIANGLE, "1,0.85,0.8,1,1.3,1.15,0.8,#000000,#FFFF00"},
      {Cmd::PIE, "1,0.85,0.65,0.3,0.3,270,90,#000000,#FFFF00"}}},
    {"ROC",
     {{Cmd::LINE, "1,0.9,0.8,1,0.65,#000000"}, {Cmd::LINE, "1,1,0.65,1.1,0.8,#000000"},
      {Cmd::LINE, "1,0.9,0.9,1,0.75,#000000"}, {Cmd::LINE, "1,1,0.75,1.1,0.9,#000000"}}},
    {"WHE",
     {{Cmd::ELLIPSE, "1,0.75,1.35,0.1,0.1,#000000,#FFFF00"}, {Cmd::ELLIPSE, "1,0.95,1.35,0.1,0.1,#000000,#FFFF00"},
      {Cmd::ELLIPSE, "1,1.15,1.35,0.1,0.1,#000000,#FFFF00"}}},
    {"WIF",
     {kFrame, {Cmd::TRIANGLE, "1,0.8,0.9,1,1,0.8,1.1,#000000,#000000"},
      {Cmd::TRIANGLE, "1,1.2,0.9,1,1,1.2,1.1,#000000,#000000"}, {Cmd::PIE, "1,0.7,0.9,0.2,0.2,180,0,#000000,#000000"},
      {Cmd::PIE, "1,1.1,0.9,0.2,0.2,0,180,#000000,#000000"}}},
    {"WIR",
     {kFrame, {Cmd::TRIANGLE, "1,0.6,0.8,1,1,0.6,1.2,#000000,#000000"},
      {Cmd::TRIANGLE, "1,1.4,0.8,1,1,1.4,1.2,#000000,#000000"}}},
    {"XYZ", {kFrame}},
    {"I", {kFrame}},
};

std::vector<TSymbolLine> Compose(const QString& code, const QString& thickness = QString())
{
    TSymbolTexts texts;
    texts.Range = QStringLiteral("1");
    texts.Colour = QStringLiteral("#000000");
    texts.Background = QStringLiteral("#FFFF00");
    texts.Thickness = thickness;
    return ComposeUnitSymbol(code, TSymbolBox{50, 50, 100, 100}, texts,
                             [](int pixels, TSymbolAxis) { return FloatToStr(pixels / 100.0); });
}

TEST(UnitSymbols, ComposedLinesOfEveryCode)
{
    for (const TCodeCase& c : kCodes) {
        const std::vector<TSymbolLine> lines = Compose(QLatin1String(c.Code));
        ASSERT_EQ(lines.size(), c.Lines.size()) << c.Code;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].Command, c.Lines[i].Command) << c.Code << " line " << i;
            EXPECT_EQ(lines[i].Params, QLatin1String(c.Lines[i].Params)) << c.Code << " line " << i;
        }
    }
}

TEST(UnitSymbols, ThicknessEndsEveryComposedLine)
{
    const std::vector<TSymbolLine> lines = Compose(QStringLiteral("MTN"), QStringLiteral("0.02"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Params, QStringLiteral("1,0.9,1.5,1,1.3,1.1,1.5,#000000,#000000,0.02"));
    const std::vector<TSymbolLine> wave = Compose(QStringLiteral("AMP"), QStringLiteral("0.02"));
    EXPECT_EQ(wave[0].Params, QStringLiteral("1")); // the path's restart stays the range alone
    EXPECT_EQ(wave[1].Params, QStringLiteral("1,0.5,1.45,0.56,1.45,#000000,0.02"));
}

TEST(UnitSymbols, KeysSplitIntoCodes)
{
    EXPECT_EQ(SymbolCodes(QStringLiteral("INFMTN")), (QStringList{QStringLiteral("INF"), QStringLiteral("MTN")}));
    EXPECT_EQ(SymbolCodes(QStringLiteral("INFX")), (QStringList{QStringLiteral("INF"), QStringLiteral("X")}));
    EXPECT_EQ(SymbolCodes(QStringLiteral("HQ")), (QStringList{QStringLiteral("HQ")}));
    EXPECT_TRUE(SymbolCodes(QString()).isEmpty());
}


class SymbolBuild : public ShapeCards::ShapeCardBuild {};

TEST_F(SymbolBuild, CodesOverlayInKeyOrder)
{
    // The mountain's triangle (90..110, 130..150) after the frame shows; the
    // frame's fill after it covers it.
    QImage card = DrawCard(QStringLiteral("SYMBOL=1,infmtn,0.5,0.5,1,1,#000000,#FFFF00"));
    EXPECT_EQ(At(card, 100, 145), kBlack);
    EXPECT_EQ(At(card, 75, 75), kBlack); // a diagonal
    EXPECT_EQ(At(card, 50, 100), kBlack); // the frame
    card = DrawCard(QStringLiteral("SYMBOL=1,MTNINF,0.5,0.5,1,1,#000000,#FFFF00"));
    EXPECT_EQ(At(card, 100, 145), kYellow);
    EXPECT_EQ(At(card, 75, 75), kBlack);

    // Without a background the frame is hollow.
    card = DrawCard(QStringLiteral("SYMBOL=1,CAV,0.5,0.5,1,1,#0000FF"));
    EXPECT_EQ(At(card, 100, 100), 0x0000FFu);
    EXPECT_EQ(At(card, 75, 80), kWhite);

    // An empty key draws nothing.
    card = DrawCard(QStringLiteral("SYMBOL=1,,0.5,0.5,1,1,#000000,#FFFF00"));
    EXPECT_EQ(At(card, 100, 100), kWhite);
    EXPECT_EQ(At(card, 50, 50), kWhite);
}

TEST_F(SymbolBuild, MarksTakeTheColoursTheTableGives)
{
    // The paratrooper's canopy (the upper half of the circle at 85, 65 of
    // 30) is filled with the background, the fixed wing's left pie with the
    // symbol colour.
    QImage card = DrawCard(QStringLiteral("SYMBOL=1,PAR,0.5,0.5,1,1,#000000,#FFFF00"));
    EXPECT_EQ(At(card, 100, 72), kYellow);
    EXPECT_EQ(At(card, 100, 90), kYellow); // inside the body's triangle
    card = DrawCard(QStringLiteral("SYMBOL=1,WIF,0.5,0.5,1,1,#000000,#FFFF00"));
    EXPECT_EQ(At(card, 74, 100), kBlack);
    EXPECT_EQ(At(card, 100, 70), kYellow);

    // A fill description is carried by every composed line.
    card = DrawCard(QStringLiteral("SYMBOL=1,ARM,0.5,0.5,1,1,#FF0000#0000FF@0,#FFFFFF,0.03"));
    const QColor edge = QColor::fromRgb(card.pixel(50, 100));
    EXPECT_LT(edge.green(), 60);
    EXPECT_GT(edge.red() + edge.blue(), 200);
    const QColor ellipse = QColor::fromRgb(card.pixel(60, 100));
    EXPECT_LT(ellipse.green(), 60);
}

TEST_F(SymbolBuild, ComposedLinesLandOnTheSymbolsPixels)
{
    // Under ORIGIN the frame lies where a RECTANGLE of the same box lies.
    const QImage symbol = DrawCard(QStringLiteral("ORIGIN=1,0.2,0.3\nSYMBOL=1,XYZ,0.5,0.5,1,1,#000000,#FFFF00"));
    const QImage rectangle = DrawCard(QStringLiteral("ORIGIN=1,0.2,0.3\nRECTANGLE=1,0.5,0.5,1,1,#000000,#FFFF00"));
    EXPECT_EQ(At(symbol, 70, 100), kBlack);
    EXPECT_EQ(At(symbol, 69, 100), kWhite);
    EXPECT_EQ(symbol, rectangle);

    // A card whose pixels per cm differ across and down (201 for 2.013 cm,
    // 302 for 3.017): the symbol's top at 2.5 cm is pixel 250 on both.
    const QString size = QStringLiteral("2.013,3.017");
    const QImage tall = DrawCard(QStringLiteral("SYMBOL=1,XYZ,0.2,2.5,1,0.4,#000000,#FFFF00"), size);
    ASSERT_EQ(tall.size(), QSize(201, 302));
    EXPECT_EQ(At(tall, 60, 250), kBlack);
    EXPECT_EQ(At(tall, 60, 249), kWhite);
    EXPECT_EQ(At(tall, 60, 270), kYellow);
}

// The C library's and Qt's number formats set to a language that writes a
// decimal comma, for as long as it lives.
class TCommaLocale {
public:
    TCommaLocale() : m_qt(QLocale()), m_c(std::setlocale(LC_ALL, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "de_DE.utf8") != nullptr;
    }
    ~TCommaLocale()
    {
        std::setlocale(LC_ALL, m_c.c_str());
        QLocale::setDefault(m_qt);
    }
    TCommaLocale(const TCommaLocale&) = delete;
    TCommaLocale& operator=(const TCommaLocale&) = delete;
    bool CLibrarySet() const { return m_set; }

private:
    QLocale m_qt;
    std::string m_c;
    bool m_set = false;
};

TEST_F(SymbolBuild, ComposedNumbersKeepTheirPointUnderACommaLocale)
{
    // Symbols whose composed numbers have fractions (0.35 cm is not a whole
    // pixel multiple of the card's units written back) draw the same pixels
    // whatever decimal separator the system prefers.
    const QString lines = QStringLiteral("SYMBOL=1,INFARMMARAMP,0.35,0.45,1.3,1.1,#000000,#FFFF00,0.02\n"
                                         "SYMBOL=1,WIFPAR,0.13,0.17,0.77,0.61,#0000FF,#FF00FF\n");
    const QImage plain = DrawCard(lines);
    QImage comma;
    {
        const TCommaLocale locale;
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        if (locale.CLibrarySet()) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", 0.5);
            ASSERT_STREQ(text, "0,50");
        }
        const QStringList log = Draw(lines);
        EXPECT_TRUE(LineMessages(log).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
        comma = Card(1);
    }
    EXPECT_EQ(At(comma, 35, 100), kBlack); // the frame's left side
    EXPECT_EQ(comma, plain);
}

} // namespace
