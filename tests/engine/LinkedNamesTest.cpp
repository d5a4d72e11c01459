// Which parts of a script's names come from linked data, found by the
// validation before the labels are replaced: a label of a LINK, or a label
// whose value names one, makes its part of a name data; a label the script
// writes with a literal value does not.
#include "engine/BuildSupport.h"
#include "engine/validation/LinkedNameScan.h"

#include "support/TestSupport.h"
#include "support/ScriptKey.h"

namespace {

class LinkedNames : public BuildRun {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("data.csv")), "name\nOrc\nElf\n"));
    }
};

TEST_F(LinkedNames, TheLinkedPartOfEachNameAndTheFolderItsLiteralStartLeadsTo)
{
    // Lines 1-3 are fixed; line 4 defines a label, line 5 names the file.
    const QString head = QStringLiteral("CARDS=2\nCARDSIZE=1,1\nLINK=data.csv\n");
    const struct {
        const char* Case;
        const char* Define;
        const char* Line;
        int Param;          // of line 5
        const char* Folder; // nullptr: written literally
    } cases[] = {
        {"no label", "[dir]=x", "SAVE=1-2,\"out/card.png\"", 2, nullptr},
        {"a literal label", "[dir]=/elsewhere", "SAVE=1-2,\"[dir]/card.png\"", 2, nullptr},
        {"a linked label", "[dir]=x", "SAVE=1-2,\"out/[name].png\"", 2, "out/"},
        // A label's text is known only later: the literal start ends before it.
        {"after a literal label", "[dir]=cards", "SAVE=1-2,\"[dir]/x/[name].png\"", 2, ""},
        {"a label naming a linked one", "[who]=x_[name]", "SAVE=1-2,\"c/[who].png\"", 2, "c/"},
        {"a brace before the data", "[dir]=x", "SAVE=1-2,\"p{1+1}/[name].png\"", 2, ""},
        {"the parameters after the data", "[dir]=x", "SAVE=1-2,\"[name].png\",0,0,1,1,,cards.zip", 8, ""},
        {"the parameters before it", "[dir]=x", "SAVE=1-2,\"a.png\",0,0,1,1,,\"[name].zip\"", 2, nullptr},
        {"a deck-level output", "[dir]=x", "SAVEPDF=pdf/[name].pdf", 1, "pdf/"},
        {"a LOG line", "[dir]=x", "LOG=1,\"logs/[name].txt\",\"x\"", 2, "logs/"},
    };
    for (const auto& c : cases) {
        const QString script = head + QLatin1String(c.Define) + QLatin1Char('\n') + QLatin1String(c.Line) + QLatin1Char('\n');
        ASSERT_TRUE(Validate(script)) << c.Case << log.History().join('\n').toStdString();
        const std::optional<TDataPart> part = deck.Script().LinkedNames.Part(QStringLiteral("5"), c.Param);
        ASSERT_EQ(part.has_value(), c.Folder != nullptr) << c.Case;
        if (part) {
            EXPECT_EQ(part->Folder, QLatin1String(c.Folder)) << c.Case;
            EXPECT_EQ(part->Line, QStringLiteral("5")) << c.Case;
        }
    }
}

TEST_F(LinkedNames, TheScriptsOwnLabelLinesAreToldByTheirTextsWhateverTheirCharacters)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=1\n")));
    deck.EditScript(TestKey()).Lines.SetText(QStringLiteral("[a]=1\nTEXT=1,x\n[b]=2\n[c]=3"));
    TLinkedNameScan scan;
    RememberScriptLabels(deck, scan);
    const QString& a = deck.Script().Lines[0];
    const QString& b = deck.Script().Lines[2];
    const QString& c = deck.Script().Lines[3];
    // Asked in order, as the scan asks; a line made anew with the same
    // text, a line the script did not write and lines out of order.
    const struct {
        QString Line;
        bool Written;
    } asked[] = {
        {a, true},
        {QStringLiteral("[LINKED]=x"), false},
        {QString(b.constData(), b.size()), true},
        {c, true},
        {a, true},
        {QStringLiteral("[b]=22"), false},
        {QStringLiteral("[c]=3"), true},
    };
    size_t next = 0;
    for (const auto& line : asked)
        EXPECT_EQ(IsScriptLabelLine(scan, line.Line, next), line.Written) << line.Line.toStdString();
}

TEST_F(LinkedNames, DeckLevelOutputsKeepTheirLineAndLinkedPart)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=2\nLINK=data.csv\nSTORESAVE=[name].qls\nSAVEGIFA=anim.gif\n")));
    // The name as the validation recorded it: the two cells joined.
    ASSERT_EQ(deck.Script().StoreSaveCount(), 1);
    const QString name = deck.Script().GetStoreSave(0);
    EXPECT_TRUE(name.startsWith(QStringLiteral("Orc|Elf")) && name.endsWith(QStringLiteral(".qls"))) << name.toStdString();
    const std::optional<TDataPart> store = deck.Script().LinkedNames.PartOf(name);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Folder, QString());
    EXPECT_EQ(deck.Script().LinkedNames.LineOf(name), QStringLiteral("3"));
    EXPECT_FALSE(deck.Script().LinkedNames.PartOf(QStringLiteral("anim.gif")));
    EXPECT_EQ(deck.Script().LinkedNames.LineOf(QStringLiteral("anim.gif")), QStringLiteral("4"));
}

TEST_F(LinkedNames, AFunctionOnALineHoldingLinkedDataWritesIntoTheOutputFolderOnly)
{
    // Line 4 calls a function that names a file; data on the line, or in the
    // label it defines, keeps the file in the output folder.
    const struct {
        const char* Case;
        const char* Line;
        bool Data;
    } cases[] = {
        {"a definition naming a linked label", "[out]=PDFMERGE(m/[name].pdf,a.pdf)", true},
        {"a definition naming a label that names one", "[out]=PDFMERGE([who].pdf,a.pdf)", true},
        {"a definition the script wrote whole", "[out]=PDFMERGE(../m.pdf,a.pdf)", false},
        {"a directive line naming a linked label", "TEXT=1,PDFMERGE([name].pdf,a.pdf),0,0,1,1", true},
        {"a directive line the script wrote whole", "TEXT=1,PDFMERGE(../x.pdf,a.pdf),0,0,1,1", false},
    };
    for (const auto& c : cases) {
        const QString script = QStringLiteral("CARDS=2\nLINK=data.csv\n[who]=w_[name]\n") + QLatin1String(c.Line)
            + QLatin1Char('\n');
        Validate(script);
        EXPECT_EQ(deck.Script().LinkedNames.LineDataPart(QStringLiteral("4")).has_value(), c.Data) << c.Case;
    }
    // A definition the LINK pass made from a cell that calls a function is
    // data as a whole (the data's own commas arrive coded, so only calls of
    // one argument reach the functions); one of plain cells is not.
    const struct {
        const char* Cell;
        bool Data;
    } cells[] = {
        {"GAMEICONS(../../up)", true},
        {"LENGTH(abc)", true},
        {"plain", false},
    };
    for (const auto& c : cells) {
        ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("calls.csv")), QByteArray("code\n") + c.Cell + "\n"));
        Validate(QStringLiteral("CARDS=1\nLINK=calls.csv\n"));
        EXPECT_EQ(deck.Script().LinkedNames.LineDataPart(QStringLiteral("2")).has_value(), c.Data) << c.Cell;
    }
}

TEST_F(LinkedNames, AmongManyLiteralLabelsTheLinkedOnesAndThoseNamingThemAreFound)
{
    // Lines 1-2, then a definition per label (lines 3-2002), then a TEXT
    // line per label (lines 2003-4002), then the TEXT line of [m].
    const int count = 2000;
    const int linked = 1234;
    QStringList lines{QStringLiteral("CARDS=2"), QStringLiteral("LINK=data.csv")};
    for (int i = 0; i < count; ++i)
        lines << (i == linked ? QStringLiteral("[l%1]=p/[name]").arg(i) : QStringLiteral("[l%1]=v%1").arg(i));
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("TEXT=1-2,[L%1],0,0,1,1").arg(i);
    lines << QStringLiteral("[m]=w_[l%1]").arg(linked) << QStringLiteral("TEXT=1-2,x[m],0,0,1,1");
    ASSERT_TRUE(Validate(lines.join(QLatin1Char('\n')))) << log.History().join('\n').toStdString();
    const TLinkedNames& names = deck.Script().LinkedNames;
    const auto textLine = [&](int label) { return QString::number(3 + count + label); };
    for (const int i : {0, 1, linked - 1, linked + 1, count - 1})
        EXPECT_FALSE(names.Part(textLine(i), 2)) << i;
    EXPECT_TRUE(names.Part(textLine(linked), 2));
    const std::optional<TDataPart> viaM = names.Part(QString::number(3 + 2 * count + 1), 2);
    ASSERT_TRUE(viaM);
    EXPECT_EQ(viaM->Folder, QString());
    EXPECT_TRUE(names.IsLiteralLabel(QStringLiteral("[L0]")));
    EXPECT_FALSE(names.IsLiteralLabel(QStringLiteral("[L%1]").arg(linked)));
    EXPECT_FALSE(names.IsLiteralLabel(QStringLiteral("[M]")));
}

TEST_F(LinkedNames, AChangedScriptIsJudgedAfreshByTheSameDeck)
{
    // Line 4 names the file through [dir], which one version fills from
    // the data and the other writes itself.
    const QString linkedVersion = QStringLiteral("CARDS=2\nLINK=data.csv\n[dir]=d/[name]\nSAVE=1-2,\"[dir].png\"\n");
    QString literalVersion = linkedVersion;
    literalVersion.replace(QStringLiteral("[dir]=d/[name]"), QStringLiteral("[dir]=d/fixed"));
    for (const QString& first : {linkedVersion, literalVersion}) {
        const QString& second = first == linkedVersion ? literalVersion : linkedVersion;
        ASSERT_TRUE(Validate(first));
        EXPECT_EQ(deck.Script().LinkedNames.Part(QStringLiteral("4"), 2).has_value(), first == linkedVersion);
        ASSERT_TRUE(Validate(second));
        EXPECT_EQ(deck.Script().LinkedNames.Part(QStringLiteral("4"), 2).has_value(), second == linkedVersion);
        EXPECT_EQ(deck.Script().LinkedNames.IsLiteralLabel(QStringLiteral("[DIR]")), second == literalVersion);
        const QString value = deck.Run.Labels.ValueOf(QStringLiteral("[dir]"));
        EXPECT_EQ(value == QStringLiteral("d/fixed"), second == literalVersion) << value.toStdString();
        EXPECT_EQ(value.contains(QStringLiteral("Orc")), second == linkedVersion) << value.toStdString();
    }
}

} // namespace
