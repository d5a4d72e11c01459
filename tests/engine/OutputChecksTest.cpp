// The output directives: the table of passing and failing lines with their
// messages in order, what SAVEGIFA, SAVEPAGES, SAVEPDF, MERGEPDF, MODULEPDF,
// STORESAVE and DEPTH record (also when the line is then commented out),
// STORELOAD loading a card store, and DOWNLOAD fetching missing files where
// the script names them, names from linked data inside its folder only.
#include "engine/DeckCheckRun.h"
#include "shell/TDMBase.h"
#include "support/LocalHttpServer.h"
#include "support/PeakMemory.h"
#include "support/PictureBytes.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"
#include "support/ZipEntries.h"
#include "toolkit/CommandIds.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const TCheckCase kOutputCases[] = {
    // The size warning comes after the range check.
    {"SAVE",
     "SAVE=1-3,card{§}.png\n"
     "SAVE=1,c.png,0,0,6,9,#FFFFFF,zip.zip,mask.png,300,200,24,askf|n,3|4\n"
     "SAVE=1,c.png,0,0,50%,50%,,,,,,\n"
     "SAVE=3-,x.png,1cm,0,0,x,#q,,,y,1mm,z,AX,\n",
     "4: Wrong range <3->\n"
     "4: Warning: The element width is zero\n"
     "4: Invalid expression <1cm>\n"
     "4: Invalid expression <x>\n"
     "4: Invalid color <#q>\n"
     "4: Invalid expression <y>\n"
     "4: Invalid expression <1mm>\n"
     "4: Invalid expression <z>\n"
     "4: Invalid SAVE flags <AX>, only A/S/K/F/C/R/T/L/W/E/B/N/P are accepted\n"
     "4: Invalid expression <>\n"},
    {"PNGCOMP",
     "PNGCOMP=1,9,paeth\n"
     "PNGCOMP=1,{2*3}\n"
     "PNGCOMP=3-,10,best\n"
     "PNGCOMP=1,x\n",
     "3: Wrong range <3->\n"
     "3: Invalid compression level <10>\n"
     "3: Invalid filter <BEST>, only NONE/SUB/UP/AVERAGE/PAETH are accepted\n"
     "4: Invalid compression level <x>\n"},
    // An empty profile is not looked for; braces make no switch.
    {"CMYK",
     "CMYK=1,ON,profile.icc,ycck,150\n"
     "CMYK=1,off,,\n"
     "CMYK=3-,maybe,missing.icc,lab,x\n"
     "CMYK=1,{x}\n",
     "3: Wrong range <3->\n"
     "3: Invalid CMYK value <maybe>, only ON/OFF are accepted\n"
     "3: ICC profile not found: missing.icc\n"
     "3: Invalid color space <LAB>, only AUTO/GRAY/RGB/CMYK/YCBCR/YCBCRK/YCCK are accepted\n"
     "3: Invalid integer value <x>\n"
     "4: Invalid CMYK value <{x}>, only ON/OFF are accepted\n"},
    {"DEPTH",
     "DEPTH=0-5,8|24\n"
     "DEPTH=3-,1cm\n",
     "2: Wrong range <3->\n"
     "2: Invalid expression <1cm>\n"},
    {"STORE",
     "STORE=1,OFF\n"
     "STORE=3-,no\n",
     "2: Wrong range <3->\n"
     "2: Invalid store value <no>, only ON/OFF are accepted\n"},
    // An empty range is reported once, not also by the range check.
    {"COPYCARD",
     "COPYCARD=10,1,F\n"
     "COPYCARD=,1\n"
     "COPYCARD=3-,x,G\n",
     "2: Invalid empty range\n"
     "3: Wrong range <3->\n"
     "3: Wrong range <x>\n"
     "3: Invalid COPYCARD flags <G>, only F are accepted\n"},
    // A delay that is no number is ignored; the flags are quoted upper-cased.
    {"SAVEGIFA",
     "SAVEGIFA=out/deck.png,x\n"
     "SAVEGIFA=deck.gif,100,tz\n",
     "2: Invalid SAVEGIFA flags <TZ>, only O/P/T are accepted\n"},
    {"SAVEPAGES",
     "SAVEPAGES=page{§}.png\n"
     "SAVEPAGES=pages.png,on,profile.icc,#FFFFFF,mask.png\n"
     "SAVEPAGES=p.png,,\n"
     "SAVEPAGES=p.png,yes,missing.icc\n",
     "4: Invalid CMYK value <yes>, only ON/OFF are accepted\n"
     "4: ICC profile not found: missing.icc\n"},
    // A third parameter is looked up even when it is empty.
    {"SAVEPDF",
     "SAVEPDF=deck.pdf\n"
     "SAVEPDF=deck.pdf,nm,profile.icc\n"
     "SAVEPDF=deck.pdf,ax,\n",
     "3: Invalid SAVEPDF flags <AX>, only A/J/S/N/L/D/M/C/O are accepted\n"
     "3: ICC profile not found: \n"},
    {"MERGEPDF", "MERGEPDF=all.pdf,a.pdf|b.pdf,1-2|3,90\n", ""},
    {"MODULEPDF",
     "MODULEPDF=out.pdf,in.pdf,1,1,1,5,1,text,center,on,off,checkbox\n"
     "MODULEPDF=out.pdf,in.pdf,1,1,1,5,1,text,middle,yes,no,radio\n"
     "MODULEPDF=o.pdf,i.pdf,x,y,1,1,1,,\n",
     "2: Invalid alignment <MIDDLE>, only LEFT/CENTER/RIGHT are accepted\n"
     "2: Invalid MODULEPDF switch value <YES>, only ON/OFF are accepted\n"
     "2: Invalid MODULEPDF switch value <NO>, only ON/OFF are accepted\n"
     "2: Invalid type <RADIO>, only TEXT/CHECKBOX are accepted\n"
     "3: Invalid alignment <>, only LEFT/CENTER/RIGHT are accepted\n"},
    // A name without a file part is ignored.
    {"STORELOAD",
     "STORELOAD=missing.qls\n"
     "STORELOAD=folder/\n",
     "1: Missing store file <missing.qls>\n"},
    {"STORESAVE", "STORESAVE=a.qls\nSTORESAVE= b.qls \n", ""},
    // A file that is there is not fetched again, whatever its address.
    {"DOWNLOAD",
     "DOWNLOAD=ftp://example.org/pic.png\n"
     "DOWNLOAD=ftp://example.org/a.png\n"
     "DOWNLOAD=www.example.org/b.png,c.png\n",
     "2: The filename must start with <http://> or with <https://> : DOWNLOAD=ftp://example.org/a.png\n"
     "3: The filename must start with <http://> or with <https://> : DOWNLOAD=www.example.org/b.png,c.png\n"},
};

// Puts a profile.icc beside the script for the tests that name one. It is written in the
// constructor, so a derived fixture can have its own SetUp without calling this class and still
// find the file.
class OutputChecks : public DeckCheckRun {
protected:
    OutputChecks()
    {
        // The three bytes written here are no real colour profile. They are enough because the
        // validation accepts the name as soon as the file is found, while missing.icc gives the
        // message about a profile not found.
        QFile profile(FilePath(QStringLiteral("profile.icc")));
        // A fatal assertion cannot be used in a constructor, so a failed open is passed over here
        // and shows up later as an unexpected message in the tests that name profile.icc.
        if (profile.open(QIODevice::WriteOnly))
            profile.write("icc");
    }
};

// Joins the fixture with the table, so each row runs as a test of its own with a new fixture
// object, and nothing recorded by one row's script can reach the next.
class OutputCheckCases : public OutputChecks, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(OutputCheckCases, LogsItsMessagesInOrder)
{
    // The complete lists are compared, so a missing, additional or reordered message fails the
    // row. The script is read as UTF-8 because some rows hold the § sign, which Latin-1 decoding
    // would turn into two characters.
    EXPECT_EQ(Validate(QString::fromUtf8(GetParam().Script)), Lines(GetParam().Log));
}

// The table is read when the tests are registered; a new row becomes a new test without further
// code.
INSTANTIATE_TEST_SUITE_P(Outputs, OutputCheckCases, ::testing::ValuesIn(kOutputCases), CaseName);

TEST_F(OutputChecks, ACountOutsideTheCatalogueGivesTheSyntaxMessageAndRecordsNothing)
{
    // Each line has a number of parameters its directive does not take. The count need not lie
    // beyond an end: SAVE passes with two parameters in the table above and fails here with three.
    // CMYK, SAVEPAGES and SAVEPDF have one more than the longest line that passes there.
    ExpectSyntaxMessages({{Cmd::SAVE, "SAVE=1,a.png,0"},      {Cmd::PNGCOMP, "PNGCOMP=1"},
                 {Cmd::CMYK, "CMYK=1,ON,a,b,c,d"},   {Cmd::DEPTH, "DEPTH=1"},
                 {Cmd::STORE, "STORE=1,ON,x"},       {Cmd::COPYCARD, "COPYCARD=1"},
                 {Cmd::SAVEGIFA, "SAVEGIFA=a,1,O,#FFFFFF,x"},
                 {Cmd::SAVEPAGES, "SAVEPAGES=a,b,c,d,e,f"},
                 {Cmd::SAVEPDF, "SAVEPDF=a,b,c,d"},   {Cmd::MERGEPDF, "MERGEPDF=a.pdf"},
                 {Cmd::MODULEPDF, "MODULEPDF=a,b,1,1,1,1"},
                 {Cmd::STORELOAD, "STORELOAD=a,b"},   {Cmd::STORESAVE, "STORESAVE=a,b"},
                 {Cmd::DOWNLOAD, "DOWNLOAD=a,b,c"}});
    // The same wrong counts once more, now for the directives that leave a record in the deck, to
    // see that the count is checked before anything is stored.
    Validate(QStringLiteral("SAVEGIFA=a,1,O,#FFFFFF,x\nSAVEPAGES=a,b,c,d,e,f\nSAVEPDF=a,b,c,d\nMERGEPDF=a.pdf\n"
                            "MODULEPDF=a,b,1,1,1,1\nSTORESAVE=a,b\nDEPTH=0"));
    // This differs from a wrong value inside a line of the right length: such a line is commented
    // out too, but its record can stay, as the SAVEGIFA, SAVEPAGES and MODULEPDF tests below show.
    // Merges are kept in the run, the other records in the script.
    EXPECT_TRUE(deck.Script().AnimatedGifFile.isEmpty() && deck.Script().SavePagesCount() == 0 && deck.Script().SavePdfCount() == 0
                && RecordColumn(deck.Run.PdfMerges, &TPdfMergeEntry::Result).isEmpty() && deck.Script().PdfModuleCount() == 0 && deck.Script().StoreSaveCount() == 0);
}

TEST_F(OutputChecks, SaveGifaKeepsTheLastFileDelayFlagsAndColour)
{
    // The extension is replaced by .gif whatever the script wrote, and a delay that is no number
    // leaves the default of 1000.
    Validate(QStringLiteral("SAVEGIFA=out/deck.png,x"));
    EXPECT_EQ(deck.Script().AnimatedGifFile, "out/deck.gif");
    EXPECT_EQ(deck.Script().AnimatedGifDelay, 1000);

    // The second line replaces the first as a whole. Its name loses the quotes and the outer
    // blanks, the doubled slash becomes one, the characters < > * ? are dropped and .png becomes
    // .gif, which turns "a//b<c>*?.png" into a/bc.gif.
    Validate(QStringLiteral("SAVEGIFA=first.gif,50,t,#000000\nSAVEGIFA= \"a//b<c>*?.png\" ,250,op,#ff00ff"));
    EXPECT_EQ(deck.Script().AnimatedGifFile, "a/bc.gif");
    EXPECT_EQ(deck.Script().AnimatedGifDelay, 250);
    EXPECT_TRUE(deck.Script().AnimatedGifOnePalette);
    EXPECT_TRUE(deck.Script().AnimatedGifPacked);
    // The first line had set t. The second line's flags op replace the earlier set and are not
    // added to it, so transparency is off again.
    EXPECT_FALSE(deck.Script().AnimatedGifTransparent);
    // Colours are recorded in upper case, although the script wrote #ff00ff.
    EXPECT_EQ(deck.Script().AnimatedGifTransparentColor, "#FF00FF");

    // Wrong flags keep the earlier ones; the file and delay are recorded
    // although the line is commented out.
    Validate(QStringLiteral("SAVEGIFA=a.gif,10,t\nSAVEGIFA=b.gif,20,tz"));
    EXPECT_EQ(deck.Script().AnimatedGifFile, "b.gif");
    EXPECT_EQ(deck.Script().AnimatedGifDelay, 20);
    // The t comes from the first line. In tz the unknown z makes the whole flag text invalid, so
    // not even its t is taken from the second line.
    EXPECT_TRUE(deck.Script().AnimatedGifTransparent);
    EXPECT_TRUE(deck.Script().Lines[1].startsWith(QLatin1Char(';')));

    // Every validation starts without an animated GIF.
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_TRUE(deck.Script().AnimatedGifFile.isEmpty());
    // The same deck has just held a delay of 20 and the transparent flag, so these values show
    // that a validation resets the settings and does not only leave them unset on a new deck.
    EXPECT_EQ(deck.Script().AnimatedGifDelay, 1000);
    EXPECT_FALSE(deck.Script().AnimatedGifTransparent);
    EXPECT_EQ(deck.Script().AnimatedGifTransparentColor, "#FFFFFF");
}

TEST_F(OutputChecks, SavePagesRecordsEveryLineWithItsDefaults)
{
    // Three lines for three situations: only a name, with an expression that becomes page3.png;
    // all five parameters; and a line with two errors, which is recorded all the same.
    Validate(QStringLiteral("SAVEPAGES=\"page{1+2}.png\"\nSAVEPAGES=p.png,on,profile.icc,#FFFFFF,mask.png\n"
                            "SAVEPAGES=q.png,yes,missing.icc,#000000"));
    ASSERT_EQ(deck.Script().SavePagesCount(), 3);
    // RecordColumn takes one field out of all the records, so each expected list reads down the
    // script's lines in order.
    EXPECT_EQ(RecordColumn(deck.Script().SavePages, &TSavePagesEntry::File), (QStringList{"page3.png", "p.png", "q.png"}));
    // The value yes is refused and recorded as OFF, the same as a parameter left out; on is
    // recorded in upper case.
    EXPECT_EQ(RecordColumn(deck.Script().SavePages, &TSavePagesEntry::Cmyk), (QStringList{"OFF", "ON", "OFF"}));
    // The profile that was not found is stored as an empty name, so what is recorded for the third
    // line cannot point to a missing file.
    EXPECT_EQ(RecordColumn(deck.Script().SavePages, &TSavePagesEntry::IccProfile), (QStringList{"", "profile.icc", ""}));
    EXPECT_EQ(RecordColumn(deck.Script().SavePages, &TSavePagesEntry::TransparentColor), (QStringList{"", "#FFFFFF", "#000000"}));
    EXPECT_EQ(RecordColumn(deck.Script().SavePages, &TSavePagesEntry::Mask), (QStringList{"", "mask.png", ""}));
}

TEST_F(OutputChecks, SavePdfFlagsAndCompression)
{
    // Flags may be in lower case and may have a blank among them, as in jscod l. In az the unknown
    // z spoils the whole text, so d.pdf is recorded without PDF/A although a alone would set it,
    // and ends up like e.pdf, which has no flags.
    Validate(QStringLiteral("SAVEPDF=a.pdf,nm\nSAVEPDF=b.pdf,A\nSAVEPDF=c.pdf,jscod l,profile.icc\n"
                            "SAVEPDF=d.pdf,az\nSAVEPDF=e.pdf"));
    // Fatal on purpose: the loop below asks for entries 0 to 4 and needs them to exist.
    ASSERT_EQ(deck.Script().SavePdfCount(), 5);
    const struct {
        const char* File;
        int Compression;
        bool PdfA, Jpeg, Scaled, Cmyk, Open;
        // Compression is 2 without flags, and nm raises it to 3.
        const char* Profile;
    } expected[] = {{"a.pdf", 3, false, false, false, false, false, ""},
                    {"b.pdf", 2, true, false, false, false, false, ""},
                    {"c.pdf", 2, false, true, true, true, true, "profile.icc"},
                    {"d.pdf", 2, false, false, false, false, false, ""},
                    {"e.pdf", 2, false, false, false, false, false, ""}};
    for (int i = 0; i < 5; ++i) {
        const TPDFData* data = deck.Script().GetSavePdfData(i);
        // Ends the test before the pointer is used, should there be no data for the index.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(deck.Script().GetSavePdfName(i), expected[i].File);
        EXPECT_EQ(data->Compression, expected[i].Compression) << i;
        EXPECT_EQ(data->PdfA, expected[i].PdfA) << i;
        EXPECT_EQ(data->Jpeg, expected[i].Jpeg) << i;
        EXPECT_EQ(data->Scaled, expected[i].Scaled) << i;
        EXPECT_EQ(data->Cmyk, expected[i].Cmyk) << i;
        EXPECT_EQ(data->Open, expected[i].Open) << i;
        EXPECT_EQ(data->Profile, expected[i].Profile) << i;
    }
}

TEST_F(OutputChecks, MergePdfExpandsAndListsEachRequestOnce)
{
    // After expansion the first name is all2.pdf, so the second line asks for exactly what the
    // first one does and is dropped. The third has the same result and sources but its own ranges
    // and rotations, which makes it a different request: three lines give two records.
    Validate(QStringLiteral("MERGEPDF=all{1+1}.pdf,a.pdf|b.pdf\nMERGEPDF=all2.pdf,a.pdf|b.pdf\n"
                            "MERGEPDF=all2.pdf,a.pdf|b.pdf,1-2|3,90|180"));
    EXPECT_EQ(RecordColumn(deck.Run.PdfMerges, &TPdfMergeEntry::Result), (QStringList{"all2.pdf", "all2.pdf"}));
    EXPECT_EQ(RecordColumn(deck.Run.PdfMerges, &TPdfMergeEntry::Ranges), (QStringList{"", "1-2|3"}));
    EXPECT_EQ(RecordColumn(deck.Run.PdfMerges, &TPdfMergeEntry::Rotations), (QStringList{"", "90|180"}));
}

TEST_F(OutputChecks, ModulePdfRecordsItsFieldInScreenPixelsWithTheFormFont)
{
    // After the two files come page, left, top, width, height, text, alignment, multiline,
    // transparent and type. Positions are converted at 96 pixels to the inch, so 1, 0.5, 2 and
    // 0.25 inches become 96, 48, 192 and 24.
    Validate(QStringLiteral("UNIT=INCH\nMODULEPDF=out.pdf,in.pdf,{1+1},1,0.5,2,0.25,Name,right,ON,on,CHECKBOX"));
    ASSERT_EQ(deck.Script().PdfModuleCount(), 1);
    const TModulePDF* field = deck.Script().GetPdfModule(0);
    ASSERT_NE(field, nullptr);
    // The result and the source share one list entry, joined by a bar; the field's data is kept
    // beside it under the same index.
    EXPECT_EQ(deck.Script().PdfModules[0], "out.pdf|in.pdf");
    EXPECT_EQ(field->Page, 2);
    EXPECT_DOUBLE_EQ(field->Left, 96);
    EXPECT_DOUBLE_EQ(field->Top, 48);
    EXPECT_DOUBLE_EQ(field->Width, 192);
    EXPECT_DOUBLE_EQ(field->Height, 24);
    EXPECT_EQ(field->DefaultText, "Name");
    EXPECT_EQ(field->Alignment, "RIGHT");
    EXPECT_TRUE(field->Multiline);
    EXPECT_TRUE(field->Transparent);
    EXPECT_EQ(field->FieldType, 1);
    // With no FONT line in the script the field gets these defaults: Arial in size 10, black on
    // white.
    EXPECT_EQ(field->FontName, "Arial");
    EXPECT_EQ(field->FontSize, 10);
    EXPECT_EQ(field->FontColour, 0u);
    EXPECT_EQ(field->BackColour, 0xFFFFFFu);

    // Centimetres, a page that is no number, and a field recorded although
    // its line reported errors.
    Validate(QStringLiteral("MODULEPDF=o.pdf,i.pdf,x,2.54,5.08,x,1,,middle,maybe,,radio"));
    // One entry, not two: the validation began its list of fields anew. The unit is back to
    // centimetres as well, so the earlier UNIT=INCH does not carry over.
    ASSERT_EQ(deck.Script().PdfModuleCount(), 1);
    // Fetched again after the validation, because the pointer from before belongs to the records
    // of the earlier script.
    field = deck.Script().GetPdfModule(0);
    EXPECT_EQ(field->Page, 1);
    // 2.54 cm are one inch and so 96 pixels; the top of 5.08 cm gives 192. The width x is no
    // number and becomes 0, the page x becomes 1.
    EXPECT_DOUBLE_EQ(field->Left, 96);
    EXPECT_DOUBLE_EQ(field->Top, 192);
    EXPECT_EQ(field->Width, 0);
    // Refused words fall back to a usable value: middle to LEFT, maybe to off and radio to type 0,
    // the text field.
    EXPECT_EQ(field->Alignment, "LEFT");
    EXPECT_FALSE(field->Multiline);
    EXPECT_EQ(field->FieldType, 0);
    EXPECT_TRUE(deck.Script().Lines[0].startsWith(QLatin1Char(';')));

    // The form font is the one of the last FONT line before the field.
    Validate(QStringLiteral("MODULEPDF=a.pdf,i.pdf,1,0,0,1,1\nFONT=Liberation Serif,14,B,#FF0000,#00FF00\n"
                            "MODULEPDF=b.pdf,i.pdf,1,0,0,1,1"));
    ASSERT_EQ(deck.Script().PdfModuleCount(), 2);
    // The FONT line stands between the two fields, so the first one still has the default font. A
    // field takes its font when its own line is reached, not at the end of the script.
    EXPECT_EQ(deck.Script().GetPdfModule(0)->FontName, "Arial");
    field = deck.Script().GetPdfModule(1);
    EXPECT_EQ(field->FontName, "Liberation Serif");
    EXPECT_EQ(field->FontSize, 14);
    // The two colours of the FONT line become the text colour and the background of the field.
    EXPECT_EQ(field->FontColour, MakeColor(255, 0, 0));
    EXPECT_EQ(field->BackColour, MakeColor(0, 255, 0));
}

TEST_F(OutputChecks, DepthSetsTheCanvasDepthOnlyForACanvasRangeAndKnownBits)
{
    // Depth holds an index, not a number of bits: 4 bits give 0, 8 give 1 and 16 give 2, while 3
    // is the value when nothing valid was set. The canvas is card 0, so 1-5 leaves it at 3
    // although 8 is valid. A list such as 8|24 does not count for the canvas either.
    const struct {
        const char* Line;
        int Depth;
    } cases[] = {{"DEPTH=0-5,8", 1},  {"DEPTH=0,4", 0},   {"DEPTH=0,16", 2},  {"DEPTH=1-5,8", 3},
                 {"DEPTH=0,12", 3},   {"DEPTH=0,8|24", 3}, {"DEPTH=3-,8", 3}, {"DEPTH=0,x8", 3}};
    // All cases share one deck, so the value has to return to 3 with each validation: the case
    // after 16 bits expects 3 where 2 would otherwise remain.
    for (const auto& c : cases) {
        Validate(QString::fromLatin1(c.Line));
        EXPECT_EQ(deck.Script().DepthCanvas, c.Depth) << c.Line;
    }
    // The range counts towards the cards, without RANGE's offset.
    Validate(QStringLiteral("RANGE=10\nDEPTH=1-7,8"));
    // There is no CARDS line, so the count comes from the end of the DEPTH range.
    EXPECT_EQ(deck.Script().CardCount, 7);
}

TEST_F(OutputChecks, StoreSaveListsItsFiles)
{
    Validate(QStringLiteral("STORESAVE=a.qls\nSTORESAVE= b.qls "));
    // The blanks around the second name are removed before it is listed.
    EXPECT_EQ(deck.Script().StoreSaveFiles.ToStringList(), (QStringList{"a.qls", "b.qls"}));
}

TEST_F(OutputChecks, StoreLoadLoadsTheStoreAndTakesItsCardCount)
{
    // A second deck makes the store file, so the deck under test has no cards of its own and can
    // get them only by loading.
    TDeck source;
    QImage card(4, 4, QImage::Format_RGB32);
    card.fill(Qt::green);
    for (int num = 1; num <= 5; ++num)
        source.CardStore.StoreCard(num, card);
    ASSERT_TRUE(source.SaveStore(FilePath(QStringLiteral("cards.qls")), true));

    EXPECT_TRUE(Fresh(QStringLiteral("STORELOAD=cards.qls")).isEmpty());
    EXPECT_TRUE(deck.Window.StoreLoaded);
    EXPECT_EQ(deck.CardStore.CardCount(), 5);
    // The script has no CARDS line; the five cards of the store set the count.
    EXPECT_EQ(deck.Script().CardCount, 5);

    // A bare name is looked for in the folder a zip project was unpacked to.
    QTemporaryDir zipFolder;
    // The store is saved only in the unpacked folder, while the script names it under elsewhere/.
    // It can be found only if the folder part is dropped and the bare name is tried in ZipFolder.
    ASSERT_TRUE(source.SaveStore(QDir(zipFolder.path()).filePath(QStringLiteral("packed.qls")), true));
    deck.EditScript(TestKey()).ZipFolder = zipFolder.path();
    EXPECT_TRUE(Fresh(QStringLiteral("STORELOAD=elsewhere/packed.qls")).isEmpty());
    EXPECT_TRUE(deck.Window.StoreLoaded);

    // A file that is no store is refused, not loaded.
    QFile bad(FilePath(QStringLiteral("bad.qls")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no store");
    // Closed before the validation, so that the buffered bytes are on disk when the file is read
    // as a store.
    bad.close();
    EXPECT_EQ(Fresh(QStringLiteral("STORELOAD=bad.qls")), QStringList{"1: Invalid store file <bad.qls>"});
    // The flag was set by the store loaded before, so a refused file also has to clear it.
    EXPECT_FALSE(deck.Window.StoreLoaded);
}

TEST_F(OutputChecks, StoreLoadStopsUnpackingAtTheDecksBound)
{
    TDeck source;
    QImage card(4, 4, QImage::Format_RGB32);
    card.fill(Qt::green);
    source.CardStore.StoreCard(1, card);
    ASSERT_TRUE(source.SaveStore(FilePath(QStringLiteral("cards.qls")), true));

    // The default bound is 4 GiB. The cast comes before the shift because 4 << 30 does not fit
    // into an int.
    EXPECT_EQ(deck.Script().StoreUnpackLimit, qint64(4) << 30);
    // Ten bytes are less than any store with a card needs, so the bound can be tested with a small
    // file.
    deck.EditScript(TestKey()).StoreUnpackLimit = 10;
    EXPECT_EQ(Fresh(QStringLiteral("CARDS=3\nSTORELOAD=cards.qls")),
              QStringList{"2: Invalid store file <cards.qls>: The entry <store.qls> unpacks to more than 10 bytes"});
    EXPECT_FALSE(deck.Window.StoreLoaded);
    // A store refused halfway leaves no cards behind.
    EXPECT_EQ(deck.CardStore.CardCount(), 0);
}

// A packed store whose one entry unpacks to a gigabyte of zeros (within
// the unpacking bound) is refused at its first bytes: no file in the
// temporary folder or beside the deck, no copy of the entry in memory.
TEST_F(OutputChecks, StoreLoadRefusesAHugeEntryAtItsFirstBytes)
{
    {
        // The block around this object ends its life before the file is loaded: closing writes the
        // zip's directory, without which the file could not be opened as an archive.
        QuaZip zip(FilePath(QStringLiteral("zeros.qls")));
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        // 1024 blocks of 1 MiB make the gigabyte, written piece by piece so that the test does not
        // hold it in memory itself.
        ASSERT_TRUE(WriteZipEntryOfBlocks(zip, QStringLiteral("store.qls"), {}, QByteArray(1 << 20, '\0'), 1024, {}));
    }
    QTemporaryDir temporary;
    // Kept to be put back at the end. A null array means that the variable was not set, which is
    // different from set but empty.
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so anything unpacked there lands in a
    // folder that is known to be empty.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    // Listed after zeros.qls was written, so the store itself is part of both lists and only new
    // files make a difference. Hidden files are included.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    EXPECT_EQ(Fresh(QStringLiteral("STORELOAD=zeros.qls")), QStringList{"1: Invalid store file <zeros.qls>"});
    EXPECT_FALSE(deck.Window.StoreLoaded);
    // Validated a second time, because the first run was for the message and this one is for the
    // memory it takes.
    const qint64 peak = PeakMemoryDuring([&] { Validate(QStringLiteral("STORELOAD=zeros.qls")); });
    // A negative value would pass the upper limit below without having measured anything.
    EXPECT_GE(peak, 0);
    // 32 MiB leave room for ordinary work but are far below the gigabyte a copy of the entry would
    // take.
    EXPECT_LT(peak, qint64(32) << 20);

    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The environment belongs to the whole process, so later tests would otherwise get a temporary
    // folder that no longer exists.
    if (oldTemporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemporary);
}

TEST_F(OutputChecks, StoreLoadRefusesANameWithAControlCharacter)
{
    EXPECT_EQ(Fresh(QStringLiteral("STORELOAD=cards.qls") + QChar(0) + QStringLiteral(".txt")),
              QStringList{"1: Control character in file name <cards.qls\\0\\.txt>"});
    EXPECT_FALSE(deck.Window.StoreLoaded);
}

// Adds a local web server, so that downloads are tested without the network and the requests can
// be counted. Each test has its own server, so the counts begin at zero.
class DownloadChecks : public OutputChecks {
protected:
    // An address not entered here, such as /missing.png, is answered with status 404.
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        server.Set(QStringLiteral("/a.png"), {200, PngBytes(), {}});
        server.Set(QStringLiteral("/b.png"), {200, PngBytes(), {}});
        server.Set(QStringLiteral("/notes.txt"), {200, "notes", {}});
        // Answers with status 200 but without a picture, so this download can fail only when the
        // content is looked at.
        server.Set(QStringLiteral("/broken.png"), {200, "<html>not a picture</html>", {}});
    }

    QString Url(const char* path) const { return server.Url(QString::fromLatin1(path)); }

    LocalHttpServer server;
};

TEST_F(DownloadChecks, MissingFilesAreFetchedIntoTheScriptsFolder)
{
    // A bar separates the addresses. Without a second parameter each file takes the last part of
    // its address as its name.
    const QString line = QStringLiteral("DOWNLOAD=") + Url("/a.png") + QLatin1Char('|') + Url("/b.png");
    EXPECT_TRUE(Fresh(line).isEmpty());
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("a.png"))).isFile());
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("b.png"))).isFile());
    // A file that is there is not fetched again.
    Validate(line);
    // Two requests from the first validation and none from the second.
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST_F(DownloadChecks, LocalNamesCycleAndTakeTheAddressNumber)
{
    // One local name serves both addresses: it is used again for the second, and {§} becomes the
    // number of the address, giving pic1.png and pic2.png.
    Validate(QStringLiteral("DOWNLOAD=") + Url("/a.png") + QLatin1Char('|') + Url("/b.png")
             + QStringLiteral(",pics/pic{§}.png"));
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("pics/pic1.png"))).isFile());
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("pics/pic2.png"))).isFile());
    // The text file is kept although it is no picture, while the page sent as broken.png is
    // refused in the next test. The folders sub and dir are made on the way.
    Validate(QStringLiteral("DOWNLOAD=") + Url("/notes.txt") + QStringLiteral(",sub/dir/notes.txt"));
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("sub/dir/notes.txt"))).isFile());
    EXPECT_FALSE(deck.Script().HasErrors);
}

TEST_F(DownloadChecks, FailuresAreReportedAndLeaveNoFile)
{
    const QString missing = QStringLiteral("DOWNLOAD=") + Url("/missing.png");
    // A failure gives two messages: the first names the address, the second the reason.
    EXPECT_EQ(Fresh(missing), (QStringList{QStringLiteral("1: Error during download of <") + Url("/missing.png") + ">",
                                           "1: The server answered with the status 404"}));
    const QString broken = QStringLiteral("DOWNLOAD=") + Url("/broken.png");
    EXPECT_EQ(Fresh(broken), (QStringList{QStringLiteral("1: Error during download of <") + Url("/broken.png") + ">",
                                          "1: The file is no picture the program can read"}));
    // Nothing may remain under the name: a leftover file would count as present, and the next
    // validation would not fetch it again.
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("broken.png"))));
    EXPECT_TRUE(deck.Script().Lines[0].startsWith(QLatin1Char(';')));
}

TEST_F(DownloadChecks, AFolderThatCannotBeMadeIsReported)
{
    // A plain file stands where the name needs a folder, so the folder cannot be made.
    QFile blocker(FilePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString line = QStringLiteral("DOWNLOAD=") + Url("/a.png") + QStringLiteral(",blocker/a.png");
    EXPECT_EQ(Fresh(line), QStringList{QStringLiteral("1: Unable to create folder for file <blocker/a.png> : ") + line});
    // The folder is made before the address is asked, so this failure costs no request.
    EXPECT_TRUE(server.Requests().isEmpty());
}

// A name the script writes goes where it says, as every writer's does,
// also out of the script's folder.
TEST_F(DownloadChecks, NamesWrittenInTheScriptGoWhereTheyAreWritten)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    // A link inside the script's folder that leads out of it, for the third case.
    ASSERT_TRUE(QFile::link(outside.path(), FilePath(QStringLiteral("link"))));
    // An absolute name, one that climbs out with .. and one that leaves through the link. The
    // second goes into sub, back out and one further up, so it lands beside the script's folder.
    const struct {
        QString Written;
        QString Lands;
    } cases[] = {
        {QDir(outside.path()).filePath(QStringLiteral("abs.png")), QDir(outside.path()).filePath(QStringLiteral("abs.png"))},
        {QStringLiteral("sub/../../up.png"), QDir(folder.path()).filePath(QStringLiteral("../up.png"))},
        {QStringLiteral("link/linked.png"), QDir(outside.path()).filePath(QStringLiteral("linked.png"))},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Fresh(QStringLiteral("DOWNLOAD=") + Url("/a.png") + QLatin1Char(',') + c.Written).isEmpty())
            << c.Written.toStdString();
        EXPECT_TRUE(QFileInfo(c.Lands).isFile()) << c.Lands.toStdString();
    }
    // This file lies outside both temporary folders, so their cleaning up does not remove it.
    QFile::remove(QDir(folder.path()).filePath(QStringLiteral("../up.png")));

    // An unsaved script has no folder for a relative name.
    deck.SetFileName(QString());
    // Folder is set by hand while the file name stays empty, to show that a known folder alone is
    // not enough: a relative name needs a saved script.
    deck.EditScript(TestKey()).Folder = folder.path();
    // The downloads above have already made requests, so the count is compared with this one and
    // not with zero.
    const int asked = int(server.Requests().size());
    EXPECT_EQ(Fresh(QStringLiteral("DOWNLOAD=") + Url("/b.png")).size(), 1);
    EXPECT_EQ(server.Requests().size(), asked);
}

// The part of a name that came from linked data stays in the folder the
// line's own text leads to: nothing is fetched for it.
TEST_F(DownloadChecks, NamesFromLinkedDataStayInTheScriptsFolder)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), FilePath(QStringLiteral("link"))));
    const QString absolute = QDir(outside.path()).filePath(QStringLiteral("abs.png"));
    // The same ways out that the test before allows in a script's own text: absolute, climbing
    // directly, climbing through a subfolder and through a link. Here they come from a table cell.
    for (const QString& cell : {absolute, QStringLiteral("../a.png"), QStringLiteral("sub/../../a.png"),
                                QStringLiteral("link/a.png")}) {
        ASSERT_TRUE(WriteTestFile(FilePath(QStringLiteral("data.csv")), ("file\n" + cell + "\n").toUtf8()));
        // The label [file] is named after the column heading of data.csv, and its value is the
        // cell.
        const QString line = QStringLiteral("DOWNLOAD=") + Url("/a.png") + QStringLiteral(",[file]");
        const QStringList lines = Fresh(QStringLiteral("LINK=data.csv\n") + line);
        ASSERT_EQ(lines.size(), 1) << cell.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("2: File name outside the output folder <"))) << Str(lines[0]);
    }
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("../a.png"))));
    // The name is judged before the address is asked, so the refused cells have caused no request.
    EXPECT_TRUE(server.Requests().isEmpty());
    // Inside the folder it is fetched.
    ASSERT_TRUE(WriteTestFile(FilePath(QStringLiteral("data.csv")), "file\npics/in.png\n"));
    EXPECT_TRUE(Fresh(QStringLiteral("LINK=data.csv\nDOWNLOAD=") + Url("/a.png") + QStringLiteral(",[file]")).isEmpty());
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("pics/in.png"))).isFile());
}

TEST_F(DownloadChecks, AFailedDownloadTakesBackTheFoldersItMade)
{
    // One folder that exists and two below it that do not, to tell those the download made from
    // the one it found.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("kept")));
    const QString line = QStringLiteral("DOWNLOAD=") + Url("/missing.png") + QStringLiteral(",kept/new/deeper/a.png");
    EXPECT_EQ(Fresh(line).size(), 2);
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("kept"))).isDir()); // there before: stays
    // With new gone, deeper inside it is gone too.
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("kept/new"))));

    // A picture that does not load goes, and so do its new folders.
    Fresh(QStringLiteral("DOWNLOAD=") + Url("/broken.png") + QStringLiteral(",made/b.png"));
    // Here the server did answer and the content was refused, so the folders have to be taken back
    // on this later way out as well.
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("made"))));
    // A download that succeeds keeps them.
    EXPECT_TRUE(Fresh(QStringLiteral("DOWNLOAD=") + Url("/a.png") + QStringLiteral(",made/a.png")).isEmpty());
    // The same folder name as in the failed download before, which therefore did not get in the
    // way of this one.
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("made/a.png"))).isFile());
}

// A control character, raw or decoded from its escape code, would cut the
// name: nothing is fetched, written or made, and the line says why.
TEST_F(DownloadChecks, ANameWithAControlCharacterIsRefused)
{
    // The file that the first name would hit if it were cut at the null character. Its content
    // shows below whether it was overwritten.
    ASSERT_TRUE(WriteTestFile(FilePath(QStringLiteral("notes.txt")), "my notes"));
    const QString nul(QChar(0));
    const struct {
        QString line;
        QString shown;
    } cases[] = {
        {QStringLiteral("DOWNLOAD=") + Url("/a.png") + QStringLiteral(",notes.txt") + nul + QStringLiteral(".png"),
         QStringLiteral("notes.txt\\0\\.png")},
        {QStringLiteral("DOWNLOAD=") + Url("/a.png") + QLatin1Char('|') + Url("/b.png")
             + QStringLiteral(",sub/notes.txt\\0\\.png|x\\9\\y.png"),
         QStringLiteral("sub/notes.txt\\0\\.png")},
    };
    for (const auto& c : cases) {
        const QStringList lines = Fresh(c.line);
        ASSERT_FALSE(lines.isEmpty()) << c.line.toStdString();
        // Between the brackets the character is shown as its code; after the colon the line
        // follows as the script has it.
        EXPECT_EQ(lines[0], QStringLiteral("1: Control character in file name <") + c.shown + QStringLiteral("> : ")
                                + c.line);
    }
    EXPECT_EQ(Fresh(cases[1].line).size(), 2); // both names of the list are refused
    EXPECT_EQ(ReadTestFile(FilePath(QStringLiteral("notes.txt"))), QByteArray("my notes"));
    // The name is checked before its folder is made, so sub does not appear.
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("sub"))));
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(DownloadChecks, ASingleCardBuildFetchesNothing)
{
    // The address is one that can be fetched, as the tests above do, so only the SingleCard option
    // keeps the server from being asked.
    TValidateOptions single;
    single.SingleCard = true;
    Validate(QStringLiteral("DOWNLOAD=") + Url("/a.png"), single);
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
