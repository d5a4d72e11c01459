// Screentop as a member of the exports family: the variants map named from
// a label of the deck, the anchors of its frames, a pattern that names no
// frame, the sheets read from the script's own DECK entries, and the
// options' defaults and last values.
#include "engine/BuildSupport.h"
#include "output/ScreentopExport.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the Screentop export on one small validated deck of three cards with a label, two frames
// and a DECK entry. TScreentopExport turns a set of options into JSON text or a failure, and the
// first test switches the same options from the variants map to the anchors map. The other tests
// check where options come from: ReadVariantsFromScript fills them from the script,
// ReadScreentopOptions from an ini file. In both, a value with no source keeps what it had.
class ScreentopExport : public BuildRun {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Validate(QStringLiteral("CARDS=3\nCARDSIZE=6,9\n[suit]=heart|spade|club\n<box>=1,1,2,2\n"
                                            "<box2>=4,7,2,2\nDECK=2-3,Heroes,#FF0000,1,N,1\n")));
    }
};

TEST_F(ScreentopExport, VariantsAndAnchorsOfTheDeck)
{
    TScreentopOptions options;
    options.Variants.NameTemplate = QStringLiteral("[suit]");
    options.Variants.FrontRanges = QStringLiteral("1-3");
    options.Variants.BackRanges = QStringLiteral("1");
    const TExportResult variants = TScreentopExport(options).Run({deck, log});
    EXPECT_FALSE(variants.Failed());
    const QJsonObject map = QJsonDocument::fromJson(variants.Text.toUtf8()).object();
    // The keys are card numbers counted from 1, so "2" takes the second value of the label, spade.
    ASSERT_EQ(map.size(), 3);
    EXPECT_EQ(map.value("2").toObject().value("name").toString(), "spade");

    options.Map = TScreentopOptions::TMap::Anchors;
    // A pattern that matches no frame is a failure with no text, so it cannot pass for an empty
    // map.
    options.Frames = QStringLiteral("nothing*");
    const TExportResult none = TScreentopExport(options).Run({deck, log});
    EXPECT_EQ(none.Failure, "Frames not found <nothing*>");
    EXPECT_TRUE(none.Text.isEmpty());
    // The star also matches nothing at all, so box and box2 are both found.
    options.Frames = QStringLiteral("box*");
    const TExportResult anchors = TScreentopExport(options).Run({deck, log});
    EXPECT_EQ(anchors.Added, 2);
    EXPECT_EQ(QJsonDocument::fromJson(anchors.Text.toUtf8()).object().size(), 2);
}

TEST_F(ScreentopExport, SheetsFromTheScriptsOwnDecks)
{
    TScreentopVariants variants;
    // Set beforehand to show that the reading overwrites only what the script supplies.
    variants.BackOffsets = QStringLiteral("5");
    ReadVariantsFromScript(variants, deck.Script());
    EXPECT_EQ(variants.FrontAssets, "Heroes");
    EXPECT_EQ(variants.FrontRanges, "2-3");
    EXPECT_EQ(variants.BackRanges, "1");
    EXPECT_EQ(variants.FrontOffsets, "-1");
    EXPECT_EQ(variants.BackOffsets, "5") << "no sheet named after the deck: the offset stays";
}

TEST_F(ScreentopExport, OptionsKeepTheirDefaultsAndTheLastValues)
{
    const QString ini = folder.filePath(QStringLiteral("deck_screentop.ini"));
    // Read before this test writes the file, so these are the built-in values.
    const TScreentopOptions defaults = ReadScreentopOptions(ini);
    EXPECT_EQ(defaults.Variants.Kind, "TILE");
    EXPECT_EQ(defaults.Anchors.ContainerWidth, "1000");
    EXPECT_FALSE(defaults.Anchors.Relative);
    // The endings _var and _anc keep the two maps apart: kind_var changes the kind of the
    // variants, while that of the anchors stays POINT.
    ASSERT_TRUE(WriteTestFile(ini, "[main]\nkind_var=CARD\nframes_anc=box*\nrelative_anc=1\n"));
    const TScreentopOptions last = ReadScreentopOptions(ini);
    EXPECT_EQ(last.Variants.Kind, "CARD");
    EXPECT_EQ(last.Frames, "box*");
    EXPECT_TRUE(last.Anchors.Relative);
    EXPECT_EQ(last.Anchors.Kind, "POINT");
}

} // namespace
