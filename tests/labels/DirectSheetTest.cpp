// The direct data editor's rows: cards mapped to rows through the LINKMULTI
// counts, "Add card" and "Delete card", and text files written back with
// only the changed rows rewritten.
#include "labels/DirectSheet.h"
#include "labels/LabelTestSupport.h"

#include "deck/TValidationView.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray DirectFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DirectSheet, CardsMapToRowsThroughTheCounts)
{
    const struct {
        QList<int> counts;
        int card;
        int row;
    } cases[] = {
        {{2, 1, 3}, 1, 1}, {{2, 1, 3}, 2, 1}, {{2, 1, 3}, 3, 2}, {{2, 1, 3}, 4, 3},
        {{2, 1, 3}, 6, 3}, {{2, 1, 3}, 7, 4}, {{2, 1, 3}, 100, 4},
        // A row of no cards is passed over.
        {{1, 0, 2}, 2, 3},
        // No counts: no row.
        {{}, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectRowIndexOfCard(c.counts, c.card), c.row) << c.card;
}

// The acceptance deck: Name, Copies, Text with counts 2, 1, 3.
const QByteArray kCopiesCsv = "Name,Copies,Text\na,2,x\nb,1,y\nc,3,z\n";
const QByteArray kSevenRows = "Name,Text\nr1,t\nr2,t\nr3,t\nr4,t\nr5,\"t, five\"\nr6,t\nr7,t\n";

struct DirectCardCase {
    const char* name;
    QByteArray data;
    const char* multi;
    const char* action; // "add", "delete" (asks), "delete-yes" (asks, then removes)
    int card;
    QByteArray after;   // the file once saved
    int cardAfter;
};

TEST(DirectSheet, AddAndDeleteCard)
{
    const DirectCardCase cases[] = {
        {"add raises the count of card 2's row", kCopiesCsv, "copies", "add", 2,
         "Name,Copies,Text\na,3,x\nb,1,y\nc,3,z\n", 2},
        {"delete lowers a count above one", kCopiesCsv, "Copies", "delete", 5,
         "Name,Copies,Text\na,2,x\nb,1,y\nc,2,z\n", 5},
        {"delete on a count of one removes the row", kCopiesCsv, "Copies", "delete-yes", 3,
         "Name,Copies,Text\na,2,x\nc,3,z\n", 3},
        {"delete of the last cards' last copy moves back", "Name,Copies\na,2\nb,1\n", "Copies", "delete-yes", 3,
         "Name,Copies\na,2\n", 2},
        {"add copies row 5 after it, quotes kept", kSevenRows, "", "add", 5,
         "Name,Text\nr1,t\nr2,t\nr3,t\nr4,t\nr5,\"t, five\"\nr5,\"t, five\"\nr6,t\nr7,t\n", 5},
        {"delete removes the card's row", kSevenRows, "", "delete-yes", 2,
         "Name,Text\nr1,t\nr3,t\nr4,t\nr5,\"t, five\"\nr6,t\nr7,t\n", 2},
        {"deleting the last row moves back", kSevenRows, "", "delete-yes", 7,
         "Name,Text\nr1,t\nr2,t\nr3,t\nr4,t\nr5,\"t, five\"\nr6,t\n", 6},
        {"a card beyond the rows adds nothing", kSevenRows, "", "add", 9, kSevenRows, 9},
        {"a count that is no number is left alone", "Name,Copies\na,two\n", "Copies", "add", 1,
         "Name,Copies\na,two\n", 1},
    };
    for (const DirectCardCase& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.csv"));
        ASSERT_TRUE(WriteTestFile(path, c.data));
        TDirectData data;
        QString error;
        ASSERT_TRUE(data.Load(path, QString(), QLatin1String(c.multi), QLatin1Char(','), error)) << c.name;
        int card = c.card;
        const QString action = QLatin1String(c.action);
        if (action == QLatin1String("add")) {
            data.AddCard(card);
        } else {
            const TDirectData::TDeleteStep step = data.DeleteCard(card);
            if (action == QLatin1String("delete-yes")) {
                EXPECT_EQ(step, TDirectData::TDeleteStep::AskToRemoveRow) << c.name;
                card = data.RemoveCardRow(card);
            } else {
                EXPECT_EQ(step, TDirectData::TDeleteStep::CountLowered) << c.name;
            }
        }
        ASSERT_TRUE(data.Save(error)) << c.name << error.toStdString();
        EXPECT_EQ(DirectFileBytes(path), c.after) << c.name;
        EXPECT_EQ(card, c.cardAfter) << c.name;
    }
}

TEST(DirectSheet, EditsSkipTheCountColumnAndEmptyTitles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    ASSERT_TRUE(WriteTestFile(path, "Name,Copies,,Text\na,2,,x\nb,1\n"));
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(path, QString(), QStringLiteral("copies"), QLatin1Char(','), error));
    EXPECT_EQ(data.MultiField(), QStringLiteral("COPIES"));
    const QList<QPair<int, QString>> expected = {{0, QStringLiteral("Name")}, {3, QStringLiteral("Text")}};
    EXPECT_EQ(data.EditColumns(), expected);
    // Card 3 is row 2, which lacks the Text cell.
    EXPECT_EQ(data.RowOfCard(3), 2);
    EXPECT_EQ(data.Cell(2, 3), QString());
    EXPECT_EQ(data.RowOfCard(4), -1);

    // A LINKMULTI field the sheet lacks is dropped: one card per row.
    ASSERT_TRUE(data.Load(path, QString(), QStringLiteral("Count"), QLatin1Char(','), error));
    EXPECT_TRUE(data.MultiField().isEmpty());
    EXPECT_EQ(data.RowOfCard(2), 2);
}

TEST(DirectSheet, OnlyChangedRowsAreRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    // A BOM, CR LF, a quoted cell written with needless quotes, a disabled row.
    const QByteArray bytes = "\xEF\xBB\xBFName;Text\r\n\"a\";one\r\n;b;two\r\nc;three\r\n";
    ASSERT_TRUE(WriteTestFile(path, bytes));
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(path, QString(), QString(), QLatin1Char(';'), error));
    EXPECT_EQ(data.Cell(1, 0), QStringLiteral("a"));
    EXPECT_FALSE(data.SetCell(3, 1, QStringLiteral("three")));
    EXPECT_TRUE(data.SetCell(3, 1, QStringLiteral("x;\"y\"")));
    EXPECT_TRUE(data.SetCell(3, 3, QStringLiteral(" z")));
    ASSERT_TRUE(data.Save(error));
    EXPECT_EQ(DirectFileBytes(path),
              QByteArray("\xEF\xBB\xBFName;Text\r\n\"a\";one\r\n;b;two\r\nc;\"x;\"\"y\"\"\";;\" z\"\r\n"));
}

TEST(DirectSheet, UnreadableAndReadOnlyFilesAreRefused)
{
    QTemporaryDir dir;
    TDirectData data;
    QString error;
    EXPECT_FALSE(data.Load(dir.filePath(QStringLiteral("missing.csv")), QString(), QString(), QLatin1Char(','), error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.csv")));
    const QString xls = dir.filePath(QStringLiteral("old.xls"));
    ASSERT_TRUE(WriteTestFile(xls, "not really"));
    error.clear();
    EXPECT_FALSE(data.Load(xls, QString(), QString(), QLatin1Char(','), error));
    EXPECT_TRUE(error.contains(QStringLiteral("read only")));
}

// What the LINK pass hands the direct editor, and the versions it keeps.
class DirectLinkView : public TValidationView {
public:
    int ActiveVersion(const TDeck*) const override { return Active; }
    int Active = -1;
};

TEST(DirectSheet, TheLinkPassNamesTheFileSheetAndCountField)
{
    ScriptRun run;
    QTemporaryDir dir;
    run.Deck.EditScript().Folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("data.csv")), kCopiesCsv));
    auto view = std::make_unique<DirectLinkView>();
    DirectLinkView& seen = *view;
    run.Host.InstallWindow<TValidationView>(std::move(view));
    run.Validate(QStringLiteral("LINKMULTI = copies\nLINK = data.csv\nCARDSIZE=6,9\n"));
    EXPECT_EQ(seen.DirectFile(), dir.filePath(QStringLiteral("data.csv")));
    EXPECT_EQ(seen.DirectMultiField(), QStringLiteral("Copies"));
    run.Validate(QStringLiteral("LINK = gone.csv\nCARDSIZE=6,9\n"));
    EXPECT_TRUE(seen.DirectFile().isEmpty());
}

TEST(DirectSheet, LinkedDataIsKeptAsVersions)
{
    ScriptRun run;
    QTemporaryDir dir;
    run.Deck.EditScript().Folder = dir.path() + QLatin1Char('/');
    const QString csv = dir.filePath(QStringLiteral("data.csv"));
    auto view = std::make_unique<DirectLinkView>();
    DirectLinkView& seen = *view;
    run.Host.InstallWindow<TValidationView>(std::move(view));
    const QString script = QStringLiteral("LINK = data.csv\nCARDSIZE=6,9\n");
    ASSERT_TRUE(WriteTestFile(csv, "n,v\na,1\nb,2\n"));
    run.Validate(script);
    ASSERT_TRUE(WriteTestFile(csv, "n,v\na,1\nb,3\nc,4\n"));
    run.Validate(script);
    run.Validate(script); // the same data: no new version
    const std::vector<TScriptVersion>& versions = run.Deck.Script().Versions;
    ASSERT_EQ(versions.size(), size_t(2));
    EXPECT_EQ(versions[0].File, QStringLiteral("[n]=a|b\n[v]=1|2"));
    EXPECT_EQ(versions[1].File, QStringLiteral("[n]=a|b|c\n[v]=1|3|4"));
    EXPECT_EQ(run.Deck.Script().CardCount, 3);

    // The first version ticked: its labels stand in for the file's.
    seen.Active = 0;
    run.Validate(script);
    EXPECT_EQ(run.Label(QStringLiteral("[v]")), QStringLiteral("1|2"));
    EXPECT_EQ(run.Deck.Script().CardCount, 2);
    EXPECT_EQ(run.Deck.Script().Versions.size(), size_t(2));
}

} // namespace
