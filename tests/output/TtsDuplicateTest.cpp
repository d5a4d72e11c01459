// Duplicating an object of a Tabletop Simulator save file: the object found
// by the first name at its level, copies right after it with names
// renumbered, GUIDs of their own and random places; a script that holds the
// name and braces in its text does not mislead the search; a file with
// nothing to copy or that does not parse is left byte for byte.
#include "output/TtsExport.h"
#include "support/TestSupport.h"
#include "toolkit/TRandom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A board whose script names the token and holds braces, the token, and a
// deck with one card whose picture is card1.png.
const QByteArray kDuplicateSave = R"({
  "SaveName": "Test",
  "ObjectStates": [
    { "GUID": "aaa111", "Name": "Custom_Board", "Nickname": "Board",
      "LuaScript": "function onLoad() { print('token1.png }}') }",
      "Transform": { "posX": 0, "posY": 1, "posZ": 0 } },
    { "GUID": "bbb222", "Name": "Custom_Token", "Nickname": "Token token1",
      "Transform": { "posX": 4, "posY": 1, "posZ": 5 },
      "CustomImage": { "ImageURL": "file:///pics/token1.png", "ImageSecondaryURL": "" } },
    { "GUID": "ccc333", "Name": "Deck", "Nickname": "Cards",
      "ContainedObjects": [
        { "GUID": "ddd444", "Name": "CardCustom", "Nickname": "card1", "CardID": 100,
          "Transform": { "posX": 1, "posY": 1, "posZ": 1 },
          "CustomDeck": { "1": { "FaceURL": "file:///pics/card1.png", "BackURL": "file:///pics/back.png" } } }
      ] }
  ]
})";

// GoogleTest builds a new fixture for each test, so the folder, the request's defaults and the
// generator start afresh and no test sees a file that another one changed.
class TtsDuplicate : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a save that was
    // not written.
    void SetUp() override
    {
        request.SaveFile = dir.filePath(QStringLiteral("game.json"));
        ASSERT_TRUE(WriteTestFile(request.SaveFile, kDuplicateSave));
    }
    // Reads the file from disk on each call, so it shows what the last duplication wrote. A file
    // that does not parse gives an empty array, which is why the tests check the size before they
    // look at single objects.
    QJsonArray States() const
    {
        return QJsonDocument::fromJson(ReadTestFile(request.SaveFile)).object().value("ObjectStates").toArray();
    }
    // Walks arrays and objects to any depth and appends each GUID it meets. Equal ones are kept,
    // since the caller finds duplicates by comparing the list with a set.
    static void CollectGuids(const QJsonValue& value, QStringList& guids)
    {
        // An array goes on to the object check below after its items are done and returns there,
        // as plain values do.
        if (value.isArray())
            for (const QJsonValue& item : value.toArray())
                CollectGuids(item, guids);
        if (!value.isObject())
            return;
        // Kept in a local because toObject returns a new object each time, and begin and end must
        // belong to the same one.
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            if (member.key() == "GUID")
                guids << member.value().toString();
            else
                CollectGuids(member.value(), guids);
    }

    QTemporaryDir dir;
    TTtsDuplicate request;
    // A fixed start for the random places. The tests check the range of a place, not its exact
    // value.
    TRandom random{3};
};

// Numbers 2 to 4 are made from number 1, so three copies join the three objects: the board at 0,
// tokens at 1 to 4, the deck at 5.
TEST_F(TtsDuplicate, TokensAreCopiedAfterTheSourceWithNamesRenumbered)
{
    // Two names, split by the bar: the nickname "Token token1" lacks the ending .png, so it needs
    // the second one to be renumbered.
    request.Names = QStringLiteral("token1.png|token1");
    request.CurrentNumber = 1;
    request.MaxNumber = 4;
    EXPECT_EQ(DuplicateTtsObject(request, random), 3);
    const QJsonArray states = States();
    ASSERT_EQ(states.size(), 6);
    EXPECT_EQ(states[0].toObject().value("Nickname").toString(), "Board");
    EXPECT_EQ(states[0].toObject().value("LuaScript").toString(), "function onLoad() { print('token1.png }}') }");
    EXPECT_EQ(states[5].toObject().value("Nickname").toString(), "Cards");
    // The source stands at index 1 and has number 1, so index and number agree: the object at 3
    // must be token3 with token3.png.
    for (int m = 1; m <= 4; ++m) {
        const QJsonObject token = states[m].toObject();
        EXPECT_EQ(token.value("Nickname").toString(), QStringLiteral("Token token%1").arg(m)) << m;
        EXPECT_EQ(token.value("CustomImage").toObject().value("ImageURL").toString(),
                  QStringLiteral("file:///pics/token%1.png").arg(m)) << m;
        const QJsonObject transform = token.value("Transform").toObject();
        // The source keeps its own GUID and place; only the copies get new ones.
        if (m == 1) {
            EXPECT_EQ(token.value("GUID").toString(), "bbb222");
            EXPECT_EQ(transform.value("posX").toDouble(), 4);
            continue;
        }
        // Height stays at the source's 1. Only posX and posZ are drawn, from -15 up to but not
        // including 15.
        EXPECT_EQ(transform.value("posY").toDouble(), 1);
        for (const char* axis : {"posX", "posZ"}) {
            const double place = transform.value(QLatin1String(axis)).toDouble();
            EXPECT_GE(place, -15) << axis;
            EXPECT_LT(place, 15) << axis;
        }
    }
    // Every object of the file has a GUID of its own, six characters long.
    QStringList guids;
    CollectGuids(States(), guids);
    // One board, four tokens, one deck and the card inside it: 1 + 4 + 1 + 1 = 7. The card counts
    // because the walk enters ContainedObjects.
    EXPECT_EQ(guids.size(), 7);
    // A set drops equal entries, so the sizes match only if no two GUIDs are alike.
    EXPECT_EQ(QSet<QString>(guids.begin(), guids.end()).size(), guids.size());
    for (const QString& guid : guids)
        EXPECT_EQ(guid.size(), 6) << guid.toStdString();
}

// The picture address lies in the object "1", that one in CustomDeck, and that one in the card, so
// the card is three objects out. A token is only two out, through CustomImage, hence the Kind set
// here.
TEST_F(TtsDuplicate, ACardIsTheThirdObjectAroundItsPicture)
{
    request.Names = QStringLiteral("card1");
    request.Kind = TTtsObjectKind::Card;
    request.CurrentNumber = 1;
    request.MaxNumber = 3;
    request.RandomPositions = false;
    EXPECT_EQ(DuplicateTtsObject(request, random), 2);
    // The deck is the third object of the save, and the copies must appear among its cards.
    const QJsonArray cards = States()[2].toObject().value("ContainedObjects").toArray();
    ASSERT_EQ(cards.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject card = cards[i].toObject();
        EXPECT_EQ(card.value("Nickname").toString(), QStringLiteral("card%1").arg(i + 1));
        EXPECT_EQ(card.value("CustomDeck").toObject().value("1").toObject().value("FaceURL").toString(),
                  QStringLiteral("file:///pics/card%1.png").arg(i + 1));
        // Without random places the copies lie where the source lies.
        EXPECT_EQ(card.value("Transform").toObject().value("posX").toDouble(), 1);
    }
    // The outer list still has three objects, so the copies went into the deck and not beside it.
    EXPECT_EQ(States().size(), 3);
}

// A request that leaves nothing to do gives 0 without an error: maximum equal to or below the
// current number, no name, or a name not found. A broken file and too many copies give 0 with a
// message. The last row asks for kMaxTtsCopies + 1 copies, counted from 0, one over the limit.
TEST_F(TtsDuplicate, NothingToCopyLeavesTheFileAsItWas)
{
    const struct {
        const char* Names;
        int Current;
        int Max;
        // Written before the call and expected back unchanged after it.
        QByteArray Save;
        int Result;
        QString Error;
    } cases[] = {
        {"token1.png", 1, 1, kDuplicateSave, 0, ""},
        {"token1.png", 4, 2, kDuplicateSave, 0, ""},
        {"", 1, 4, kDuplicateSave, 0, ""},
        {"nowhere.png", 1, 4, kDuplicateSave, 0, ""},
        // The board's script is no object at the token's level.
        {"print(", 1, 4, kDuplicateSave, 0, ""},
        {"token1.png", 1, 4, "{ \"ObjectStates\": [ { \"x\": \"token1.png\" } ", 0, "Error in parsing TTS file."},
        {"token1.png", 0, kMaxTtsCopies + 1, kDuplicateSave, 0, QStringLiteral("At most %1 copies are made at once").arg(kMaxTtsCopies)},
    };
    for (const auto& c : cases) {
        // Written anew for each row, because the rows do not share one save: the broken one brings
        // its own text.
        ASSERT_TRUE(WriteTestFile(request.SaveFile, c.Save));
        request.Names = QLatin1String(c.Names);
        request.CurrentNumber = c.Current;
        request.MaxNumber = c.Max;
        // Declared inside the loop so that a message from one row cannot pass for the next one's.
        QString error;
        EXPECT_EQ(DuplicateTtsObject(request, random, &error), c.Result) << c.Names;
        EXPECT_EQ(error, c.Error) << c.Names;
        EXPECT_EQ(ReadTestFile(request.SaveFile), c.Save) << c.Names;
    }
    // CurrentNumber is still 0 from the last row, so three copies are asked for, within the limit,
    // and only the absent file can stop the call.
    request.SaveFile = dir.filePath(QStringLiteral("missing.json"));
    request.Names = QStringLiteral("token1.png");
    request.MaxNumber = 3;
    QString error;
    EXPECT_EQ(DuplicateTtsObject(request, random, &error), 0);
    EXPECT_EQ(error, "TTS file not found");
}

} // namespace
