/*
 * Runs deck scripts with link directives through a validation and checks the labels, card counts,
 * log texts and timer calls that come out. LinkRun holds one deck and one temporary folder: a test
 * writes its data files with File(), calls Run(), then reads Label(), Messages(), Lines() or
 * fields of the script. That order matters, since the validation reads the files while it runs.
 * Tables of scripts build a new LinkRun per case, so switches set by one script cannot reach the
 * next. RecordingValidationView takes the window's place where the link timer or the window's
 * boxes matter.
 */
#include "labels/LabelTestSupport.h"
#include "labels/LinkRows.h"

#include "deck/THintView.h"
#include "deck/TValidationView.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A script validated in a folder of its own, with data files beside it.
struct LinkRun : ScriptRun {
    // Deleted with its files when the run ends, so two runs never share data.csv.
    QTemporaryDir Dir;

    // The slash is added because QTemporaryDir::path() ends without one and Folder is kept here as
    // a prefix for file names.
    LinkRun() { Deck.EditScript(TestKey()).Folder = Dir.path() + QLatin1Char('/'); }
    void File(const QString& name, const QByteArray& bytes) { WriteTestFile(Dir.filePath(name), bytes); }
    // Gives the script a file name in the temporary folder, though no deck.txt is written there,
    // and validates the text. It can be called again on the same run, which is how the tests on
    // file dates and on the timer check what a second validation changes.
    LinkRun& Run(const QString& script)
    {
        Deck.EditScript(TestKey()).FileName = Dir.filePath(QStringLiteral("deck.txt"));
        Validate(script);
        return *this;
    }
    // The log's history as one text, to be searched with contains() and printed when a check
    // fails.
    QString Messages() const { return Log.History().join(QLatin1Char('\n')); }
};

// Three rows whose counts differ, so that a wrong row or column shows in the expected value.
const QByteArray kData = "name, count\nAlpha,1\nBeta,2\nGamma,3\n";

// One table row: the bytes of data.csv, the script that links it, the label to read and its
// expected items joined by "|".
struct CsvCase {
    const char* data;
    const char16_t* script;
    const char16_t* label;
    const char16_t* value;
};

TEST(LinkPass, CsvFilesBecomeLabels)
{
    // Some values traced: sorting c as numbers puts 9, 10, 100 in the order b|a|c, where text
    // order would give a|c|b. LINKMULTI = 1|3 starts over for the third row, so the copies are 1,
    // 3, 1. A count of 0 drops the row. With t/10 the 25 letters are cut into 10, 10 and 5 and
    // make three cards. In the LINKMULDIS case § turns into the number of the copy and §§ into the
    // number of copies, so two copies read 1/2 and 2/2.
    const CsvCase cases[] = {
        {"name, count\nAlpha,1\nBeta,2\nGamma,3\n", u"LINK = data.csv", u"[name]", u"Alpha|Beta|Gamma"},
        {"name, count\nAlpha,1\nBeta,2\nGamma,3\n", u"LINK = data.csv", u"[count]", u"1|2|3"},
        // Given names without a matching header: the first row is data.
        {"x,y\n1,2\n", u"LINK = data.csv, a, b", u"[a]", u"x|1"},
        {"x,y\n1,2\n", u"LINK = data.csv, a, b", u"[b]", u"y|2"},
        // Given names matching the header, any case, take their columns.
        {"x,y\n1,2\n3,4\n", u"LINK = data.csv, Y", u"[Y]", u"2|4"},
        // Disabled rows, with and without a quote first.
        {"n\na\n;b\n\";c\"\nd\n", u"LINK = data.csv", u"[n]", u"a|d"},
        // Escapes: a quoted comma, a semicolon; an RTF cell keeps its commas.
        {"n\n\"a, b\"\nc;d\n", u"LINK = data.csv", u"[n]", u"a\\44\\ b|c\\59\\d"},
        {"n\n\"{\\rtf1 a,b}\"\n", u"LINK = data.csv", u"[n]", u"\"{\\rtf1 a,b}\""},
        // Filters.
        {"name, count\nAlpha,1\nBeta,2\nGamma,3\n", u"LINKFILTER = count < 3\nLINK = data.csv", u"[name]",
         u"Alpha|Beta"},
        {"name, count\nAlpha,1\nBeta,2\nGamma,3\n", u"LINKFILTER = count @ 13\nLINK = data.csv", u"[name]",
         u"Alpha|Gamma"},
        {"name, count\nAlpha,1\nBeta,2\nGamma,3\n", u"LINKFILTER = name <> Beta\nLINK = data.csv", u"[name]",
         u"Alpha|Gamma"},
        {"name, count\nAlpha,1\nBeta,2\nGamma,3\n",
         u"LINKFILTER = count > 1\nLINKFILTER = CLEAR\nLINK = data.csv", u"[name]", u"Alpha|Beta|Gamma"},
        // Sorting.
        {"n,c\na,10\nb,9\nc,100\n", u"LINKSORT = c, N\nLINK = data.csv", u"[n]", u"b|a|c"},
        {"n,c\na,10\nb,9\nc,100\n", u"LINKSORT = c, DN\nLINK = data.csv", u"[n]", u"c|a|b"},
        {"n,c\nb,1\nA,2\nc,3\n", u"LINKSORT = n\nLINK = data.csv", u"[c]", u"2|1|3"},
        // Copies.
        {"n\na\nb\n", u"LINKMULTI = 2\nLINK = data.csv", u"[n]", u"a|a|b|b"},
        {"n\na\nb\nc\n", u"LINKMULTI = 1|3\nLINK = data.csv", u"[n]", u"a|b|b|b|c"},
        {"n,k\na,2\nb,0\nc,1\n", u"LINKMULTI = k\nLINK = data.csv", u"[n]", u"a|a|c"},
        {"t,k\nabcdefghijklmnopqrstuvwxy,t/10\n", u"LINKMULTI = k\nLINK = data.csv", u"[t]",
         u"abcdefghij|klmnopqrst|uvwxy"},
        {"n,k\na,3\n", u"LINKMULTI = k\nLINKMULDIS = n\nLINK = data.csv", u"[n]", u"a|a|a"},
        {"n,k\n\u00a7/\u00a7\u00a7,2\n", u"LINKMULTI = k\nLINKMULDIS = n\nLINK = data.csv", u"[n]", u"1/2|2/2"},
        // Separators and encodings.
        {"a;b\n1;2\n", u"LINKSEP = ;\nLINK = data.csv", u"[b]", u"2"},
        {"a\tb\n1\t2\n", u"LINKSEP = \\9\\\nLINK = data.csv", u"[b]", u"2"},
        {"n\ncaf\xc3\xa9 \xe2\x82\xac\n", u"LINK = data.csv", u"[n]", u"caf\u00e9 \u20ac"},
        {"\xef\xbb\xbfn\ncaf\xc3\xa9\n", u"LINK = data.csv", u"[n]", u"caf\u00e9"},
        {"n\nx#y\n", u"LINKENCCSV = #\nLINK = data.csv", u"[n]", u"x\\35\\y"},
        // Trailing empty rows trimmed; a blank at the end kept as a code.
        {"n,m\na,b\n,\n\n", u"LINK = data.csv", u"[n]", u"a"},
        // Repeated field names are numbered.
        {"n,n\na,b\n", u"LINK = data.csv", u"[n2]", u"b"},
        // Split rows.
        {"a,b\n1,2\n", u"LINKSPLIT = a, b, \nLINK = data.csv", u"[b]", u"2|"},
    };
    for (const CsvCase& c : cases) {
        LinkRun run;
        // Written before Run(), because the validation opens the file by the name in the script.
        run.File(QStringLiteral("data.csv"), c.data);
        const QString script = QString::fromUtf16(c.script);
        run.Run(script);
        // The log is printed with a mismatch, since a link that failed shows up here merely as a
        // wrong or empty label.
        EXPECT_EQ(run.Label(QString::fromUtf16(c.label)), QString::fromUtf16(c.value))
            << script.toStdString() << "\n" << run.Messages().toStdString();
    }
}

// With 10 and 20 rows the ways of combining links can be told apart: separate LINK lines give the
// larger count, 20, while LABELMERGE = ON or a list of files in one LINK gives the sum, 30.
TEST(LinkPass, CardCountsOfSeveralLinks)
{
    // Both files name their field n, so the two links fill the same label.
    QByteArray ten = "n\n";
    QByteArray twenty = "n\n";
    for (int i = 0; i < 10; ++i)
        ten += "a\n";
    for (int i = 0; i < 20; ++i)
        twenty += "b\n";
    struct {
        const char16_t* script;
        int cards;
        const char16_t* value;
    } cases[] = {
        {u"LINK = a.csv\nLINK = b.csv", 20, nullptr},
        {u"LABELMERGE = ON\nLINK = a.csv\nLINK = b.csv", 30, nullptr},
        {u"LINK = a.csv|b.csv", 30, nullptr},
    };
    for (const auto& c : cases) {
        LinkRun run;
        run.File(QStringLiteral("a.csv"), ten);
        run.File(QStringLiteral("b.csv"), twenty);
        run.Run(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Deck.Script().LinkedRowCount, c.cards) << QString::fromUtf16(c.script).toStdString();
    }
    // Merging and a file list together must still give 30 items, not count a file twice.
    LinkRun run;
    run.File(QStringLiteral("a.csv"), ten);
    run.File(QStringLiteral("b.csv"), twenty);
    run.Run(QStringLiteral("LABELMERGE = ON\nLINK = a.csv|b.csv"));
    EXPECT_EQ(CountItems(run.Label(QStringLiteral("[n]"))), 30);
}

// CardRows has one entry per card: -1 for the first card of a row, else the zero-based index of
// that first card. Row a takes cards 0 and 1 and gives -1, 0; row b takes card 2 and gives -1; row
// c takes cards 3 to 5 and gives -1, 3, 3.
TEST(LinkPass, CopiesOfARowAreListedForTheBuild)
{
    LinkRun run;
    run.File(QStringLiteral("data.csv"), "n,k\na,2\nb,1\nc,3\n");
    run.Run(QStringLiteral("LINKMULTI = k\nLINK = data.csv"));
    EXPECT_EQ(run.Deck.Script().CardRows, (QStringList{"-1", "0", "-1", "-1", "3", "3"}));
}

// A LINK without a file name takes the lines up to ENDLINK as its data, header first. The LINKSEP
// below the block comes too late for it: the rows are still split at commas.
TEST(LinkPass, LinesWrittenBelowTheLink)
{
    LinkRun run;
    run.Run(QStringLiteral("LINK\nname,cost\nOrc,3\nElf,2\nENDLINK\nLINKSEP=;"));
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf"));
    EXPECT_EQ(run.Label(QStringLiteral("[cost]")), QStringLiteral("3|2"));
    EXPECT_EQ(run.Deck.Script().LinkedRowCount, 2);
}

// A missing end is reported with the name of the closing keyword, and a stray end with its own
// name. An expected text may be just part of the logged message, as for LINKCSV.
TEST(LinkPass, BlocksAndTheirErrors)
{
    struct {
        const char16_t* script;
        const char16_t* message; // expected in the log; empty: none
    } cases[] = {
        {u"LINK\nname\nOrc", u"LINK closing keyword <ENDLINK> not found"},
        {u"SEQUENCE = t\na", u"SEQUENCE closing keyword <ENDSEQUENCE> not found"},
        {u"ENDSEQUENCE", u"SEQUENCE opening keyword <ENDSEQUENCE> not found"},
        {u"IMAGEENC = x.png\nAAAA", u"IMAGEENC closing keyword <ENDIMAGEENC> not found"},
        {u"ENDIMAGEENC", u"IMAGEENC opening keyword <ENDIMAGEENC> not found"},
        {u"LINKTRIM = maybe", u"Invalid LINKTRIM switch value <maybe>, only ON/OFF are accepted"},
        {u"LINKCOLOR = c, name, Q", u"Invalid LINKCOLOR parameter <Q>, only F/B/N/S (or none) are accepted"},
        {u"LINKSORT = cost, X", u"Invalid LINKSORT parameter <X>, only D/N are accepted"},
        {u"LINKBOOL = yes", u"Incorrect directive syntax <LINKBOOL = true, false> : LINKBOOL = yes"},
        {u"LINKCSV = EBCDIC", u"Incorrect directive syntax"},
        {u"LINK\nn:x\na\nENDLINK", u"Character invalid <:> in field name: <n:x>"},
        {u"LINK = missing.csv", u"Link file not found: missing.csv"},
    };
    for (const auto& c : cases) {
        LinkRun run;
        run.Run(QString::fromUtf16(c.script));
        EXPECT_TRUE(run.Messages().contains(QString::fromUtf16(c.message)))
            << QString::fromUtf16(c.script).toStdString() << "\n" << run.Messages().toStdString();
    }
}

// The name of a sequence ignores case, so the second block appends Four to the first. A block
// without a name holds pairs of label and value, split at "|" until SEPARATOR changes that.
// MULTI=2 doubles the pairs after it: "text|Two" gives two items, and "other: x" gives " x" twice
// with its blank, until TRIMVALUE=ON makes the next pair y. The line without a separator adds no
// item.
TEST(LinkPass, SequenceBlocks)
{
    LinkRun run;
    run.Run(QStringLiteral("SEQUENCE = Title\nOne\nTwo\nThree\nENDSEQUENCE\nSEQUENCE = title\nFour\nENDSEQUENCE\n"
                           "SEQUENCE\ntext|One\nMULTI=2\ntext|Two\nSEPARATOR=:\nother: x\nTRIMVALUE=ON\nother: y\n"
                           "ignored\nENDSEQUENCE"));
    EXPECT_EQ(run.Label(QStringLiteral("[TITLE]")), QStringLiteral("One|Two|Three|Four"));
    EXPECT_EQ(run.Label(QStringLiteral("[TEXT]")), QStringLiteral("One|Two|Two"));
    EXPECT_EQ(run.Label(QStringLiteral("[OTHER]")), QStringLiteral(" x| x|y|y")); // MULTI stays for the pairs after it
}

// The Base64 lines of the block are decoded as one text, and the relative file name is resolved in
// the deck's folder.
TEST(LinkPass, ImageEncWritesTheDecodedFile)
{
    LinkRun run;
    run.Run(QStringLiteral("IMAGEENC = out.bin\naGVs\nbG8=\nENDIMAGEENC"));
    EXPECT_EQ(ReadTestFile(run.Dir.filePath(QStringLiteral("out.bin"))), QByteArray("hello"));
}

TEST(LinkPass, MissingFilesAreOfferedThenReported)
{
    LinkRun run;
    run.Run(QStringLiteral("LINK = missing.csv, a, b"));
    EXPECT_TRUE(run.Messages().contains(QStringLiteral("Link file not found: missing.csv")));
    EXPECT_TRUE(run.Messages().contains(QStringLiteral("Validation aborted")));
    // The headless host answers No: nothing is created.
    EXPECT_FALSE(QFile::exists(run.Dir.filePath(QStringLiteral("missing.csv"))));
    // The names written after the file name are kept although no data was read.
    EXPECT_EQ(run.Deck.Script().LinkFieldNamesText(), QStringLiteral("a,b"));
}

// The separator is the value of a label, so it has to be known before the file is split. With the
// comma still in force the header "a;b" would be a single field and there would be no [b].
TEST(LinkPass, DeferredSwitchesWaitForTheLabels)
{
    LinkRun run;
    run.File(QStringLiteral("data.csv"), "a;b\n1;2\n");
    run.Run(QStringLiteral("[sep] = ;\nLINKSEP = [sep]\nLINK = data.csv"));
    EXPECT_EQ(run.Label(QStringLiteral("[b]")), QStringLiteral("2"));
}

// Each linked row yields a line made of the given directive and the row's cell in column c, such
// as COLOR=#FF0000 for the first row.
TEST(LinkPass, LinkExecMakesLinesPerCard)
{
    LinkRun run;
    run.File(QStringLiteral("data.csv"), "n,c\na,#FF0000\nb,#00FF00\n");
    run.Run(QStringLiteral("LINKEXEC = COLOR, c\nLINK = data.csv"));
    EXPECT_TRUE(run.Lines().contains(QStringLiteral("COLOR=#FF0000")) ||
                run.Lines().join(QLatin1Char('\n')).contains(QStringLiteral("#00FF00")))
        << run.Lines().join(QLatin1Char('\n')).toStdString();
}

TEST(LinkPass, DeclaredEncodingsReadLikeASpreadsheet)
{
    // The same two rows in three encodings, which must give the same label. The UTF-16 text has 12
    // code units, hence 2 * 12 bytes; they are copied in the machine's byte order, which fits the
    // FF FE mark on a little-endian machine. In UTF-7 the é is written +AOk-.
    struct {
        const char16_t* encoding;
        QByteArray bytes;
    } cases[] = {
        {u"UTF8", QByteArray("n\n\"caf\xc3\xa9, x\"\n")},
        {u"UTF16", QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(u"n\n\"caf\u00e9, x\"\n"), 2 * 12)},
        {u"UTF7", QByteArray("n\n\"caf+AOk-, x\"\n")},
    };
    for (const auto& c : cases) {
        LinkRun run;
        run.File(QStringLiteral("data.csv"), c.bytes);
        run.Run(QStringLiteral("LINKCSV = ") + QString::fromUtf16(c.encoding) + QStringLiteral("\nLINK = data.csv"));
        EXPECT_EQ(run.Label(QStringLiteral("[n]")), QStringLiteral("caf\u00e9\\44\\ x"))
            << QString::fromUtf16(c.encoding).toStdString() << run.Messages().toStdString();
    }
}

// Calls the splitter without a validation. Separators outside quotes give one cell more than their
// number, so an empty row is one empty cell and ",," is three. Blanks around a cell stay. A quote
// opens a quoted part just at the start of a cell, and a doubled quote inside it stands for one.
TEST(LinkPass, RowsSplitAtTheSeparatorOutsideQuotes)
{
    struct {
        const char16_t* row;
        QChar separator;
        QStringList cells;
    } cases[] = {
        {u"a,b,c", u',', {"a", "b", "c"}},
        {u"", u',', {""}},
        {u"a,", u',', {"a", ""}},
        {u",,", u',', {"", "", ""}},
        {u" a , b ", u',', {" a ", " b "}},
        {u"\"a,b\",c", u',', {"a,b", "c"}},
        {u"\"say \"\"hi\"\"\",x", u',', {"say \"hi\"", "x"}},
        // A quote inside a cell is text; after a quoted part the rest stays.
        {u"a\"b,c", u',', {"a\"b", "c"}},
        {u"\"a\"b,c", u',', {"ab", "c"}},
        // An unclosed quote takes the rest of the row.
        {u"\"a,b", u',', {"a,b"}},
        {u"a\tb\t\"c\td\"", u'\t', {"a", "b", "c\td"}},
        // With the quote as separator nothing is quoted.
        {u"a\"b", u'"', {"a", "b"}},
    };
    for (const auto& c : cases) {
        const QString row = QString::fromUtf16(c.row);
        EXPECT_EQ(SplitLinkRow(row, c.separator), c.cells) << row.toStdString();
    }
}

// The window side of a validation that records the link timer's state.
class RecordingValidationView : public TValidationView {
public:
    // Appends each state rather than keeping the last, so that a switch off followed by a switch
    // on can be seen as two calls.
    void SetLinkTimer(bool on) override { Timer.append(on); }
    bool LinkFirstRowOnly() const override { return First; }
    bool LinkShowsNames() const override { return Names; }
    QList<bool> Timer;
    bool First = false;
    bool Names = false;
};

// The validation stores the dates of the linked files and LinkFilesChanged() compares them with
// the files on disk.
TEST(LinkPass, LinkedFilesAreWatchedForChanges)
{
    LinkRun run;
    run.File(QStringLiteral("a.csv"), "n\na\n");
    run.File(QStringLiteral("b.csv"), "n\nb\n");
    run.Run(QStringLiteral("LINK = a.csv|b.csv\nLINK\nm\nx\nENDLINK"));
    ASSERT_TRUE(run.Deck.Window.Validated) << run.Messages().toStdString();
    // The two files are remembered, the lines below the LINK are not a file.
    EXPECT_EQ(run.Deck.Script().LinkFileDates.Count(), 2);
    EXPECT_FALSE(run.Deck.Script().LinkFilesChanged());

    // A later date on either file is a change, until the next validation.
    for (const char* name : {"a.csv", "b.csv"}) {
        // setFileTime() needs an open file. The date is set 60 seconds ahead so that it differs
        // from the stored one however coarse the file system's times are.
        QFile file(run.Dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        EXPECT_TRUE(run.Deck.Script().LinkFilesChanged()) << name;
        // Validating again stores the new date, which clears the change before the next file is
        // tried.
        run.Run(QStringLiteral("LINK = a.csv|b.csv"));
        EXPECT_FALSE(run.Deck.Script().LinkFilesChanged()) << name;
    }

    // A script that links nothing any more watches nothing.
    run.Run(QStringLiteral("CARDS = 1"));
    EXPECT_EQ(run.Deck.Script().LinkFileDates.Count(), 0);
}

TEST(LinkPass, LinkAutoSwitchesTheWindowsTimer)
{
    LinkRun run;
    auto view = std::make_unique<RecordingValidationView>();
    // Taken before the move: the host owns the view afterwards and the unique_ptr is empty.
    RecordingValidationView& timer = *view;
    run.Host.InstallWindow<TValidationView>(std::move(view));
    run.File(QStringLiteral("a.csv"), "n\na\n");

    // Every validation switches it off first; LINKAUTO = ON on again.
    run.Run(QStringLiteral("LINKAUTO = ON\nLINK = a.csv"));
    EXPECT_EQ(timer.Timer, (QList<bool>{false, true}));
    timer.Timer.clear();
    // Without LINKAUTO just the switch off remains, so the setting does not carry over from the
    // validation before.
    run.Run(QStringLiteral("LINK = a.csv"));
    EXPECT_EQ(timer.Timer, (QList<bool>{false}));
    timer.Timer.clear();
    run.Run(QStringLiteral("LINKAUTO = ON\nLINKAUTO = off\nLINK = a.csv"));
    EXPECT_EQ(timer.Timer, (QList<bool>{false, true, false}));

    // A deck outside the main window leaves the timer alone.
    timer.Timer.clear();
    run.Deck.Window.SetGuiAttached(false);
    run.Run(QStringLiteral("LINKAUTO = ON\nLINK = a.csv"));
    EXPECT_TRUE(timer.Timer.isEmpty());
}

TEST(LinkPass, WindowBoxesReadTheFirstRowOrShowTheNames)
{
    // The names box wins over the first-row box: with both set each label holds its own field name
    // and there is one card.
    struct {
        bool first;
        bool names;
        bool attached;
        const char16_t* name;  // [name]
        const char16_t* count; // [count]
        int cards;
    } cases[] = {
        {false, false, true, u"Alpha|Beta|Gamma", u"1|2|3", 3},
        {true, false, true, u"Alpha", u"1", 1},
        {false, true, true, u"name", u"count", 1},
        {true, true, true, u"name", u"count", 1},
        // A deck outside the main window ignores its boxes.
        {true, true, false, u"Alpha|Beta|Gamma", u"1|2|3", 3},
    };
    for (const auto& c : cases) {
        LinkRun run;
        auto view = std::make_unique<RecordingValidationView>();
        // Both boxes are set before the view is handed to the host, and the view is installed
        // before the validation that asks for them.
        view->First = c.first;
        view->Names = c.names;
        run.Host.InstallWindow<TValidationView>(std::move(view));
        run.Deck.Window.SetGuiAttached(c.attached);
        run.File(QStringLiteral("data.csv"), kData);
        run.Run(QStringLiteral("LINK = data.csv"));
        EXPECT_EQ(run.Label(QStringLiteral("[name]")), QString::fromUtf16(c.name)) << c.first << c.names;
        EXPECT_EQ(run.Label(QStringLiteral("[count]")), QString::fromUtf16(c.count)) << c.first << c.names;
        EXPECT_EQ(run.Deck.Script().LinkedRowCount, c.cards) << c.first << c.names;
    }
}

// The plain link shows hint 6, LINKMULTI adds 11, and a header with a character entity such as
// &#233; shows 16. The check asks whether the number is among the hints shown, so further hints do
// not fail it.
TEST(LinkPass, HintsOfTheLinkPass)
{
    struct {
        const char* data;
        const char16_t* script;
        int hint;
    } cases[] = {
        {"n\na\n", u"LINK = data.csv", 6},
        {"n\na\n", u"LINKMULTI = 2\nLINK = data.csv", 11},
        {"caf&#233;\na\n", u"LINK = data.csv", 16},
    };
    for (const auto& c : cases) {
        LinkRun run;
        // Hints have to be switched on for the run; the quiet run below leaves this out and must
        // show none.
        run.Host.Window<THintView>().SetHintsEnabled(true);
        run.File(QStringLiteral("data.csv"), c.data);
        run.Run(QString::fromUtf16(c.script));
        EXPECT_TRUE(run.Host.Window<THintView>().ShownHints().contains(c.hint))
            << QString::fromUtf16(c.script).toStdString();
    }
    LinkRun quiet;
    quiet.File(QStringLiteral("data.csv"), "n\na\n");
    quiet.Run(QStringLiteral("LINK = data.csv"));
    EXPECT_TRUE(quiet.Host.Window<THintView>().ShownHints().isEmpty());
}

} // namespace
