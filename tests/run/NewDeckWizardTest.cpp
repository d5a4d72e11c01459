// The new-deck wizard's logic: the lines each choice writes, the checks and
// their messages, grid labels, picture lists from a folder, the LINK line
// with its layout, the print-shop templates taking precedence, the stored
// choices, and a whole generated script validated and built.
#include "run/NewDeckWizard.h"
#include "run/BatchRun.h"
#include "run/DataLayout.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "toolkit/NamedColors.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

namespace {

// Puts no newline after the last line, so the test that writes a script file adds one itself.
QString Lines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// Returns the lines alone and drops the notes. The default environment has no FolderFiles
// function, no comment prefix and no visual options, so a case that depends on one of them must
// pass its own.
QStringList Script(const TNewDeckChoices& choices, const TNewDeckEnvironment& environment = {})
{
    return BuildNewDeckScript(choices, environment).Lines;
}

TEST(NewDeckWizard, DefaultChoicesGiveSixLines)
{
    // Untouched choices write no CARDS, GAP or MARGINS line. The page is centred by default, which
    // shows as the HV that ends PAGE, and margins are written only for a page that is not centred.
    EXPECT_EQ(Script(TNewDeckChoices()),
              (QStringList{"BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9",
                           "BASERANGE=,ON"}));
}

TEST(NewDeckWizard, EachChoiceWritesItsLines)
{
    // Each case changes a fresh set of defaults and lists the whole script it expects, so a line
    // that is extra, lost or out of place fails as well as a wrong value.
    const struct {
        const char* Name;
        std::function<void(TNewDeckChoices&)> Choose;
        QStringList Lines;
    } cases[] = {
        {"colour and thickness",
         [](TNewDeckChoices& c) {
             c.BorderColor = "#FF0000";
             c.BorderThickness = "0.2";
         },
         {"BORDER=RECTANGLE,#FF0000,0.2", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9",
          "BASERANGE=,ON"}},
        {"colour alone",
         [](TNewDeckChoices& c) {
             c.Border = TWizBorder::Rounded;
             c.BorderColor = "#00FF00";
         },
         {"BORDER=ROUNDED,#00FF00", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9",
          "BASERANGE=,ON"}},
        {"thickness alone takes black",
         [](TNewDeckChoices& c) {
             // The thickness is the third value of BORDER, so an empty colour cannot simply be
             // left out: #000000 is written to keep the thickness in its place.
             c.Border = TWizBorder::Mark;
             c.BorderThickness = "0.1";
         },
         {"BORDER=MARK,#000000,0.1", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9",
          "BASERANGE=,ON"}},
        {"no border keeps neither",
         [](TNewDeckChoices& c) {
             // Colour and thickness may still be filled in from an earlier choice; with no border
             // both are ignored.
             c.Border = TWizBorder::None;
             c.BorderColor = "#00FF00";
             c.BorderThickness = "1";
         },
         {"BORDER=NONE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9", "BASERANGE=,ON"}},
        {"A3 in millimetres, landscape, 600 DPI, not centred, no base range",
         [](TNewDeckChoices& c) {
             // PAGE keeps the portrait order 297,420 and leaves the turn to the word LANDSCAPE.
             // Without centring HV goes and MARGINS is written as left, right, top, bottom: 5 and
             // 7.5 are set here, and the two 1s are the defaults.
             c.PageSize = TWizPageSize::A3;
             c.Units = TWizUnits::Mm;
             c.Orientation = TWizOrientation::Landscape;
             c.Dpi = TWizDpi::Dpi600;
             c.CenterPage = false;
             c.MarginLeft = "5";
             c.MarginTop = "7.5";
             c.BaseRange = TWizBaseRange::Off;
             c.CardWidth = "63";
             c.CardHeight = "88";
         },
         {"BORDER=RECTANGLE", "UNIT=MM", "PAGE=297,420,LANDSCAPE", "DPI=600", "CARDSIZE=63,88", "MARGINS=5,1,7.5,1"}},
        {"Letter in inches, 150 DPI, 54 cards",
         [](TNewDeckChoices& c) {
             // The unit decides how a named page size is written, here 8.5,11 for inches. The card
             // size is copied as typed and not converted, so the case sets it in inches too. CARDS
             // goes before BORDER.
             c.PageSize = TWizPageSize::Letter;
             c.Units = TWizUnits::Inch;
             c.Dpi = TWizDpi::Dpi150;
             c.CardNumber = "54";
             c.CardWidth = "2.5";
             c.CardHeight = "3.5";
         },
         {"CARDS=54", "BORDER=RECTANGLE", "UNIT=INCH", "PAGE=8.5,11,PORTRAIT,HV", "DPI=150", "CARDSIZE=2.5,3.5",
          "BASERANGE=,ON"}},
        {"custom page and DPI",
         [](TNewDeckChoices& c) {
             c.PageSize = TWizPageSize::Custom;
             c.PageWidth = "30";
             c.PageHeight = "45.5";
             c.Dpi = TWizDpi::Custom;
             c.CustomDpi = "200";
         },
         {"BORDER=RECTANGLE", "UNIT=CM", "PAGE=30,45.5,PORTRAIT,HV", "DPI=200", "CARDSIZE=6,9", "BASERANGE=,ON"}},
        {"two gaps",
         [](TNewDeckChoices& c) {
             c.GapHorizontal = "0.2";
             c.GapVertical = "0.5";
         },
         {"BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9", "GAP=0.2,0.5",
          "BASERANGE=,ON"}},
        // A vertical gap alone is kept, not dropped with the zero beside it.
        {"one gap",
         [](TNewDeckChoices& c) { c.GapVertical = "0.5"; },
         {"BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9", "GAP=0,0.5",
          "BASERANGE=,ON"}},
        {"zero gaps written otherwise",
         [](TNewDeckChoices& c) {
             // A gap is judged by its value, not its text: "0.0" and "00" both count as zero, and
             // two zero gaps write no GAP line.
             c.GapHorizontal = "0.0";
             c.GapVertical = "00";
         },
         {"BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9", "BASERANGE=,ON"}},
        {"image and text lists",
         [](TNewDeckChoices& c) {
             // Each list is set off by an empty line before it, the images before the texts. The
             // lines themselves are copied unchanged.
             c.BaseRange = TWizBaseRange::Off;
             c.ImageLines = QStringList{"IMAGE=1,a.png,0,0,6,9", "IMAGE=2,b.png,0,0,6,9"};
             c.TextLines = QStringList{"FONT=Arial,12,,#000000", "TEXT=1-,\"Hello\",0,0,6,2"};
         },
         {"BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300", "CARDSIZE=6,9", "",
          "IMAGE=1,a.png,0,0,6,9", "IMAGE=2,b.png,0,0,6,9", "", "FONT=Arial,12,,#000000",
          "TEXT=1-,\"Hello\",0,0,6,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TNewDeckChoices choices;
        c.Choose(choices);
        EXPECT_EQ(Script(choices), c.Lines) << Lines(Script(choices)).toStdString();
    }
}

TEST(NewDeckWizard, ColourLabelsComeFirst)
{
    TNewDeckChoices choices;
    choices.ColorLabels = true;
    choices.CardNumber = "3";
    const QStringList lines = Script(choices);
    const qsizetype colours = NamedColorTable().size();
    // One label for each named colour, one empty line, then seven lines: CARDS and the six of the
    // default script. ASSERT guards the indexed reads below.
    ASSERT_EQ(lines.size(), colours + 1 + 7);
    EXPECT_EQ(lines.first(), QStringLiteral("[") + QString::fromUtf16(NamedColorTable()[0].Name) + "]="
                                 + QLatin1String(NamedColorTable()[0].Value));
    EXPECT_EQ(lines[colours], QString());
    EXPECT_EQ(lines[colours + 1], QStringLiteral("CARDS=3"));
}

TEST(NewDeckWizard, ChecksSayWhatIsWrongInOrder)
{
    // The expected lists are complete and in order, so a check that reports twice, or reports a
    // field not in use, fails too.
    const struct {
        const char* Name;
        std::function<void(TNewDeckChoices&)> Choose;
        QStringList Messages;
    } cases[] = {
        {"a border colour", [](TNewDeckChoices& c) { c.BorderColor = " red "; },
         {"<red> is not a valid border color."}},
        {"no border: its colour is not looked at",
         [](TNewDeckChoices& c) {
             // The same text that is refused above passes here, because a script without a border
             // never uses the colour.
             c.Border = TWizBorder::None;
             c.BorderColor = "red";
         },
         {}},
        {"custom page",
         [](TNewDeckChoices& c) {
             // An empty field is a mistake of its own and is quoted as <>. Width and height are
             // looked at only for a custom page.
             c.PageSize = TWizPageSize::Custom;
             c.PageWidth = "";
             c.PageHeight = "2x";
         },
         {"<> is not a valid page width.", "<2x> is not a valid page height."}},
        {"custom DPI", [](TNewDeckChoices& c) {
             // The DPI must be a whole number, so a fraction is refused even though it is a valid
             // number elsewhere.
             c.Dpi = TWizDpi::Custom;
             c.CustomDpi = "72.5";
         },
         {"<72.5> is not a valid DPI value."}},
        {"every number at once",
         [](TNewDeckChoices& c) {
             // Validation does not stop at the first mistake. The values cover a sign, letters,
             // two points, a point without digits, an empty field, an inner space and an exponent.
             // "5.0" fails because a card number must be whole.
             c.GapHorizontal = "-1";
             c.GapVertical = "a";
             c.CardWidth = "1.2.3";
             c.CardHeight = ".";
             c.MarginLeft = "";
             c.MarginRight = "1 1";
             c.MarginTop = "x";
             c.MarginBottom = "1e2";
             c.CardNumber = "5.0";
         },
         {"<-1> is not a valid horizontal gap.", "<a> is not a valid vertical gap.",
          "<1.2.3> is not a valid card width.", "<.> is not a valid card height.", "<> is not a valid left margin.",
          "<1 1> is not a valid right margin.", "<x> is not a valid top margin.",
          "<1e2> is not a valid bottom margin.", "<5.0> is not a valid card number."}},
        {"margins are checked even when the page is centred", [](TNewDeckChoices& c) { c.MarginTop = "?"; },
         {"<?> is not a valid top margin."}},
        {"grid labels",
         [](TNewDeckChoices& c) {
             // Zero is refused like a word: the cell size is the card size divided by these
             // numbers.
             c.GridLabels = true;
             c.GridRows = "two";
             c.GridColumns = "0";
         },
         {"<two> is not a valid row number.", "<0> is not a valid column number."}},
        // A grid is bounded, so that a slip of the finger writes no
        // million labels.
        {"a grid too large",
         [](TNewDeckChoices& c) {
             // Only the row number is reported; 100 columns still pass.
             c.GridLabels = true;
             c.GridRows = "101";
             c.GridColumns = "100";
         },
         {"<101> is not a valid row number."}},
        {"grid values without grid labels", [](TNewDeckChoices& c) { c.GridRows = "x"; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TNewDeckChoices choices;
        c.Choose(choices);
        // The checks also tidy the choices they are given, which is why " red " in the first case
        // is quoted as <red>. Each case therefore starts from its own copy.
        EXPECT_EQ(ValidateNewDeck(choices, QLatin1Char('.')), c.Messages);
    }
}

TEST(NewDeckWizard, NumbersTypedWithTheLocalesSeparatorAreKeptWithAPoint)
{
    TNewDeckChoices choices;
    // ValidateNewDeck rewrites the choices in place: blanks around a value go and the locale's
    // separator becomes a point, so " 6,35 " turns into "6.35".
    choices.CardWidth = " 6,35 ";
    choices.CardHeight = "8,89";
    choices.GapHorizontal = "0,2";
    choices.BorderColor = " #FF0000 ";
    choices.CustomDpi = " 300 "; // not checked: the DPI is not custom
    EXPECT_TRUE(ValidateNewDeck(choices, QLatin1Char(',')).isEmpty());
    EXPECT_EQ(choices.CardWidth, QStringLiteral("6.35"));
    EXPECT_EQ(choices.CardHeight, QStringLiteral("8.89"));
    EXPECT_EQ(choices.GapHorizontal, QStringLiteral("0.2"));
    EXPECT_EQ(choices.BorderColor, QStringLiteral("#FF0000"));
    EXPECT_EQ(choices.CustomDpi, QStringLiteral(" 300 "));
    // The script has to be built after the checks. The comma separates values in a script, so an
    // unconverted 6,35 and 8,89 would read as four numbers in CARDSIZE.
    EXPECT_TRUE(Script(choices).contains(QStringLiteral("CARDSIZE=6.35,8.89")));
    // With "." as the locale's separator a comma stays a mistake.
    choices.CardWidth = "6,35";
    // The other fields were already rewritten with points by the first call, so the width is the
    // only one refused.
    EXPECT_EQ(ValidateNewDeck(choices, QLatin1Char('.')), QStringList{"<6,35> is not a valid card width."});
}

TEST(NewDeckWizard, GridLabelsCoverTheCardRowAfterRow)
{
    // Three rows and two columns, in that order of arguments. Cells are 6 / 2 = 3 wide and 9 / 3 =
    // 3 high, and the numbering runs across a row before it goes down.
    EXPECT_EQ(GridCellLines("6", "9", 3, 2),
              (QStringList{"[Cell1]=0,0,3,3", "[Cell2]=3,0,3,3", "[Cell3]=0,3,3,3", "[Cell4]=3,3,3,3",
                           "[Cell5]=0,6,3,3", "[Cell6]=3,6,3,3"}));
    // With twelve cells the numbers are padded to two digits. Cells are 6 / 3 = 2 by 9 / 4 = 2.25,
    // so index 4, the fifth cell, is the second of the second row, at 2,2.25.
    const QStringList twelve = GridCellLines("6", "9", 4, 3);
    ASSERT_EQ(twelve.size(), 12);
    EXPECT_EQ(twelve.first(), QStringLiteral("[Cell01]=0,0,2,2.25"));
    EXPECT_EQ(twelve[4], QStringLiteral("[Cell05]=2,2.25,2,2.25"));
    EXPECT_EQ(twelve.last(), QStringLiteral("[Cell12]=4,6.75,2,2.25"));
    // Fractions in the shortest form of 15 significant digits.
    EXPECT_EQ(GridCellLines("6.35", "9", 1, 7)[2], QStringLiteral("[Cell3]=1.81428571428571,0,0.907142857142857,9"));

    TNewDeckChoices choices;
    choices.GridLabels = true;
    choices.GridRows = "1";
    choices.GridColumns = "2";
    choices.GridVisible = true;
    choices.CardNumber = "10";
    const QStringList lines = Script(choices);
    // The visible grid follows the labels after an empty line. Its range 1-10 comes from the card
    // number, its frame is the whole card, and it ends with columns before rows: 2,1 for one row
    // of two.
    EXPECT_EQ(lines.mid(lines.size() - 5), (QStringList{"", "[Cell1]=0,0,3,9", "[Cell2]=3,0,3,9", "",
                                                        "GRID=1-10,0,0,6,9,#000000,0,2,1"}));
}

TEST(NewDeckWizard, PicturesOfAFolder)
{
    // The extension is matched in any case, and the order ignores case too, so a.Gif comes before
    // A.jpg. The list drops .tif, a bare "png" without a point and ".png" without a name.
    EXPECT_EQ(FolderPictures({"b.PNG", "notes.txt", "A.jpg", "c.jpeg", "d.bmp", "e.gif", "f.tif", "png", "a.Gif",
                              ".png"}),
              (QStringList{"a.Gif", "A.jpg", "b.PNG", "c.jpeg", "d.bmp", "e.gif"}));

    // By default the script holds a DIRFILES call with the quoted folder instead of file names, so
    // this case needs no FolderFiles function.
    TNewDeckChoices choices;
    choices.BaseRange = TWizBaseRange::Off;
    choices.ImageFolder = "/x/my pics";
    const QStringList dirFiles = Script(choices);
    EXPECT_EQ(dirFiles.mid(5), (QStringList{"", "[IMAGELIST]=DIRFILES(\"/x/my pics\")", "",
                                            "IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,6,9,0,P"}));

    choices.ImageNames = TWizImageNames::FileNames;
    TNewDeckEnvironment environment;
    // The lambda holds this list by reference, so assigning to files below changes what the next
    // script build finds in the folder.
    QStringList files{"b.png", "a.JPG", "read me.txt"};
    environment.FolderFiles = [&files](const QString& folder) {
        EXPECT_EQ(folder, QStringLiteral("/x/my pics"));
        return files;
    };
    // All names form one quoted text spread over lines: the quote opens before the first path, "|"
    // ends each path but the last, and the quote closes after the last. The text file is filtered
    // out and a.JPG sorts before b.png.
    EXPECT_EQ(Script(choices, environment).mid(5),
              (QStringList{"", "{[IMAGELIST]=", "\"/x/my pics/a.JPG|", "/x/my pics/b.png\"", "}", "",
                           "IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,6,9,0,P"}));
    // A single file is first and last at once, so its line carries both quotes and no "|". Index 7
    // comes after five settings lines, the empty line and the label's opening.
    files = {"only.png"};
    EXPECT_EQ(Script(choices, environment).mid(7, 1), QStringList{"\"/x/my pics/only.png\""});
    // An empty folder still writes the label, with nothing between its braces and no stray quotes.
    files.clear();
    EXPECT_EQ(Script(choices, environment).mid(5, 3), (QStringList{"", "{[IMAGELIST]=", "}"}));
}

TEST(NewDeckWizard, TheFirstChosenShopTemplateWinsWithoutChecks)
{
    TNewDeckChoices choices;
    choices.CardWidth = "wide"; // not checked with a template
    // A choice counts from 1, with 0 for no template, while PrintShopTemplate counts from 0. So
    // the 1 for PrintAndPlay is template 0, and the 3 for GameCrafter below is template 2. Of two
    // shops chosen, the one earlier in the array wins, whatever order they are set in.
    choices.Templates[int(TPrintShop::PrintersStudio)] = 2;
    choices.Templates[int(TPrintShop::PrintAndPlay)] = 1;
    TNewDeckEnvironment environment;
    environment.CommentPrefix = "'";
    const TNewDeckOutcome outcome = ConfirmNewDeck(choices, environment, QLatin1Char('.'));
    EXPECT_TRUE(outcome.Valid);
    EXPECT_TRUE(outcome.Messages.isEmpty());
    EXPECT_EQ(outcome.Lines, PrintShopTemplate(TPrintShop::PrintAndPlay, 0, "'"));
    choices.Templates = {0, 0, 0, 3};
    EXPECT_EQ(ConfirmNewDeck(choices, environment, QLatin1Char('.')).Lines,
              PrintShopTemplate(TPrintShop::GameCrafter, 2, "'"));

    // Without a template the card width left over from above is checked after all. A refused
    // outcome carries messages and no lines, so no half-made script can be taken from it.
    choices.Templates = {};
    const TNewDeckOutcome refused = ConfirmNewDeck(choices, environment, QLatin1Char('.'));
    EXPECT_FALSE(refused.Valid);
    EXPECT_EQ(refused.Messages, QStringList{"<wide> is not a valid card width."});
    EXPECT_TRUE(refused.Lines.isEmpty());
}

TEST(NewDeckWizard, StoredChoicesComeBackAndOddValuesReadAsDefaults)
{
    ProgramFolderScope program;
    TNewDeckChoices loaded;
    // Nothing is stored yet, so loading must put the defaults over these two values and not leave
    // them standing.
    loaded.CardWidth = "x";
    loaded.CenterPage = false;
    LoadNewDeckSettings(loaded);
    EXPECT_EQ(Script(loaded), Script(TNewDeckChoices()));

    // The values differ from the defaults so that a setting lost on the way shows up in the
    // script.
    TNewDeckChoices saved;
    saved.Border = TWizBorder::None;
    saved.BorderColor = "#123456";
    saved.BorderThickness = "0.3";
    saved.CardWidth = "6.35";
    saved.CardHeight = "8.89";
    saved.PageSize = TWizPageSize::Custom;
    saved.PageWidth = "30";
    saved.PageHeight = "40";
    saved.Orientation = TWizOrientation::Landscape;
    saved.Units = TWizUnits::Inch;
    // Margins reach the script only when the page is not centred, so this must be off for the four
    // values below to be compared.
    saved.CenterPage = false;
    saved.MarginLeft = "2";
    saved.MarginRight = "3";
    saved.MarginTop = "4";
    saved.MarginBottom = "5";
    saved.Dpi = TWizDpi::Custom;
    saved.CustomDpi = "240";
    saved.CardNumber = "54";
    saved.GapHorizontal = "0.1";
    saved.GapVertical = "0.2";
    saved.BaseRange = TWizBaseRange::Off;
    // Neither the lists, the Miscellaneous tab nor the link file is kept.
    saved.LinkFile = "/x/cards.csv";
    saved.ImageLines = QStringList{"IMAGE=1,a.png,0,0,1,1"};
    saved.GridLabels = true;
    saved.ImageFolder = "/x";
    saved.Templates = {1, 0, 0, 0};
    SaveNewDeckSettings(saved);
    // With no border the script shows no thickness, so the stored key is read directly.
    EXPECT_EQ(IniReadStr("wizard", "wiz_bor_whi", QString()), QStringLiteral("0.3"));
    // Choices from a list are stored as their index, 3 for the custom page. The fallback of -1
    // would show that the key was never written.
    EXPECT_EQ(IniReadInt("wizard", "wiz_page_size", -1), 3);

    TNewDeckChoices again;
    LoadNewDeckSettings(again);
    // What should come back is the saved set with the fields that are not stored reset to their
    // defaults.
    TNewDeckChoices expected = saved;
    expected.LinkFile.clear();
    expected.ImageLines.clear();
    expected.GridLabels = false;
    expected.ImageFolder.clear();
    expected.Templates = {};
    // Comparing the scripts checks the loaded fields through the lines they write. Fields that
    // leave no trace there are checked one by one below.
    EXPECT_EQ(Script(again), Script(expected));
    EXPECT_EQ(again.Templates, expected.Templates);
    EXPECT_FALSE(again.GridLabels);

    // An index no radio group has reads as its default.
    IniWriteInt("wizard", "wiz_border", 9);
    IniWriteInt("wizard", "wiz_units", -1);
    IniWriteInt("wizard", "wiz_dpi", 4);
    LoadNewDeckSettings(again);
    // Before this load the object held no border, inches and a custom DPI, so these defaults show
    // that an index out of range resets the field and does not keep its old value.
    EXPECT_EQ(again.Border, TWizBorder::Rectangle);
    EXPECT_EQ(again.Units, TWizUnits::Cm);
    EXPECT_EQ(again.Dpi, TWizDpi::Dpi300);
}

// These tests need files on disk and, for the last one, a session to run a script in. Inside the
// fixture the name Script means SessionTest's member, which hides the function at the top, so they
// call BuildNewDeckScript or ConfirmNewDeck themselves.
class NewDeckWizardFiles : public SessionTest {};

TEST_F(NewDeckWizardFiles, TheLinkLineAndItsLayout)
{
    // The blank in the name matters: it makes the LINK line quote the path. The path of empty.csv
    // further down is written without quotes.
    const QString data = Path(QStringLiteral("my cards.csv"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("layout/cards.csv")), data));
    TNewDeckChoices choices;
    choices.BaseRange = TWizBaseRange::Off;
    choices.LinkFile = data;
    TNewDeckScript script = BuildNewDeckScript(choices, {});
    EXPECT_EQ(script.Lines.mid(5), (QStringList{"", "LINK=\"" + data + "\""}));
    EXPECT_TRUE(script.Notes.isEmpty());

    choices.AutoLayout = true;
    choices.UseFrames = true;
    TNewDeckEnvironment environment;
    environment.CommentPrefix = "'";
    environment.VisualOptions = "HV, 50, 50";
    script = BuildNewDeckScript(choices, environment);
    // The expected layout comes from the layout builder itself, given the same options. This
    // checks that the wizard passes its choices and environment on, and not the layout's own
    // rules.
    TDataLayoutOptions options;
    options.UseFrames = true;
    options.CommentPrefix = "'";
    options.VisualOptions = "HV, 50, 50";
    QString error;
    // The layout starts straight after LINK: five settings lines, an empty line and LINK take
    // indexes 0 to 6.
    EXPECT_EQ(script.Lines.mid(7), BuildWizardVisual(data, options, error));
    EXPECT_EQ(script.Lines[7], QStringLiteral("VISUAL=HV, 50, 50"));

    // A file without columns: the LINK line stays and the user is told.
    const QString empty = Path(QStringLiteral("empty.csv"));
    ASSERT_TRUE(WriteTestFile(empty, QByteArray()));
    choices.LinkFile = empty;
    script = BuildNewDeckScript(choices, environment);
    EXPECT_EQ(script.Lines.mid(5), (QStringList{"", "LINK=" + empty}));
    ASSERT_EQ(script.Notes.size(), 1);
    EXPECT_TRUE(script.Notes[0].contains(QLatin1String("empty.csv")));
    // A missing file gives no LINK line, and says so.
    choices.LinkFile = Path(QStringLiteral("gone.csv"));
    script = BuildNewDeckScript(choices, environment);
    // Only the five settings lines remain: the empty line that goes before LINK is left out with
    // it, and no layout is written although it was asked for.
    EXPECT_EQ(script.Lines.size(), 5);
    EXPECT_EQ(script.Notes, QStringList{"File not found <" + choices.LinkFile + ">: no LINK line was written."});
}

TEST_F(NewDeckWizardFiles, AWholeGeneratedScriptValidatesAndBuilds)
{
    // The pictures are copied twice: into pics for the picture list, and beside cards.csv.
    QDir().mkpath(Path(QStringLiteral("pics")));
    for (const char* name : {"fire.png", "water.png"})
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("layout/") + name), Path(QStringLiteral("pics/") + name)));
    const QString data = Path(QStringLiteral("cards.csv"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("layout/cards.csv")), data));
    for (const char* name : {"fire.png", "water.png"})
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("layout/") + name), Path(QLatin1String(name))));

    TNewDeckChoices choices;
    choices.BorderColor = "#0000FF";
    choices.BorderThickness = "0.1";
    choices.CardWidth = "6.35";
    choices.CardHeight = "8.89";
    choices.Dpi = TWizDpi::Custom;
    choices.CustomDpi = "100";
    choices.CardNumber = "2";
    choices.GapHorizontal = "0.2";
    // The text uses [Cell1], a label that exists only because grid labels are switched on below,
    // so the run also depends on the generated labels.
    choices.TextLines = QStringList{"FONT=Arial,10,,#000000", "TEXT=1-,[Cell1],0,0,3,3"};
    choices.GridLabels = true;
    choices.GridRows = "3";
    choices.GridColumns = "2";
    choices.GridVisible = true;
    choices.ImageFolder = Path(QStringLiteral("pics"));
    choices.ImageNames = TWizImageNames::FileNames;
    choices.LinkFile = data;
    choices.AutoLayout = true;
    choices.LinkVisibleGrid = true;
    // Goes through the checks and the build as one step. If the choices are refused there are no
    // lines to run, so the test stops and prints the messages.
    const TNewDeckOutcome outcome = ConfirmNewDeck(choices, {}, QLatin1Char('.'));
    ASSERT_TRUE(outcome.Valid) << Lines(outcome.Messages).toStdString();
    EXPECT_TRUE(outcome.Notes.isEmpty()) << Lines(outcome.Notes).toStdString();

    const QString script = SessionTest::Script(QStringLiteral("deck.qlr"), Lines(outcome.Lines) + '\n');
    // Runs the script as a command line would, with /CREATEPNG writing an image for each card. On
    // failure the log and the generated lines are printed, since the script exists nowhere else in
    // the test's output.
    const TBatchOutcome run = RunCommandLine(ParseCommandLine({script, QStringLiteral("/CREATEPNG")}), session);
    ASSERT_EQ(run.ExitStatus, 0) << session.Log().History().join('\n').toStdString() << '\n'
                                 << Lines(outcome.Lines).toStdString();
    EXPECT_EQ(session.Deck().Script().CardCount, 2);
    // 6.35 x 8.89 cm at 100 DPI.
    const QImage card(Path(QStringLiteral("deck_1.png")));
    // 6.35 / 2.54 = 2.5 inches and 8.89 / 2.54 = 3.5 inches, which at 100 DPI is 250 by 350
    // pixels. An image that could not be loaded has no such size, so a missing file fails here
    // too.
    EXPECT_EQ(card.size(), QSize(250, 350));
    // The blue border along the card's edge.
    EXPECT_EQ(QColor(card.pixel(125, 0)), QColor(0, 0, 255));
}

} // namespace
