// The Tabletop Simulator export: deck objects put into a save file, their
// positions, deal orders, backs, names, the backup files, and every report
// of a failure with the save file left as it was.
#include "engine/BuildSupport.h"
#include "output/TtsExport.h"
#include "support/ScriptKey.h"
#include "support/TestSupport.h"
#include "toolkit/TRandom.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

// Six cards of 6.3 x 8.8 cm at 20 DPI.
const QString kTtsDeck = QStringLiteral("CARDS=6\nCARDSIZE=6.3,8.8\nDPI=20\n");

// The dash, umlaut and quotation marks lie outside ASCII, so a wrong text encoding on reading or
// writing would show. Board is a tile, not a deck, which the replacement test relies on.
const QByteArray kSave = R"({
    "SaveName": "Tavern — Gäste",
    "ObjectStates": [
        { "Name": "Custom_Tile", "Nickname": "Board", "Description": "Plateau « fin »" }
    ]
})";

// Adds a save file and export options to a built deck. A test changes options or the save, calls
// Export, then reads the file back through States and State.
class TtsExport : public BuildRun {
protected:
    void SetUp() override
    {
        Build(kTtsDeck);
        // Seeded after the build, so the deals start from the seed whatever the build has drawn.
        deck.Run.Random.Seed(7);
        options.SaveFile = folder.filePath(QStringLiteral("game.json"));
        // The card images land here; Address builds its paths from the same folder.
        options.ImageFolder = folder.filePath(QStringLiteral("cards"));
        ASSERT_TRUE(WriteTestFile(options.SaveFile, kSave));
    }

    // A plain entry: face down unless a test says otherwise, height 1, and card 6, the last of the
    // deck, as back. Shuffling is off so that the order of the cards can be foretold.
    static TTableDeckEntry Entry(const QString& range, const QString& name, int back = 6)
    {
        TTableDeckEntry entry;
        entry.Range = range;
        entry.Name = name;
        entry.Height = QStringLiteral("1");
        entry.BackCard = back;
        entry.Shuffled = false;
        return entry;
    }

    // The entries as a validation leaves them in the deck's script, which
    // the export reads.
    TExportResult Export(const std::vector<TTableDeckEntry>& entries)
    {
        // Replaces the whole list, so a second Export in a test puts out only its own entries and
        // not those of the first.
        deck.EditScript(TestKey()).Table.Decks = entries;
        // A new export for each call, so changes a test makes to options between two calls take
        // effect.
        return TTtsExport(options).Run({deck, log});
    }

    // Parses the file again on each call. Text that is no JSON object gives an empty array.
    QJsonArray States() const
    {
        return QJsonDocument::fromJson(ReadTestFile(options.SaveFile)).object().value("ObjectStates").toArray();
    }
    // Finds the first object with this nickname at the outer level; cards inside decks are not
    // searched.
    QJsonObject State(const QString& nickname) const
    {
        for (const QJsonValue& value : States())
            if (value.toObject().value("Nickname").toString() == nickname)
                return value.toObject();
        // An empty object stands for "not there", and a test of a failed deck checks for it.
        return {};
    }
    // The path follows the two slashes as it is, so one that starts with a slash gives three in a
    // row. Only for PNG cards; the JPEG test builds its address itself.
    QString Address(int card) const
    {
        return QStringLiteral("file://") + folder.filePath(QStringLiteral("cards/card%1.png").arg(card));
    }
    // The card IDs in the order in which the deck lists them, which is the order of the deal.
    static QList<int> Ids(const QJsonObject& deckObject)
    {
        QList<int> ids;
        for (const QJsonValue& id : deckObject.value("DeckIDs").toArray())
            ids << id.toInt();
        return ids;
    }

    // Read at each Export, so a test may change it between two exports.
    TTtsExportOptions options;
};

// One deck of cards 1 to 3, checked from the file down to each card's own entry.
TEST_F(TtsExport, DecksArePutIntoTheSaveFileWithTheirCardsWritten)
{
    const TExportResult result = Export({Entry("1-3", "Heroes")});
    EXPECT_EQ(result.Report(), "Added deck Heroes in TTS file.");
    EXPECT_FALSE(result.Failed());
    // All six images must exist, although the deck needs only cards 1, 2 and 3 and the back 6: the
    // whole deck is written, not just the cards in use.
    for (int card = 1; card <= 6; ++card)
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("cards/card%1.png").arg(card)))) << card;

    const QJsonArray states = States();
    // The board stays first and the new deck is appended after it.
    ASSERT_EQ(states.size(), 2);
    // What the export does not touch keeps its texts.
    EXPECT_EQ(states[0].toObject().value("Description").toString(), QStringLiteral("Plateau « fin »"));
    EXPECT_EQ(QJsonDocument::fromJson(ReadTestFile(options.SaveFile)).object().value("SaveName").toString(),
              QStringLiteral("Tavern — Gäste"));

    const QJsonObject heroes = states[1].toObject();
    EXPECT_EQ(heroes.value("Name").toString(), "Deck");
    // GUIDs count from 100001: the deck takes the first and its cards go on with 100002 to 100004.
    EXPECT_EQ(heroes.value("GUID").toString(), "100001");
    EXPECT_FALSE(heroes.value("Hands").toBool());
    // A card's ID is its key in CustomDeck times 100, so keys 1, 2 and 3 give 100, 200 and 300.
    EXPECT_EQ(Ids(heroes), (QList<int>{100, 200, 300}));
    const QJsonObject custom = heroes.value("CustomDeck").toObject();
    ASSERT_EQ(custom.size(), 3);
    EXPECT_EQ(custom.value("2").toObject().value("FaceURL").toString(), Address(2));
    EXPECT_EQ(custom.value("2").toObject().value("BackURL").toString(), Address(6));
    // One image holds one card, so each card needs an entry of its own in CustomDeck.
    EXPECT_EQ(custom.value("2").toObject().value("NumWidth").toInt(), 1);
    EXPECT_TRUE(custom.value("2").toObject().value("BackIsHidden").toBool());
    const QJsonArray cards = heroes.value("ContainedObjects").toArray();
    ASSERT_EQ(cards.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject card = cards[i].toObject();
        EXPECT_EQ(card.value("GUID").toString(), QString::number(100002 + i));
        EXPECT_EQ(card.value("Name").toString(), "CardCustom");
        EXPECT_EQ(card.value("CardID").toInt(), 100 * (i + 1));
        EXPECT_TRUE(card.value("Hands").toBool());
        const QJsonObject own = card.value("CustomDeck").toObject();
        // A card carries only its own entry, under the same key as in the deck; its ID of 100
        // times that key must lead to it.
        ASSERT_EQ(own.keys(), QStringList{QString::number(i + 1)});
        EXPECT_EQ(own.value(QString::number(i + 1)).toObject().value("FaceURL").toString(), Address(i + 1));
    }
    const QJsonObject transform = heroes.value("Transform").toObject();
    EXPECT_EQ(transform.value("posY").toInt(), 1);
    EXPECT_EQ(transform.value("rotY").toInt(), 180);
    // Half a turn about z means face down; a deck that lies face up has 0 here.
    EXPECT_EQ(transform.value("rotZ").toInt(), 180);
    EXPECT_DOUBLE_EQ(transform.value("scaleX").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(heroes.value("ColorDiffuse").toObject().value("g").toDouble(), 0.713235259);
}

// Decks stand 2 apart times the position scale, centred on 0. Two decks at scale 1.5 are 3 apart,
// at -1.5 and 1.5. Five decks in a grid take three columns; the short second row fills from the
// left, so its decks stand at -2 and 0.
TEST_F(TtsExport, LineAndGridPositions)
{
    // Height over width of the card, about 1.397. Grid rows are twice this apart, so two rows lie
    // at minus and plus the aspect.
    const double aspect = 8.8 / 6.3;
    const struct {
        int Decks;
        TTtsPositions Positions;
        QString PositionScale;
        std::vector<std::pair<double, double>> Expected; // posX, posZ of each deck
    } cases[] = {
        {3, TTtsPositions::Line, "1", {{-2, 0}, {0, 0}, {2, 0}}},
        {2, TTtsPositions::Line, "1.5", {{-1.5, 0}, {1.5, 0}}},
        {5, TTtsPositions::Grid, "1",
         {{-2, -aspect}, {0, -aspect}, {2, -aspect}, {-2, aspect}, {0, aspect}}},
    };
    for (const auto& c : cases) {
        // Starts again from the plain save, since decks named D0, D1 and so on would otherwise
        // still be there from the row before.
        ASSERT_TRUE(WriteTestFile(options.SaveFile, kSave));
        options.Positions = c.Positions;
        options.PositionScale = c.PositionScale;
        std::vector<TTableDeckEntry> entries;
        // Each deck has one card and its own name, by which State finds it again below.
        for (int i = 0; i < c.Decks; ++i)
            entries.push_back(Entry(QString::number(i + 1), QStringLiteral("D%1").arg(i)));
        EXPECT_EQ(Export(entries).Added, c.Decks);
        for (int i = 0; i < c.Decks; ++i) {
            const QJsonObject transform = State(QStringLiteral("D%1").arg(i)).value("Transform").toObject();
            // Compared with a tolerance because the places come from floating-point arithmetic.
            EXPECT_NEAR(transform.value("posX").toDouble(), c.Expected[size_t(i)].first, 1e-9) << c.Decks << " " << i;
            EXPECT_NEAR(transform.value("posZ").toDouble(), c.Expected[size_t(i)].second, 1e-9) << c.Decks << " " << i;
        }
    }
}

// A deck's own X and Y become posX and posZ, in place of the line or grid. Its size is the scale
// times its height: 1.5 x 2 = 3.
TEST_F(TtsExport, GivenPositionsAndTheScaleTimesTheDecksHeight)
{
    TTableDeckEntry entry = Entry("1-2", "Placed");
    // Positions are texts that are worked out: "3+4" must give 7, and "-5%" must give -5.
    entry.X = QStringLiteral("3+4");
    entry.Y = QStringLiteral("-5%");
    entry.Height = QStringLiteral("2");
    options.Scale = QStringLiteral("1.5");
    // "." is the decimal point whatever the locale.
    const QLocale before;
    // German writes a decimal comma, so reading "1.5" by the default locale would not give 1.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Export({entry});
    // The default locale holds for the whole process, so it is put back at once, before the
    // checks, to keep it from other tests.
    QLocale::setDefault(before);
    const QJsonObject transform = State("Placed").value("Transform").toObject();
    EXPECT_DOUBLE_EQ(transform.value("posX").toDouble(), 7);
    EXPECT_DOUBLE_EQ(transform.value("posZ").toDouble(), -5);
    EXPECT_DOUBLE_EQ(transform.value("scaleZ").toDouble(), 3);

    ASSERT_TRUE(WriteTestFile(options.SaveFile, kSave));
    // A scale that is no number counts as 1, so a deck of height 1 gets size 1 and the export goes
    // on.
    options.Scale = QStringLiteral("big");
    Export({Entry("1", "Plain")});
    EXPECT_DOUBLE_EQ(State("Plain").value("Transform").toObject().value("scaleY").toDouble(), 1);
}

// Cards 1 to 3 are listed as 300, 200, 100 when the deck lies face up and as 100, 200, 300 when it
// lies face down.
TEST_F(TtsExport, DealOrderFollowsFaceUpAndShuffle)
{
    TTableDeckEntry up = Entry("1-3", "Up");
    up.FaceUp = true;
    TTableDeckEntry down = Entry("1-3", "Down");
    TTableDeckEntry shuffled = Entry("1-6", "Shuffled");
    shuffled.Shuffled = true;
    Export({up, down, shuffled});
    EXPECT_EQ(Ids(State("Up")), (QList<int>{300, 200, 100}));
    EXPECT_EQ(State("Up").value("Transform").toObject().value("rotZ").toInt(), 0);
    EXPECT_EQ(Ids(State("Down")), (QList<int>{100, 200, 300}));
    EXPECT_EQ(State("Down").value("Transform").toObject().value("rotZ").toInt(), 180);
    // A shuffle deals every card once, and the cards follow the deal.
    QList<int> dealt = Ids(State("Shuffled"));
    // ContainedObjects must stand in the same order as DeckIDs, also after a shuffle.
    const QJsonArray cards = State("Shuffled").value("ContainedObjects").toArray();
    for (int i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i].toObject().value("CardID").toInt(), dealt[i]);
    // Sorted only after the comparison above, which needs the order of the deal. Once sorted, a
    // card missing or dealt twice would show.
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (QList<int>{100, 200, 300, 400, 500, 600}));
    // The deck's generator decides: the same seed deals the same order.
    const QList<int> first = Ids(State("Shuffled"));
    ASSERT_TRUE(WriteTestFile(options.SaveFile, kSave));
    // The same seed as in SetUp, with the same entries in the same order, so that the second deal
    // draws from the generator just as the first did.
    deck.Run.Random.Seed(7);
    Export({up, down, shuffled});
    EXPECT_EQ(Ids(State("Shuffled")), first);
}

// Backs go by the place in the deck, names by the number of the card. The first front is card 2,
// yet it gets the first back, card 1, and the second name.
TEST_F(TtsExport, BacksAlternateAndNamesRepeatByCardNumber)
{
    // With -1 as its back card the entry takes its backs from BackRange instead.
    TTableDeckEntry entry = Entry("2-6", "Mixed", -1);
    entry.BackRange = QStringLiteral("1,6");
    // Two names split by the bar; the #LINE#BREAK# mark inside the second becomes a carriage
    // return and a line feed.
    entry.Names = QStringLiteral("Ace|Two#LINE#BREAK#Line");
    // A single item repeats for all five cards.
    entry.Descriptions = QStringLiteral("Only");
    Export({entry});
    const QJsonObject custom = State("Mixed").value("CustomDeck").toObject();
    // Place k takes item (k - 1) mod 2 of "1,6": places 1, 3 and 5 get card 1, places 2 and 4 get
    // card 6.
    const int expectedBacks[] = {1, 6, 1, 6, 1};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(custom.value(QString::number(k)).toObject().value("BackURL").toString(), Address(expectedBacks[k - 1])) << k;
    const QJsonArray cards = State("Mixed").value("ContainedObjects").toArray();
    ASSERT_EQ(cards.size(), 5);
    // Fronts 2..6: the names item of (card - 1) mod 2.
    const QStringList names{"Two\r\nLine", "Ace", "Two\r\nLine", "Ace", "Two\r\nLine"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cards[i].toObject().value("Nickname").toString(), names[i]) << i;
        EXPECT_EQ(cards[i].toObject().value("Description").toString(), "Only");
    }
}

// The nickname alone decides: the save's Board is a tile, and a deck of that name still takes its
// place at index 0 instead of being added.
TEST_F(TtsExport, ADeckOfTheSameNameIsReplacedInPlace)
{
    Export({Entry("1-2", "Board")});
    const QJsonArray states = States();
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states[0].toObject().value("Name").toString(), "Deck");
    EXPECT_EQ(states[0].toObject().value("Nickname").toString(), "Board");
}

// The file holds 100001, so the first deck takes 100002 and its cards 100003 and 100004; the
// second deck goes on with 100005 to 100007.
TEST_F(TtsExport, GuidsAreUniqueAcrossTheDecksOfAnExportAndTheFile)
{
    // An object of the file already holds the first GUID the export counts.
    ASSERT_TRUE(WriteTestFile(options.SaveFile, R"({"ObjectStates": [ { "GUID": "100001", "Nickname": "Old" } ]})"));
    Export({Entry("1-2", "First"), Entry("3-4", "Second")});
    QStringList guids;
    // Takes each object's GUID and then those of its cards, so the list keeps the order of the
    // file and shows the count as well as the uniqueness.
    for (const QJsonValue& state : States()) {
        guids << state.toObject().value("GUID").toString();
        for (const QJsonValue& card : state.toObject().value("ContainedObjects").toArray())
            guids << card.toObject().value("GUID").toString();
    }
    // The first deck counts from the next free one, the second goes on.
    EXPECT_EQ(guids, (QStringList{"100001", "100002", "100003", "100004", "100005", "100006", "100007"}));
}

TEST_F(TtsExport, EachExportKeepsABackupOfItsOwn)
{
    const QString stem = folder.filePath(QStringLiteral("game"));
    // Asked before any backup exists, so it is the plain name, with .bak in place of .json.
    EXPECT_EQ(TtsBackupName(options.SaveFile), stem + ".bak");
    // Three exports in a row: the first backup takes the plain name and later ones add _1 and _2,
    // so an earlier backup is not overwritten.
    for (const char* expected : {".bak", "_1.bak", "_2.bak"}) {
        // Read before the export, which changes the file; the backup must hold exactly these
        // bytes.
        const QByteArray before = ReadTestFile(options.SaveFile);
        Export({Entry("1", "One")});
        EXPECT_EQ(ReadTestFile(stem + QLatin1String(expected)), before) << expected;
    }
}

// The reports fall in two groups. Without entries or a usable save the export stops with one
// message. Otherwise the line names what is missing, front, back or both, and then says that no
// fronts are left: "x" is no card, and a back of 0 is none either.
TEST_F(TtsExport, FailuresAreReportedAndLeaveTheSaveFile)
{
    const struct {
        QByteArray Save; // empty: no save file
        std::vector<TTableDeckEntry> Entries;
        QString Report;
    } cases[] = {
        {kSave, {}, "No active DECK lines."},
        {QByteArray(), {Entry("1", "A")}, "TTS file not found."},
        {"{ not json", {Entry("1", "A")}, "Error in parsing TTS file."},
        {R"({"SaveName": "x"})", {Entry("1", "A")}, "Array \"ObjectStates\" not found in TTS file."},
        // Valid JSON, but an array: it holds no "ObjectStates".
        {"[]", {Entry("1", "A")}, "Array \"ObjectStates\" not found in TTS file."},
        {"[{\"ObjectStates\": []}]", {Entry("1", "A")}, "Array \"ObjectStates\" not found in TTS file."},
        {kSave, {Entry("x", "A")}, "Missing front, List of fronts is empty"},
        {kSave, {Entry("1-2", "A", 0)}, "Missing back, List of fronts is empty"},
        // A deck with no back at all misses its backs too.
        {kSave, {Entry("1-2", "A", -1)}, "Missing back, List of fronts is empty"},
        {kSave, {Entry("0", "A", 0)}, "Missing front and back, List of fronts is empty"},
    };
    for (const auto& c : cases) {
        // The file is removed first, so a row with an empty Save really runs without one.
        QFile::remove(options.SaveFile);
        if (!c.Save.isEmpty()) {
            ASSERT_TRUE(WriteTestFile(options.SaveFile, c.Save));
        }
        const TExportResult result = Export(c.Entries);
        EXPECT_EQ(result.Report(), c.Report);
        EXPECT_TRUE(result.Failed()) << c.Report.toStdString();
        EXPECT_EQ(result.Added, 0);
        // Where there was no save file, the comparison is with empty text, so the export must not
        // have put anything there.
        EXPECT_EQ(ReadTestFile(options.SaveFile), c.Save) << c.Report.toStdString();
    }
}

// Each deck gives one line, in the order of the entries, and the export goes on after a deck that
// fails. Good loses only its "x" and is added with cards 1 and 2; Bad has no front at all and is
// left out.
TEST_F(TtsExport, AFailedDeckLeavesTheOthersExported)
{
    const TExportResult result = Export({Entry("1-2,x", "Good"), Entry("0", "Bad"), Entry("3", "Also")});
    EXPECT_EQ(result.Report(), "Missing front, Added deck Good in TTS file.\r\n"
                             "Missing front, List of fronts is empty\r\n"
                             "Added deck Also in TTS file.");
    // Two decks were added, yet the result counts as failed, because a missing front is a failure
    // even when its deck gets into the file.
    EXPECT_EQ(result.Added, 2);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(Ids(State("Good")), (QList<int>{100, 200}));
    EXPECT_TRUE(State("Bad").isEmpty());
    // As every export, its lines went to the log in order.
    EXPECT_EQ(log.History().mid(log.History().size() - 3), result.Lines);
}

TEST_F(TtsExport, SettingsComeFromTheScriptsTabletopFile)
{
    // The settings lie beside the script, under its name without the extension plus _tabletop.ini.
    // Without a script name, mod_TTS.ini is used.
    EXPECT_EQ(TabletopIniFile(folder.filePath("deck.qlr")), folder.filePath("deck_tabletop.ini"));
    EXPECT_EQ(QFileInfo(TabletopIniFile(QString())).fileName(), "mod_TTS.ini");
    const QString ini = folder.filePath("deck_tabletop.ini");
    TTtsExportOptions read;
    // The file is not written yet, so this read leaves the defaults: both scales 1, PNG images and
    // decks in a line.
    ReadTtsExportSettings(ini, read);
    EXPECT_EQ(read.Scale, "1");
    EXPECT_EQ(read.PositionScale, "1");
    EXPECT_EQ(read.Format, TTtsImageFormat::Png);
    EXPECT_EQ(read.Positions, TTtsPositions::Line);
    // Format and position are stored as numbers, where 1 stands for JPG and for the grid. The
    // scales stay texts, as the export takes them.
    ASSERT_TRUE(WriteTestFile(ini, "[main]\nscale=2.5\npscale=3\nexpformat=1\nexpposition=1\n"));
    ReadTtsExportSettings(ini, read);
    EXPECT_EQ(read.Scale, "2.5");
    EXPECT_EQ(read.PositionScale, "3");
    EXPECT_EQ(read.Format, TTtsImageFormat::Jpg);
    EXPECT_EQ(read.Positions, TTtsPositions::Grid);
}

// The extension .jpg must be the same in the file on disk and in the deck's address, or the
// address would lead to no image.
TEST_F(TtsExport, JpegCardsAreNamedAsTheyAreWritten)
{
    options.Format = TTtsImageFormat::JpgAlt;
    Export({Entry("1", "Jpeg")});
    const QString file = folder.filePath("cards/card1.jpg");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(State("Jpeg").value("CustomDeck").toObject().value("1").toObject().value("FaceURL").toString(),
              "file://" + file);
}

} // namespace
