// The print-shop templates: the names the wizard lists, the lines of the
// formats with the comment placeholder replaced, and every template built
// headless as a user would build it, to pictures of its format's size.
#include "run/PrintShopTemplates.h"
#include "run/BatchRun.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"
#include "output/TgcCardTypes.h"
#include "shell/TLog.h"
#include "toolkit/NumberText.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

namespace {

TEST(PrintShopTemplates, NamesAndLineCountsOfEveryShop)
{
    const struct {
        TPrintShop Shop;
        int Templates;
        int Lines;
        const char* First;
        const char* Last;
    } cases[] = {
        {TPrintShop::Artscow, 2, 9, "Standard cards 2.5\" x 3.5\"", "Mini cards 2\" x 2.5\""},
        {TPrintShop::PrintAndPlay, 16, 75, "18 Poker Size Cards (2.5\" x 3.5\")", "12 Tarot Cards (2.75\" x 4.75\")"},
        {TPrintShop::PrintersStudio, 5, 16, "Mini cards 1.75\" x 2.5\"", "Large cards 3.5\" x 5.75\""},
        {TPrintShop::GameCrafter, 16, 13, "Poker cards 2.5\" x 3.5\"", "Euro poker cards 2.48\" x 3.46\""},
    };
    for (const auto& c : cases) {
        const QStringList names = PrintShopTemplateNames(c.Shop);
        ASSERT_EQ(names.size(), c.Templates);
        EXPECT_EQ(names.first(), QString::fromUtf8(c.First));
        EXPECT_EQ(names.last(), QString::fromUtf8(c.Last));
        for (int t = 0; t < c.Templates; ++t)
            EXPECT_EQ(PrintShopTemplateLines(c.Shop, t).size(), c.Lines) << names[t].toStdString();
        // Outside the shop's templates: nothing.
        EXPECT_TRUE(PrintShopTemplateLines(c.Shop, -1).isEmpty());
        EXPECT_TRUE(PrintShopTemplateLines(c.Shop, c.Templates).isEmpty());
    }
    // The Game Crafter's names are its card types' captions, without inch
    // marks where the size names its unit.
    EXPECT_EQ(PrintShopTemplateNames(TPrintShop::GameCrafter)[9], QStringLiteral("Circle cards 3.5\""));
    EXPECT_EQ(PrintShopTemplateNames(TPrintShop::GameCrafter)[12], QStringLiteral("Euro square cards 70mm x 70mm"));
}

TEST(PrintShopTemplates, TheCommentPlaceholderTakesTheDecksPrefix)
{
    const struct {
        const char* Line;
        const char* Prefix;
        const char* Result;
    } cases[] = {
        {"@COMMENT@Your code here", ";", ";Your code here"},
        {"@COMMENT@Your code here", "'", "'Your code here"},
        {"@COMMENT@Your code here", "//", "//Your code here"},
        // Only the first placeholder; a line without one stays.
        {"@COMMENT@a @COMMENT@", ";", ";a @COMMENT@"},
        {"UNIT=INCH", ";", "UNIT=INCH"},
        {"", ";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyTemplateLine(QString::fromUtf8(c.Line), QString::fromUtf8(c.Prefix)), QString::fromUtf8(c.Result));
}

TEST(PrintShopTemplates, SingleCardFormatsWriteTheirLines)
{
    EXPECT_EQ(PrintShopTemplate(TPrintShop::Artscow, 0, QStringLiteral(";")),
              (QStringList{";" + QString(37, u'#'), ";Standard cards 2.5 x 3.5 - 750 x 1050", ";" + QString(37, u'#'),
                           "UNIT=INCH", "CARDSIZE=2.5,3.5", "BORDER=NONE", "DPI=300", "", ";Your code here"}));
    // The first Printer's Studio banner is one "#" longer than its title.
    EXPECT_EQ(PrintShopTemplate(TPrintShop::PrintersStudio, 0, QStringLiteral("'")),
              (QStringList{"'" + QString(34, u'#'), "'Mini cards 1.75 x 2.5 - 525 x 750", "'" + QString(34, u'#'),
                           "UNIT=INCH", "CARDSIZE=1.99,2.74", "BORDER=NONE", "DPI=300", "", "'Your code here", "",
                           "'Comment the lines below before printing", "", "'Safe area line",
                           "ROUNDRECT=1,0.24,0.24,1.51,2.26,#FF0000,empty,0.01,4,6", "'Cut area line",
                           "ROUNDRECT=1,0.12,0.12,1.75,2.5,#FF0000,empty,0.01,4,6"}));
    EXPECT_EQ(PrintShopTemplateLines(TPrintShop::PrintersStudio, 2)[0], "@COMMENT@" + QString(34, u'#'));
    EXPECT_EQ(PrintShopTemplate(TPrintShop::GameCrafter, 1, QStringLiteral(";")),
              (QStringList{";" + QString(35, u'#'), ";Hex cards 3.75 x 3.25 - 1200 x 1050", ";" + QString(35, u'#'),
                           "UNIT=INCH", "CARDSIZE=4,3.5", "BORDER=NONE", "DPI=300", "", ";Your code here", "",
                           ";Comment the lines below before uploading",
                           "POLYGON=1,-0.125,-0.125,4.25,3.75,6,90,#FF0000,empty,0.01",
                           "POLYGON=1,0,0,4,3.5,6,90,#0000FF,empty,0.01"}));
    EXPECT_EQ(PrintShopTemplateLines(TPrintShop::GameCrafter, 12)[4], QStringLiteral("CARDSIZE=3,3"));
}

TEST(PrintShopTemplates, PrintAndPlayPagesPlaceTheLastCardsInTheirSlots)
{
    const QStringList poker = PrintShopTemplate(TPrintShop::PrintAndPlay, 0, QStringLiteral(";"));
    const QStringList head = poker.mid(0, 34);
    EXPECT_EQ(head, (QStringList{"UNIT=INCH",
                                 "BORDER=NONE",
                                 "",
                                 "[w]=2.667",
                                 "[h]=3.667",
                                 "",
                                 "[c1]=0.417",
                                 "[c2]=4.167",
                                 "[c3]=7.917",
                                 "",
                                 "[r1]= 0.783",
                                 "[r2]= 3.533",
                                 "[r3]= 6.283",
                                 "[r4]= 9.033",
                                 "[r5]=11.783",
                                 "[r6]=14.533",
                                 "",
                                 ";use multiples of 18 as the number of cards",
                                 "[cards]=18",
                                 "",
                                 "CARDSIZE=[w],[h]",
                                 "CANVASSIZE=12,18",
                                 "",
                                 ";Your code here",
                                 "",
                                 ";Comment the two lines below before uploading",
                                 "ROUNDRECT=1-[cards],0.0835,0.0835,2.5,3.5,#000000,EMPTY,0.02",
                                 "ROUNDRECT=1-[cards],0.167,0.167,2.333,3.333,#FF0000,EMPTY,0.02",
                                 "",
                                 QStringLiteral("SAVE=1-[cards],\"card{\u00A7Z000}.png\""),
                                 "CANVASWORK=1-[cards]$abcdefghijklmnopqr>r",
                                 QStringLiteral("IMAGE=0,\"card{(\u00A7-17)Z000}.png\",[c3],[r1],[h],[w],90"),
                                 QStringLiteral("IMAGE=0,\"card{(\u00A7-16)Z000}.png\",[c3],[r2],[h],[w],90"),
                                 QStringLiteral("IMAGE=0,\"card{(\u00A7-15)Z000}.png\",[c3],[r3],[h],[w],90")}));
    // The 18th places the card itself in the first column's last row; the
    // page follows, and empty lines up to 75.
    EXPECT_EQ(poker[48], QStringLiteral("IMAGE=0,\"card{(\u00A7)Z000}.png\",[c1],[r6],[h],[w],90"));
    EXPECT_EQ(poker[49], QStringLiteral("SAVE=0,\"poker page{(\u00A7\u00A318)Z00}.png\""));
    EXPECT_TRUE(std::all_of(poker.begin() + 50, poker.end(), [](const QString& line) { return line.isEmpty(); }));

    // Upright cards fill the rows first.
    const QStringList index = PrintShopTemplate(TPrintShop::PrintAndPlay, 5, QStringLiteral(";"));
    EXPECT_TRUE(index.contains(QStringLiteral("IMAGE=0,\"card{(\u00A7-8)Z000}.png\",[c1],[r1],[w],[h]")));
    EXPECT_TRUE(index.contains(QStringLiteral("IMAGE=0,\"card{(\u00A7-7)Z000}.png\",[c2],[r1],[w],[h]")));
    EXPECT_TRUE(index.contains(QStringLiteral("IMAGE=0,\"card{(\u00A7)Z000}.png\",[c3],[r3],[w],[h]")));
    EXPECT_TRUE(index.contains(QStringLiteral("CANVASWORK=1-[cards]$abcdefghi>i")));

    // The mini cards: two groups of columns, four guide lines, 75 lines
    // without empty ones at the end.
    const QStringList mini = PrintShopTemplate(TPrintShop::PrintAndPlay, 11, QStringLiteral(";"));
    EXPECT_EQ(mini.mid(6, 8), (QStringList{"[c1a]=0.407", "[c2a]=4.157", "[c3a]=7.907", "", "[c1b]=2.24", "[c2b]=5.99",
                                           "[c3b]=9.74", ""}));
    EXPECT_EQ(mini.mid(21, 13),
              (QStringList{";use multiples of 36 as the number of cards", "[cards]=36", "[cards1]=1-[cards]$ab>a",
                           "[cards2]=1-[cards]$ab>b", "", "CARDSIZE=[w],[h]", "CANVASSIZE=12,18", ";Your code here", "",
                           ";Comment the four lines below before uploading",
                           "ROUNDRECT=[cards1],0.0835,0.0835,1.75,2.5,#000000,EMPTY,0.02",
                           "ROUNDRECT=[cards1],0.167,0.167,1.583,2.333,#FF0000,EMPTY,0.02",
                           "ROUNDRECT=[cards2],0,0.0835,1.75,2.5,#000000,EMPTY,0.02"}));
    EXPECT_EQ(mini[38], QStringLiteral("IMAGE=0,\"card{(\u00A7-35)Z000}.png\",[c1a],[r1],[w],[h]"));
    EXPECT_EQ(mini[39], QStringLiteral("IMAGE=0,\"card{(\u00A7-34)Z000}.png\",[c1b],[r1],[w],[h]"));
    EXPECT_EQ(mini[73], QStringLiteral("IMAGE=0,\"card{(\u00A7)Z000}.png\",[c3b],[r6],[w],[h]"));
    EXPECT_EQ(mini[74], QStringLiteral("SAVE=0,\"mini page{(\u00A7\u00A336)Z00}.png\""));
    // The bridge template's stored comment, as it stands.
    EXPECT_TRUE(PrintShopTemplate(TPrintShop::PrintAndPlay, 1, QStringLiteral(";"))
                    .contains(QStringLiteral(";Comment the two lines below before uploading',")));
}

// Each template built headless, as a user builds it after choosing it: the
// single-card formats to card pictures of the size the shop asks for, the
// Print & Play ones with a full page of cards to the card pictures and the
// 12 x 18 inch page that their own SAVE lines write.
class PrintShopBuild : public SessionTest {
protected:
    // The template validates as it stands; with the user's CARDS line added
    // it builds in batch mode (/EXEC), writing its card pictures when asked
    // (/CREATEPNG). The log on failure.
    bool Build(const QStringList& lines, int cards, bool cardPictures, const QString& more = QString())
    {
        const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        session.LoadScript(Script(QStringLiteral("deck.qlr"), text));
        EXPECT_TRUE(session.Validate()) << session.Log().History().join('\n').toStdString();
        const QString script
            = Script(QStringLiteral("deck.qlr"), text + QStringLiteral("CARDS=%1\n").arg(cards) + more);
        const QStringList arguments{script, cardPictures ? QStringLiteral("/CREATEPNG") : QStringLiteral("/EXEC")};
        const TBatchOutcome outcome = RunCommandLine(ParseCommandLine(arguments), session);
        EXPECT_EQ(outcome.ExitStatus, 0) << session.Log().History().join('\n').toStdString();
        return outcome.ExitStatus == 0;
    }
    QSize PictureSize(const QString& name) const { return QImage(Path(name)).size(); }
    void Clear()
    {
        for (const QString& file : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(Path(file));
    }
};

TEST_F(PrintShopBuild, SingleCardTemplatesBuildToTheShopsPictureSize)
{
    const struct {
        TPrintShop Shop;
        int Index;
        int Width, Height;
    } cases[] = {
        {TPrintShop::Artscow, 0, 750, 1050},        {TPrintShop::Artscow, 1, 600, 750},
        // Printer's Studio: the card with its bleed at 300 DPI.
        {TPrintShop::PrintersStudio, 0, 597, 822},  {TPrintShop::PrintersStudio, 1, 747, 1122},
        {TPrintShop::PrintersStudio, 2, 822, 1122}, {TPrintShop::PrintersStudio, 3, 897, 1497},
        {TPrintShop::PrintersStudio, 4, 1122, 1797},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PrintShopTemplateNames(c.Shop)[c.Index].toStdString());
        Clear();
        ASSERT_TRUE(Build(PrintShopTemplate(c.Shop, c.Index, QStringLiteral(";")), 1, true));
        EXPECT_EQ(PictureSize(QStringLiteral("deck_1.png")), QSize(c.Width, c.Height));
    }
    // The Game Crafter's: the size its card-type table gives.
    for (int t = 0; t < int(TgcCardTypes().size()); ++t) {
        const TTgcCardType& type = TgcCardTypes()[size_t(t)];
        SCOPED_TRACE(type.Kind);
        Clear();
        ASSERT_TRUE(Build(PrintShopTemplate(TPrintShop::GameCrafter, t, QStringLiteral("'")), 1, true));
        EXPECT_EQ(PictureSize(QStringLiteral("deck_1.png")), QSize(type.Width, type.Height));
    }
}

TEST_F(PrintShopBuild, PrintAndPlayTemplatesBuildTheirCardsAndPage)
{
    const QStringList names = PrintShopTemplateNames(TPrintShop::PrintAndPlay);
    for (int t = 0; t < names.size(); ++t) {
        SCOPED_TRACE(names[t].toStdString());
        Clear();
        const QStringList lines = PrintShopTemplate(TPrintShop::PrintAndPlay, t, QStringLiteral(";"));
        const QString cards = lines[lines.indexOf(QRegularExpression(QStringLiteral("\\[cards\\]=\\d+")))].mid(8);
        // One page of cards, which the template's own SAVE lines write. The
        // templates leave the resolution to the user: 100 DPI keeps the
        // test quick (300 DPI, the default, takes ten times as long).
        ASSERT_TRUE(Build(lines, cards.toInt(), false, QStringLiteral("DPI=100\n")));
        const QSize card(PictureSize(QStringLiteral("card001.png")));
        const QStringList w = lines.filter(QRegularExpression(QStringLiteral("^\\[[wh]\\]=")));
        EXPECT_EQ(card, QSize(RoundHalfEvenInt(w[0].mid(4).toDouble() * 100), RoundHalfEvenInt(w[1].mid(4).toDouble() * 100)));
        EXPECT_EQ(PictureSize(QStringLiteral("card%1.png").arg(cards.toInt(), 3, 10, QLatin1Char('0'))), card);
        const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("*page*.png"), QStringLiteral("tarot*.png")});
        ASSERT_EQ(pages.size(), 1) << QDir(folder.path()).entryList().join(' ').toStdString();
        EXPECT_EQ(PictureSize(pages.first()), QSize(1200, 1800));
    }
}

} // namespace
