// The card-level directives and BATCH and BOOKMARK: the table of passing
// and failing lines with their messages in order, batches run only as the
// setting enable_batch allows, and bookmarks set on the editor.
#include "engine/DeckCheckRun.h"
#include "deck/TValidationView.h"
#include "shell/TDMBase.h"
#include "toolkit/CommandIds.h"

#include <QFile>
#include <QFileInfo>

namespace {

const TCheckCase kCardLevelCases[] = {
    {"COUNTER",
     "COUNTER=1-3,A,1,1,10\n"
     "COUNTER=1,ab,{x},1|2\n"
     "COUNTER=3-,K,x,1cm,y\n"
     "COUNTER=1,A,1,\n",
     "3: Wrong range <3->\n"
     "3: Invalid counter <K>, valid counters are ABCDEFGHIJ\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <y>\n"
     "4: Invalid expression <>\n"},
    // An empty number of dice fails; empty defaults and rerolls pass.
    {"DICE",
     "DICE=1,A,1-6\n"
     "DICE=1,b,1-6,2,+|*,1,,3\n"
     "DICE=3-,AB,1-6,,Z,x,,1cm\n",
     "3: Wrong range <3->\n"
     "3: Invalid counter <AB>, valid counters are ABCDEFGHIJ\n"
     "3: Invalid expression <>\n"
     "3: Invalid DICE flags <Z>, only +/*/-/#/£/^ are accepted\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <1cm>\n"},
    // A is an expression letter, X is not.
    {"FOR",
     "FOR=A,1,a+1,2\n"
     "NEXT\n"
     "FOR=AB,x+1,1cm,y\n"
     "NEXT\n",
     "3: Invalid counter <AB>, valid counters are ABCDEFGHIJ\n"
     "3: Invalid integer expression <x+1>\n"
     "3: Invalid integer expression <1cm>\n"
     "3: Invalid integer expression <y>\n"},
    {"SET",
     "SET=1-3,name,anything at all\n"
     "SET=3-,name,1\n",
     "2: Wrong range <3->\n"},
    {"TAG",
     "TAG=1,cost,2\n"
     "TAG=1-2,cost\n"
     "TAG=x,cost\n",
     "3: Wrong range <x>\n"},
    // The size warning comes before the range check.
    {"BUTTON",
     "BUTTON=1,0,0,2,1,0.2,IO\n"
     "BUTTON=1,,,,,,G,0.1\n"
     "BUTTON=1,0,0,2,1,0.2,I|O,,0.1,0.1,0.1\n"
     "BUTTON=3-,x,0,0,1cm,y,Z,1mm\n"
     "BUTTON=1,0,0,2,1,0.2,I,0.1,0.1,0.1,1cm\n",
     "4: Warning: The element width is zero\n"
     "4: Wrong range <3->\n"
     "4: Invalid expression <x>\n"
     "4: Invalid expression <1cm>\n"
     "4: Invalid expression <y>\n"
     "4: Invalid BUTTON flags <Z>, only I/O/G are accepted\n"
     "4: Invalid expression <1mm>\n"
     "5: Invalid expression <1cm>\n"},
    // "*" is dropped from the script's name; its ranges name cards of the
    // other script.
    {"QUILLOR",
     "QUILLOR=*other.qlr,png,out,300,1.5,1-3,,,2\n"
     "QUILLOR={x}\n"
     "QUILLOR=missing.txt,svg,,300dpi,x,3-,,,1-x\n",
     "3: Quillor script not found: missing.txt\n"
     "3: Invalid output <svg>, only BMP/JPG/PNG/GIF/GIFA/TIF/PDF are accepted\n"
     "3: Invalid DPI value: 300dpi\n"
     "3: Invalid oversample value: x\n"
     "3: Wrong range: 3-\n"
     "3: Wrong range: 1-x\n"},
    {"BOOKMARK",
     "BOOKMARK=3\n"
     "BOOKMARK=0,2\n"
     "BOOKMARK=10\n"
     "BOOKMARK=x,1\n",
     "3: Invalid bookmark <10>\n"
     "4: Invalid bookmark <x>\n"},
    {"BATCH",
     "BATCH=nothere.bat\n"
     "BATCH=run.cmd\n"
     "BATCH=run.bat,X\n",
     "1: Batch file not found <nothere.bat>\n"
     "2: Only batch files are allowed <run.cmd>\n"
     "3: Invalid BATCH flags <X>, only V/S/C/E are accepted\n"},
};

// Puts the files that the QUILLOR and BATCH lines name on disk before each test. The names
// nothere.bat and missing.txt must stay uncreated, since their cases expect the not-found
// messages.
class CardLevelChecks : public DeckCheckRun {
protected:
    CardLevelChecks()
    {
        // Found by QUILLOR=*other.qlr once the star is dropped; its three cards cover the range
        // 1-3 in that line.
        Write(QStringLiteral("other.qlr"), "CARDS=3\n");
        // The file has to exist, so that run.cmd is refused for its extension and not as a missing
        // file.
        Write(QStringLiteral("run.cmd"), "#!/bin/sh\n");
        // The batch writes its arguments beside itself.
        Write(QStringLiteral("run.bat"), "#!/bin/sh\necho \"$1 $2 $3\" > \"$(dirname \"$0\")/ran.txt\"\n");
        // This must follow the write, as permissions can only be set on an existing file. On Unix
        // a script started by its path needs the execute bit, which a newly written file lacks.
        QFile::setPermissions(FilePath(QStringLiteral("run.bat")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void Write(const QString& name, const QByteArray& text)
    {
        QFile file(FilePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    // Empty means that no batch has left its output. The file stays until it is removed, so a test
    // that checks twice has to delete it in between. Trimming drops the newline added by echo.
    QByteArray Ran() const
    {
        QFile file(FilePath(QStringLiteral("ran.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
};

// Adds the table entry as a parameter to the fixture, so each case starts with its own newly
// written files.
class CardLevelCheckCases : public CardLevelChecks, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(CardLevelCheckCases, LogsItsMessagesInOrder)
{
    // The whole log is compared, so an extra, missing or reordered message fails the case.
    EXPECT_EQ(Validate(QString::fromUtf8(GetParam().Script)), Lines(GetParam().Log));
}

// googletest requires the suffixes from CaseName to be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CardLevel, CardLevelCheckCases, ::testing::ValuesIn(kCardLevelCases), CaseName);

// Each line has too few or too many parameters. BUTTON shows that the accepted counts have a gap:
// the table above passes 7, 8 and 11 parameters, while the 9 here are refused. The optional third
// and fourth strings are script text placed before and after the tested line.
TEST_F(CardLevelChecks, ACountOutsideTheCatalogueGivesTheSyntaxMessage)
{
    // FOR and NEXT lines come in pairs, or the label pass ends the validation.
    ExpectSyntaxMessages({{Cmd::COUNTER, "COUNTER=1,A"},
                          {Cmd::DICE, "DICE=1,A,1,1,1,1,1,1,1"},
                          {Cmd::FOR, "FOR=A,1", "", "\nNEXT"},
                          {Cmd::NEXT, "NEXT=1", "FOR=A,1,2\n"},
                          {Cmd::SET, "SET=1,a"},
                          {Cmd::TAG, "TAG=1"},
                          {Cmd::BUTTON, "BUTTON=1,0,0,2,1,0.2,IO,1,1"},
                          {Cmd::QUILLOR, "QUILLOR=a,b,c,d,e,f,g,h,i,j"},
                          {Cmd::BATCH, "BATCH=a,b,c"},
                          {Cmd::BOOKMARK, "BOOKMARK=1,2,3"}});
}

TEST_F(CardLevelChecks, BookmarksGoToTheirLinePlusTheOffset)
{
    Validate(QStringLiteral("CARDS=1\n\n\n\n\n\n\n\n\nBOOKMARK=3,-1\nBOOKMARK=5,x\nBOOKMARK=0,2"));
    const auto& window = host.Window<TValidationView>();
    EXPECT_EQ(window.BookmarkAt(3).Line, 9);
    EXPECT_EQ(window.BookmarkAt(3).Column, 1);
    EXPECT_EQ(window.BookmarkAt(5).Line, 11);
    EXPECT_EQ(window.BookmarkAt(0).Line, 14);
}

TEST_F(CardLevelChecks, BatchesRunOnlyWhenTheSettingAllows)
{
    // By default (0) a valid batch is neither listed nor run, without a word.
    EXPECT_TRUE(Fresh(QStringLiteral("BATCH=run.bat")).isEmpty());
    EXPECT_TRUE(RecordColumn(deck.Script().Batches, &TBatchEntry::File).isEmpty());
    EXPECT_TRUE(Ran().isEmpty());
    EXPECT_TRUE(host.Questions().isEmpty());

    settings.Module.Main.EnableBatch = 2;
    EXPECT_TRUE(Fresh(QStringLiteral("CARDS=4\nBATCH=run.bat,se\nBATCH=run.bat")).isEmpty());
    EXPECT_EQ(RecordColumn(deck.Script().Batches, &TBatchEntry::File), (QStringList{"run.bat", "run.bat"}));
    // Flags are stored in upper case, and a batch without flags gets V.
    EXPECT_EQ(RecordColumn(deck.Script().Batches, &TBatchEntry::Flags), (QStringList{"SE", "V"}));
    // Only the V batch ran, with card 0, the card count and the script.
    EXPECT_EQ(Ran(), "0 4 " + deck.Script().FileName.toUtf8());

    // Wrong flags refuse the batch.
    QFile::remove(FilePath(QStringLiteral("ran.txt")));
    // One unknown letter refuses the whole line, even though V alone is accepted.
    EXPECT_EQ(Fresh(QStringLiteral("BATCH=run.bat,VX")),
              QStringList{"1: Invalid BATCH flags <VX>, only V/S/C/E are accepted"});
    EXPECT_TRUE(RecordColumn(deck.Script().Batches, &TBatchEntry::File).isEmpty());
    EXPECT_TRUE(Ran().isEmpty());

    // Any other setting refuses too.
    settings.Module.Main.EnableBatch = 7;
    Validate(QStringLiteral("BATCH=run.bat"));
    EXPECT_TRUE(RecordColumn(deck.Script().Batches, &TBatchEntry::File).isEmpty());
}

TEST_F(CardLevelChecks, WithEnableBatchOneTheUserDecides)
{
    settings.Module.Main.EnableBatch = 1;
    TAnsweringHost asking;
    // The host is a local object, so the fixture's own host has to be set again before this test
    // returns.
    SetCurrentHost(&asking);
    Validate(QStringLiteral("BATCH=run.bat,C"));
    // The answer is still no here, so the batch is asked about once and then left out of the list.
    EXPECT_EQ(asking.Questions(), QStringList{"Do you want to execute this batch? \nrun.bat"});
    EXPECT_TRUE(RecordColumn(deck.Script().Batches, &TBatchEntry::File).isEmpty());

    asking.Answer = true;
    // Without flags the batch counts as V, so a yes both lists it and runs it during the
    // validation.
    Validate(QStringLiteral("BATCH=run.bat"));
    EXPECT_EQ(RecordColumn(deck.Script().Batches, &TBatchEntry::File), QStringList{"run.bat"});
    EXPECT_FALSE(Ran().isEmpty());

    // A build thread's copy cannot ask: its batches are refused.
    deck.Window.SetGuiAttached(false);
    // The answer is still yes, so the empty list comes from the detached window and not from a
    // refusal by the user.
    Validate(QStringLiteral("BATCH=run.bat,C"));
    EXPECT_TRUE(RecordColumn(deck.Script().Batches, &TBatchEntry::File).isEmpty());
    // The questions add up over the test: one from each of the first two validations, none from
    // the third.
    EXPECT_EQ(asking.Questions().size(), 2);
    SetCurrentHost(&host);
}

} // namespace
