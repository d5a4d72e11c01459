// Screentop's maps of variants and anchors: a golden text of each, names
// from a label's values made distinct, ranges put in card order, anchors
// placed in their container, and names holding quotes and backslashes that
// still give valid JSON.
#include "table/ScreentopJson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Checks the builders of Screentop's maps by feeding them filled-in structs and reading back the
// text they return. One map of each kind is compared as exact text, which alone can fix the line
// ends and the order of the fields. The other maps go through Parsed, which fails the test on
// invalid JSON and returns the object, so entries can be looked up by their keys "1", "2" and so
// on. Decks reach the variants through ReadVariantsFromDecks, which changes a struct before any
// map is built.
QJsonObject Parsed(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text.toStdString();
    return document.object();
}

// Gives no values for whatever label is asked, for tests whose name template has no label in
// brackets.
const TLabelValues kNoLabels = [](const QString&) { return QStringList(); };

TEST(ScreentopJson, TheVariantsOfTwoCards)
{
    // Kind, colours and front offsets are left at their defaults, so the text below fixes those
    // too. The spaces around the template and the sheet name must be gone from the output.
    TScreentopVariants variants;
    variants.NameTemplate = QStringLiteral(" Card § ");
    variants.FrontAssets = QStringLiteral(" fronts.png ");
    variants.FrontRanges = QStringLiteral("1-2");
    variants.BackAssets = QStringLiteral("backs.png");
    variants.BackRanges = QStringLiteral("3");
    // The back range holds one number for two cards, so it serves both: 3 - 1 gives back index 2
    // in each entry.
    variants.BackOffsets = QStringLiteral("-1");
    EXPECT_EQ(BuildVariantsJson(variants, kNoLabels),
              "{\r\n"
              "  \"1\": {\r\n"
              "    \"kind\": \"TILE\",\r\n"
              "    \"name\": \"Card 1\",\r\n"
              "    \"frontFillColor\": \"#ffffff\",\r\n"
              "    \"backFillColor\": \"#ffffff\",\r\n"
              "    \"strokeColor\": \"#000000\",\r\n"
              "    \"frontAsset\": \"fronts.png\",\r\n"
              "    \"frontAssetIndex\": 1,\r\n"
              "    \"backAsset\": \"backs.png\",\r\n"
              "    \"backAssetIndex\": 2\r\n"
              "  },\r\n"
              "  \"2\": {\r\n"
              "    \"kind\": \"TILE\",\r\n"
              "    \"name\": \"Card 2\",\r\n"
              "    \"frontFillColor\": \"#ffffff\",\r\n"
              "    \"backFillColor\": \"#ffffff\",\r\n"
              "    \"strokeColor\": \"#000000\",\r\n"
              "    \"frontAsset\": \"fronts.png\",\r\n"
              "    \"frontAssetIndex\": 2,\r\n"
              "    \"backAsset\": \"backs.png\",\r\n"
              "    \"backAssetIndex\": 2\r\n"
              "  }\r\n"
              "}");
}

TEST(ScreentopJson, VariantsComeInCardOrderWithDistinctNames)
{
    TScreentopVariants variants;
    variants.NameTemplate = QStringLiteral("[kind]");
    // Cards are ordered by their numbers in the ranges, before the offsets are added: 1, 2, 5, 6.
    // With the offsets they become 11, 12, 5, 6 under the keys 1 to 4. Sorting after the offsets
    // would put 5 first.
    variants.FrontRanges = QStringLiteral("5-6|1-2");
    variants.FrontOffsets = QStringLiteral("0|10");
    variants.BackRanges = QStringLiteral("9");
    QString asked;
    const QJsonObject map = Parsed(BuildVariantsJson(variants, [&](const QString& label) {
        asked = label;
        // Three values for four cards start over at the fourth: A, b, a, A. Names differing only
        // in case count as the same, so the third becomes "a (1)" and the fourth "A (2)".
        return QStringList{"A", "b", "a"};
    }));
    // The label is asked for in capitals and with its brackets, though the template has it in
    // small letters.
    EXPECT_EQ(asked, "[KIND]");
    const struct {
        const char* Key;
        const char* Name;
        int Front;
    } expected[] = {{"1", "A", 11}, {"2", "b", 12}, {"3", "a (1)", 5}, {"4", "A (2)", 6}};
    ASSERT_EQ(map.size(), 4);
    for (const auto& e : expected) {
        const QJsonObject entry = map.value(QLatin1String(e.Key)).toObject();
        EXPECT_EQ(entry.value("name").toString(), QLatin1String(e.Name)) << e.Key;
        EXPECT_EQ(entry.value("frontAssetIndex").toInt(), e.Front) << e.Key;
        EXPECT_EQ(entry.value("backAssetIndex").toInt(), 9) << e.Key;
    }
}

TEST(ScreentopJson, TheTablesDecksFillOnlyWhatTheyGive)
{
    TScreentopVariants typed;
    typed.FrontAssets = QStringLiteral("mine.png");
    typed.FrontRanges = QStringLiteral("7");
    typed.BackRanges = QStringLiteral("8");
    typed.BackOffsets = QStringLiteral("5");
    const struct {
        TScreentopDeckTexts Decks;
        QStringList Expected; // front/back sheets, ranges, offsets
    } cases[] = {
        // Two decks; no DISPLAY sheet gives back offsets: the typed one stays.
        {{"Heroes|Foes", "1-3|4-6", "10|11", "0|-3", ""},
         {"Heroes|Foes", "Heroes|Foes", "1-3|4-6", "10|11", "0|-3", "5"}},
        // No DECK entry: nothing changes.
        {{}, {"mine.png", "", "7", "8", "0", "5"}},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh copy of the typed values, so what one case fills in can't
        // show up in the next.
        TScreentopVariants variants = typed;
        ReadVariantsFromDecks(variants, c.Decks);
        EXPECT_EQ((QStringList{variants.FrontAssets, variants.BackAssets, variants.FrontRanges, variants.BackRanges,
                               variants.FrontOffsets, variants.BackOffsets}),
                  c.Expected);
    }
}

TEST(ScreentopJson, ABlankOffsetShiftsNothingAndAWordLeavesTheCardOut)
{
    // The table's offsets skip a deck without a first card: "|-3".
    TScreentopVariants variants;
    variants.FrontRanges = QStringLiteral("1-2|4");
    // The blank part belongs to 1-2 and counts as 0; the -3 belongs to card 4, whose front index
    // becomes 4 - 3 = 1.
    variants.FrontOffsets = QStringLiteral("|-3");
    variants.BackRanges = QStringLiteral("9");
    variants.BackOffsets = QStringLiteral("x");
    // The one back offset serves every card, so a word there leaves out all three. Parsed still
    // demands valid JSON, so the result has to be an empty object and not an empty text.
    EXPECT_EQ(Parsed(BuildVariantsJson(variants, kNoLabels)).size(), 0);
    variants.BackOffsets = QStringLiteral(" ");
    const QJsonObject map = Parsed(BuildVariantsJson(variants, kNoLabels));
    ASSERT_EQ(map.size(), 3);
    EXPECT_EQ(map.value("1").toObject().value("frontAssetIndex").toInt(), 1);
    EXPECT_EQ(map.value("3").toObject().value("frontAssetIndex").toInt(), 1);
    EXPECT_EQ(map.value("3").toObject().value("backAssetIndex").toInt(), 9);
}

TEST(ScreentopJson, QuotesAndBackslashesInNamesStayValidJson)
{
    TScreentopVariants variants;
    variants.Kind = QStringLiteral("TI\"LE");
    variants.NameTemplate = QStringLiteral("Say \"hi\" \\ §");
    // Unescaped, "\c" would be invalid JSON, but "\f" would be read as a form feed without an
    // error. That is why the values are compared too, not only the parse.
    variants.FrontAssets = QStringLiteral("C:\\cards\\f.png");
    variants.FrontRanges = QStringLiteral("1");
    variants.BackRanges = QStringLiteral("2");
    const QJsonObject entry = Parsed(BuildVariantsJson(variants, kNoLabels)).value("1").toObject();
    EXPECT_EQ(entry.value("name").toString(), "Say \"hi\" \\ 1");
    EXPECT_EQ(entry.value("kind").toString(), "TI\"LE");
    EXPECT_EQ(entry.value("frontAsset").toString(), "C:\\cards\\f.png");

    TScreentopAnchors anchors;
    // The name ends in a backslash, which unescaped would swallow the closing quote of the JSON
    // string.
    anchors.NameTemplate = QStringLiteral("A\"§\\");
    const QJsonObject anchor = Parsed(BuildAnchorsJson(anchors, {"1,1,1,1"}, 6, 9)).value("1").toObject();
    EXPECT_EQ(anchor.value("name").toString(), "A\"1\\");
}

TEST(ScreentopJson, AnchorsArePlacedInTheirContainer)
{
    TScreentopAnchors anchors;
    // A frame at the centre of a 6 x 9 card.
    EXPECT_EQ(BuildAnchorsJson(anchors, {"2,3.5,2,2"}, 6, 9),
              "{\r\n"
              "  \"1\": {\r\n"
              "    \"kind\": \"POINT\",\r\n"
              "    \"name\": \"Anchor 1\",\r\n"
              "    \"x\": 0,\r\n"
              "    \"y\": 0,\r\n"
              "    \"capacity\": null,\r\n"
              "    \"autoRotate\": null,\r\n"
              "    \"setContainer\": null,\r\n"
              "    \"setTile\": null\r\n"
              "  }\r\n"
              "}");
    // A place is the distance of a frame's centre from the container's centre, in thousandths of
    // the container's side. For the centre (1, 1) that is (1 - 3) / 6 = -333 and (1 - 4.5) / 9 =
    // -389. OffsetX is added to the result, so -333 and 333 become -323 and 343 with an offset of
    // 10, while y stays.
    const struct {
        bool Relative;
        bool Ratio;
        QString OffsetX;
        std::vector<std::pair<int, int>> Expected;
    } cases[] = {
        // The card 6 x 9: centres (1, 1) and (5, 8).
        {false, false, "0", {{-333, -389}, {333, 389}}},
        // Ratio on a card taller than wide: x shrinks by 6 / 9.
        {false, true, "0", {{-222, -389}, {222, 389}}},
        // Relative: the box from (0, 0) to (6, 9) of the two frames.
        {true, false, "10", {{-323, -389}, {343, 389}}},
    };
    for (const auto& c : cases) {
        anchors.Relative = c.Relative;
        anchors.Ratio = c.Ratio;
        anchors.OffsetX = c.OffsetX;
        const QJsonObject map = Parsed(BuildAnchorsJson(anchors, {"0,0,2,2", "4,7,2,2"}, 6, 9));
        // A missing key would read as an empty object with x and y 0, so the count is settled
        // before the entries are read.
        ASSERT_EQ(map.size(), 2);
        for (int s = 0; s < 2; ++s) {
            const QJsonObject anchor = map.value(QString::number(s + 1)).toObject();
            EXPECT_EQ(anchor.value("x").toInt(), c.Expected[size_t(s)].first) << c.Relative << c.Ratio << s;
            EXPECT_EQ(anchor.value("y").toInt(), c.Expected[size_t(s)].second) << c.Relative << c.Ratio << s;
        }
    }
    // The first of equal texts stays in its place and the later one is dropped.
    EXPECT_EQ(DistinctRectangles({"1,1,2,2", "3,3,1,1", "1,1,2,2"}), (QStringList{"1,1,2,2", "3,3,1,1"}));
}

} // namespace
