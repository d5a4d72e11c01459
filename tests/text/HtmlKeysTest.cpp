// HTMLKEY and HTMLIMAGE: the definitions their lines store, the keys
// applied to a text (plain, regular expression, replace character) and the
// img markup and placement of the pictures, to the character.
#include "HtmlTestSupport.h"

#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"
#include "text/html/HtmlImages.h"
#include "text/html/HtmlKeys.h"
#include "toolkit/TListHImage.h"
#include "toolkit/ValueClasses.h"

#include <QFileInfo>

namespace {

// Checks keys first and pictures second. A key goes from an HTMLKEY line into deck.Run.HtmlKeys,
// and Apply runs the stored keys over a text. For pictures the chain is tested link by link:
// ImageTags turns one THImage into markup, PlaceHtmlImages puts that markup in place of the key in
// a document, and the HTMLIMAGE tests check how a line fills the THImage. The first two links need
// no deck, so their tests build the picture by hand.
class HtmlKeys : public HtmlDeck {
protected:
    // The card number goes into the record of use that the key keeps, so tests of that record pass
    // it explicitly.
    QString Apply(const QString& text, int card = 1) { return ApplyHtmlKeys(deck.Run, text, card); }
};

TEST_F(HtmlKeys, Replacements)
{
    // The lines with b in the fourth field need this tag. Without it they would log a warning and
    // leave the text unwrapped.
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,12"));
    // After the font tag come the switches, the replace character, the from list and the to list.
    // With F the tag wraps the found text alone, not the whole replacement: [<b>7</b>] against
    // <b>[7]</b>. In the case with x|y the found x2y first becomes 121, since the single to value
    // serves both entries, and then takes the place of the #. An empty to value removes them and
    // leaves 2.
    const struct {
        const char* Line;
        const char* Text;
        const char* Result;
    } cases[] = {
        {"1-4,(one),\"First\"", "a (ONE) b (one)", "a First b First"},
        {"1-4,(one),\"First\",b", "(one)", "<b>First</b>"},
        {"1-4,(one),\"First\",b,Z", "(one)", "<nobr><b>First</b></nobr>"},
        {"1-4,Cat,\"dog\",,C", "Cat CAT", "dog CAT"},
        {"1-4,(one),\"\"", "a(one)b", "ab"},
        // Regular expressions keep the key's case; the found text is replaced literally.
        {"1-4,ab+,\"X$1\",,R", "xAbbb ab", "xX$1 X$1"},
        {"1-4,ab+,\"X\",,RC", "xAbbb ab", "xAbbb X"},
        // A replace character stands for the found text, after the from/to substitutions.
        {"1-4,[0-9]+,\"<i>#</i>\",,R,#", "a 12 b 3", "a <i>12</i> b <i>3</i>"},
        {"1-4,[0-9]+,\"[#]\",b,R,#", "7", "<b>[7]</b>"},
        {"1-4,[0-9]+,\"[#]\",b,RF,#", "7", "[<b>7</b>]"},
        {"1-4,[xy0-9]+,\"#\",,R,#,x|y,1", "x2y", "121"},
        {"1-4,[xy0-9]+,\"#\",,R,#,x|y,", "x2y", "2"},
    };
    for (const auto& c : cases) {
        // Leaves one key at a time, since keys of earlier cases would be applied to the text as
        // well.
        deck.Run.ClearHtmlKeys();
        Run(Cmd::HTMLKEY, QString::fromLatin1(c.Line));
        EXPECT_EQ(Apply(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Result)) << c.Line;
    }
}

TEST_F(HtmlKeys, KeysAreStoredDeletedAndRecordTheirUse)
{
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,(one),\"First\""));
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,a[bc]+,\"X\",,R"));
    ASSERT_EQ(deck.Run.HtmlKeys.Count(), 2);
    // A plain key is stored in capitals because it is searched without regard to case. An
    // expression must stay as written, as capitals could change its meaning, \d into \D for
    // example.
    EXPECT_EQ(deck.Run.HtmlKeys[0], QStringLiteral("(ONE)"));
    EXPECT_EQ(deck.Run.HtmlKeys[1], QStringLiteral("a[bc]+"));

    Apply(QStringLiteral("(one)"), 1);
    Apply(QStringLiteral("(One) ab"), 3);
    const TObjStrBool* plain = deck.Run.HtmlKeys.ObjectAs<TObjStrBool>(0);
    // Cards 1 and 3 each used the key once, in different case. Count holds the number of uses and
    // Str6 the cards, separated by commas.
    EXPECT_EQ(plain->Count, 2);
    EXPECT_EQ(plain->Str6, QStringLiteral("1,3"));
    // The expression's use is looked for as its key less the last character.
    EXPECT_EQ(deck.Run.HtmlKeys.ObjectAs<TObjStrBool>(1)->Count, 0);
    Apply(QStringLiteral("a[bc]"), 2);
    EXPECT_EQ(deck.Run.HtmlKeys.ObjectAs<TObjStrBool>(1)->Count, 1);

    // A redefinition keeps the record; range and key alone, or D, delete.
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,(ONE),\"Second\""));
    EXPECT_EQ(deck.Run.HtmlKeys.ObjectAs<TObjStrBool>(0)->Count, 2);
    EXPECT_EQ(Apply(QStringLiteral("(one)")), QStringLiteral("Second"));
    // Removing the plain key moves the expression to index 0; the line with D then removes that
    // one too.
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,(one)"));
    EXPECT_EQ(deck.Run.HtmlKeys.Count(), 1);
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,a[bc]+,\"X\",,RD"));
    EXPECT_EQ(deck.Run.HtmlKeys.Count(), 0);
    // Outside its range a line does nothing.
    EXPECT_FALSE(Run(Cmd::HTMLKEY, QStringLiteral("2,(one),\"First\""), 1));
    EXPECT_EQ(deck.Run.HtmlKeys.Count(), 0);
}

TEST_F(HtmlKeys, BadExpressionAndUnknownFontTagAreReportedWithTheirLine)
{
    // Drops what was logged before, so the two lines below are those of the two commands, in their
    // order.
    NewLogLines();
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,(ab,\"X\",,R"));
    Run(Cmd::HTMLKEY, QStringLiteral("1-4,key,\"X\",nofont"));
    const QStringList lines = NewLogLines();
    // Stops the test here if a line is missing, because the next checks index into the list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Invalid regular expression <(ab>"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Font tag <nofont> not found"))) << lines[1].toStdString();
    // The bad expression is not stored; the key without its tag is.
    ASSERT_EQ(deck.Run.HtmlKeys.Count(), 1);
    EXPECT_EQ(Apply(QStringLiteral("key")), QStringLiteral("X"));
}

// ---- Pictures ----

THImage Picture(const char* files = "a.png")
{
    // The key is in capitals, the form in which an HTMLIMAGE line stores it. Files are separated
    // by bars, so their number is the bars plus one: "1.png|2.png|3.png" has two bars and gives 3.
    // The count must match the list, since this helper sets both by hand.
    THImage image;
    image.Key = QStringLiteral("(ONE)");
    image.Files = QString::fromLatin1(files);
    image.FileCount = int(image.Files.count(QLatin1Char('|'))) + 1;
    image.Width = 20;
    image.Height = 10;
    return image;
}

TEST(HtmlImageTags, Markup)
{
    // Applies one change to a fresh picture and returns the copy, so no case inherits a setting
    // from another.
    const auto with = [](auto change) {
        THImage image = Picture();
        change(image);
        return image;
    };
    // Margins are written in the CSS order top, right, bottom, left, and a side not given becomes
    // 0px once another is set. An Align of 2 becomes an align attribute, while 7 needs a float in
    // the style. For a size relative to the font, Width is a percentage of an em, 150 giving
    // 1.5em, and a Height of 0 means auto. In the file name backslashes become slashes, and the
    // apostrophe is written as an entity.
    const struct {
        THImage Image;
        const char* Tags;
    } cases[] = {
        {Picture(), "<img src=\"a.png\" width=\"20\" height=\"10\" >"},
        {with([](THImage& i) { i.Alpha = 50; }), "<img src=\"a.png\" width=\"20\" height=\"10\" style=\"opacity: 0.5; \" >"},
        {with([](THImage& i) {
             i.MarginTop = QStringLiteral("1");
             i.MarginRight = QStringLiteral("2");
             i.MarginBottom = QStringLiteral("3");
             i.MarginLeft = QStringLiteral("4.5");
         }),
         "<img src=\"a.png\" width=\"20\" height=\"10\" style=\"margin: 1px 2px 3px 4.5px; \">"},
        {with([](THImage& i) { i.Align = 2; }), "<img src=\"a.png\" width=\"20\" height=\"10\" align=\"middle\" >"},
        {with([](THImage& i) {
             i.Align = 7;
             i.MarginTop = QStringLiteral("1");
         }),
         "<img src=\"a.png\" style=\"float: right; clear: right; margin: 1px 0px 0px 0px; \" width=\"20\" height=\"10\" >"},
        {with([](THImage& i) {
             i.OverText = true;
             i.Angle = 30;
         }),
         "<img src=\"a.png\" width=\"20\" height=\"10\" style=\"position: absolute; -ms-transform: rotate(30deg); \" >"},
        {with([](THImage& i) { i.Angle = -90; }),
         "<img src=\"a.png\" width=\"20\" height=\"10\" style=\"-ms-transform: rotate(-90deg); \" >"},
        {with([](THImage& i) { i.NoSmoothing = true; }),
         "<img src=\"a.png\" width=\"20\" height=\"10\" style=\"-ms-interpolation-mode: nearest-neighbor; \">"},
        {with([](THImage& i) { i.Css = QStringLiteral("border: 0;"); }),
         "<img src=\"a.png\" width=\"20\" height=\"10\" style=\"border: 0; \" >"},
        {with([](THImage& i) {
             i.FontRelative = true;
             i.Width = 150;
             i.Height = 0;
         }),
         "<img src=\"a.png\" style=\"width: 1.5em; height: auto;  \" >"},
        {with([](THImage& i) { i.Files = QStringLiteral("C:\\it's.png"); }),
         "<img src=\"C:/it&#39;s.png\" width=\"20\" height=\"10\" >"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageTags(c.Image, 0, 1.0, false), QString::fromLatin1(c.Tags)) << c.Tags;
}

TEST(HtmlImageTags, ScaleMarginsInPercentAndRepeats)
{
    THImage image = Picture();
    image.MarginTop = QStringLiteral("2");
    image.AdjustMargins = true;
    // The scale multiplies sizes and margins alike: 20 x 1.5 = 30, 10 x 1.5 = 15 and a margin of 2
    // x 1.5 = 3. With AdjustMargins set and the last argument true the margins are in percent
    // instead of pixels.
    EXPECT_EQ(ImageTags(image, 0, 1.5, true),
              QStringLiteral("<img src=\"a.png\" width=\"30\" height=\"15\" style=\"margin: 3% 0% 0% 0%; \">"));

    // Reduces the markup to its file names: it is cut at each opening of an img tag, and each
    // piece is read up to the quote that ends the src. The order and number of pictures can then
    // be compared without their other attributes.
    const auto sources = [](const THImage& picture, int count) {
        const QString tags = ImageTags(picture, count, 1.0, false);
        QStringList list;
        for (const QString& piece : tags.split(QStringLiteral("<img src=\""), Qt::SkipEmptyParts))
            list << piece.left(piece.indexOf(QLatin1Char('"')));
        return list.join(QLatin1Char(','));
    };
    THImage three = Picture("1.png|2.png|3.png");
    three.RepeatMode = 3;
    // Mode 3 draws the first and last file once and repeats the middle one by the count, so a
    // count of 4 gives six pictures.
    EXPECT_EQ(sources(three, 4), QStringLiteral("1.png,2.png,2.png,2.png,2.png,3.png"));
    THImage two = Picture("1.png|2.png");
    two.RepeatMode = 2;
    // Mode 2 goes through the files in turn and starts again at the end, so the third picture is
    // the first file.
    EXPECT_EQ(sources(two, 3), QStringLiteral("1.png,2.png,1.png"));
    EXPECT_EQ(sources(two, 0), QString()); // outside a variable text: no picture
    THImage stretched = Picture();
    stretched.RepeatMode = 1;
    // Mode 1 draws one picture and multiplies its width by the count: 3 x 20 = 60.
    EXPECT_EQ(ImageTags(stretched, 3, 1.0, false), QStringLiteral("<img src=\"a.png\" width=\"60\" height=\"10\" >"));
}

// The key occurs twice in the text, once inside the title attribute and once between the tags, to
// tell the two settings of the third argument apart.
TEST(HtmlImagePlacement, OutsideTagsFromTheEndAndVariableTexts)
{
    TListHImage images;
    DefineHtmlImage(images, Picture());
    const QString tag = QStringLiteral("<img src=\"a.png\" width=\"20\" height=\"10\" >");
    const QString text = QStringLiteral("<b title=\"(one)\">(One)</b>");
    // With false the key inside a tag stays as it is, since markup placed there would break the
    // attribute. With true it is replaced too.
    EXPECT_EQ(PlaceHtmlImages(images, text, false, 1.0, false).Document,
              QStringLiteral("<b title=\"(one)\">") + tag + QStringLiteral("</b>"));
    EXPECT_EQ(PlaceHtmlImages(images, text, true, 1.0, false).Document,
              QStringLiteral("<b title=\"") + tag + QStringLiteral("\">") + tag + QStringLiteral("</b>"));
    EXPECT_FALSE(PlaceHtmlImages(images, text, false, 1.0, false).Rebuild);

    TListHImage variable;
    THImage counted = Picture("a.png|b.png");
    counted.VarText = true;
    counted.RepeatMode = 2;
    DefineHtmlImage(variable, counted);
    // In a variable text the characters between the key's name and its closing bracket are the
    // text. The number of pictures is the length of that text, not its value: "12" has two
    // characters, so a.png and b.png are drawn once each, with 12 centred over them.
    const THtmlPlacement placed = PlaceHtmlImages(variable, QStringLiteral("x (one12) y"), false, 1.0, false);
    EXPECT_EQ(placed.Document,
              QStringLiteral("x <div style=\"display: inline-block; position: relative; text-align: center; \">"
                             "<img src=\"a.png\" width=\"20\" height=\"10\" ><img src=\"b.png\" width=\"20\" "
                             "height=\"10\" ><div style=\"position: absolute; top: 50%; left: 50%; "
                             "transform: translate(-50%, -50%); \">12</div></div> y"));
    EXPECT_FALSE(placed.Rebuild);
    // Changes the stored definition in place, so the next placement already uses the font tag and
    // the order of the layers.
    variable.Get(0)->FontTag = QStringLiteral("b");
    variable.Get(0)->TextUnder = true;
    const THtmlPlacement tagged = PlaceHtmlImages(variable, QStringLiteral("(ONE7)"), false, 1.0, false);
    // The text now brings a font tag of its own into the document, and Rebuild reports this to the
    // caller. TextUnder gives the text's div a z-index of -1, which puts it behind the pictures.
    EXPECT_TRUE(tagged.Rebuild);
    EXPECT_TRUE(tagged.Document.endsWith(QStringLiteral("z-index: -1; \"><b>7</b></div></div>")))
        << tagged.Document.toStdString();
}

// Tests of whole HTMLIMAGE lines need the deck and its folder, where file names are looked up.
class HtmlImageLine : public HtmlDeck {};

// A web address is fetched as it is written, its query too; a local file
// of the address's last name does not stand in for it.
TEST_F(HtmlImageLine, AWebAddressIsFetchedItself)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    server.Set(QStringLiteral("/pics/pic.png?v=2"), {200, PngBytes(Qt::red), {}});
    // This local picture has the same last name as the address but another content. If it were
    // used instead, the path and the colour checked below would both give it away.
    QImage(40, 20, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("pic.png")));
    NewLogLines();
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(web),%1,0.762,0.762").arg(server.Url(QStringLiteral("/pics/pic.png?v=2"))));
    ASSERT_EQ(deck.Run.HtmlImages.Count(), 1);
    const QString fetched = deck.Run.HtmlImages.Get(0)->Files;
    EXPECT_NE(QFileInfo(fetched).absoluteFilePath(), QFileInfo(folder.filePath(QStringLiteral("pic.png"))).absoluteFilePath());
    const QImage picture(fetched);
    EXPECT_FALSE(picture.isNull()) << fetched.toStdString();
    // The mask drops the alpha byte, so the comparison is about the red of the served picture
    // alone.
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    // One request, with its query intact, shows that the address was neither shortened nor fetched
    // twice.
    EXPECT_EQ(server.Requests(), QStringList{QStringLiteral("/pics/pic.png?v=2")});
}

TEST_F(HtmlImageLine, DefinitionsOfTheLine)
{
    const QString picture = folder.filePath(QStringLiteral("pic.png"));
    // The size of 40 x 20 matters for the P switch below, which works with the ratio of 2 to 1.
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    // 0.762 cm = 90 pixels, a third of it 30.
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(one),pic.png,0.762,0.762,TI,15,0.254,0,0,0,50,,20,30,\"x: 1;\""));
    ASSERT_EQ(deck.Run.HtmlImages.Count(), 1);
    const THImage& image = *deck.Run.HtmlImages.Get(0);
    EXPECT_EQ(image.Key, QStringLiteral("(ONE)"));
    EXPECT_EQ(image.Files, picture);
    EXPECT_EQ(image.Width, 30);
    EXPECT_EQ(image.Height, 30);
    EXPECT_EQ(image.Align, 7);
    EXPECT_EQ(image.Angle, 15);
    EXPECT_EQ(image.MarginTop, QStringLiteral("9.6"));
    EXPECT_EQ(image.MarginLeft, QStringLiteral("0"));
    EXPECT_EQ(image.Alpha, 50);
    EXPECT_EQ(image.PosX, 20);
    EXPECT_EQ(image.PosY, 30);
    EXPECT_EQ(image.Css, QStringLiteral("x: 1;"));

    // P fits the picture's proportions; with F the sizes are numbers and P makes the height automatic.
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(one),pic.png,0.762,0.762,P"));
    // The box is 30 x 30; at 2 to 1 the picture fills its width and gets a height of 15.
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->Width, 30);
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->Height, 15);
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(one),pic.png,150%,80,FP"));
    // The percent sign is dropped, and the given height of 80 gives way to 0, which ImageTags
    // writes as auto.
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->Width, 150);
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->Height, 0);

    // The last of the letters tested in their order wins, not the last written.
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(one),pic.png,1,1,NZB"));
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->RepeatMode, 2);
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->Align, 3);
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(one),pic.png,1,1,SNLT"));
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->RepeatMode, 3);
    EXPECT_EQ(deck.Run.HtmlImages.Get(0)->Align, 4);

    // A missing file keeps the definition; an empty one removes it.
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(one),missing.png,1,1"));
    // All lines of this test use the same key, so each one replaced the definition before it and
    // the count stayed at 1.
    EXPECT_EQ(deck.Run.HtmlImages.Count(), 1);
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(ONE),,1,1"));
    EXPECT_EQ(deck.Run.HtmlImages.Count(), 0);
}

} // namespace
