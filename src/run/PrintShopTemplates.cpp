/*
 * Builds ready-made script templates for four card printing services. PrintShopTemplateLines
 * checks the index and passes the chosen format to the builder for that shop, which fills its
 * sizes into a fixed pattern of lines. Comment lines carry kCommentPlaceholder until
 * PrintShopTemplate swaps in the caller's prefix. An index means the same entry in the list of
 * names and in the tables behind it, so the two have to keep the same order. The line counts are
 * constants, which the builders have to match.
 */
#include "run/PrintShopTemplates.h"

#include "output/TgcCardTypes.h"
#include "toolkit/NumberText.h"

#include <array>
#include <vector>

namespace {

// Counted by hand from ArtscowLines: 3 banner lines and the 6 of AddCardOpening. A line added to a
// builder has to be added to its constant too.
constexpr int kArtscowLines = 9;
// The length of the longest template, the one with 36 cards; PrintAndPlayLines fills the shorter
// ones up to it.
constexpr int kPrintAndPlayLines = 75;
// 9 shared lines as above, plus the 7 with the guide lines.
constexpr int kPrintersStudioLines = 16;
// 9 shared lines, plus an empty line, the comment and two guides.
constexpr int kGameCrafterLines = 13;

// Makes a comment line whose prefix is still open; ApplyTemplateLine fills it in later.
QString C(const char* text)
{
    return QLatin1String(kCommentPlaceholder) + QString::fromUtf8(text);
}

// Three lines framing a title: a row of "#", the title, the row again.
void AddBanner(QStringList& lines, const QString& title, int width = 0)
{
    // With width 0 the row is as long as the title. All three lines start with the same
    // placeholder, so they stay aligned whatever prefix replaces it.
    const QString row = QLatin1String(kCommentPlaceholder) + QString(width > 0 ? width : title.size(), u'#');
    lines << row << QLatin1String(kCommentPlaceholder) + title << row;
}

// The opening every single-card template shares.
void AddCardOpening(QStringList& lines, const QString& cardSize)
{
    // The size has to be given in inches as "width,height", since UNIT=INCH is written in front of
    // it. This adds 6 lines, which the line count constants rely on.
    lines << QStringLiteral("UNIT=INCH") << QStringLiteral("CARDSIZE=") + cardSize << QStringLiteral("BORDER=NONE")
          << QStringLiteral("DPI=300") << QString() << C("Your code here");
}

// ---- Artscow ----

struct TArtscowFormat {
    // Name is what PrintShopTemplateNames lists for the user; Title goes into the banner at the
    // top of the script.
    const char* Name;
    const char* Title;
    const char* CardSize;
};

// The pixel sizes in the titles match the DPI=300 of the opening: 2.5 x 300 is 750 and 3.5 x 300
// is 1050. They are plain text, so a changed CardSize needs its title changed by hand.
constexpr std::array<TArtscowFormat, 2> kArtscow{{
    {"Standard cards 2.5\" x 3.5\"", "Standard cards 2.5 x 3.5 - 750 x 1050", "2.5,3.5"},
    {"Mini cards 2\" x 2.5\"", "Mini cards 2 x 2.5 - 600 x 750", "2,2.5"},
}};

QStringList ArtscowLines(const TArtscowFormat& format)
{
    QStringList lines;
    AddBanner(lines, QString::fromUtf8(format.Title));
    AddCardOpening(lines, QString::fromUtf8(format.CardSize));
    return lines;
}

// ---- Printer's Studio ----

struct TPrintersStudioFormat {
    const char* Name;
    const char* Title;
    // The first entry sets 34, one more than its title's 33 characters.
    int BannerWidth; // 0: the title's length
    // The cut size plus 0.12 on each side: 1.75 + 0.24 is 1.99.
    const char* CardSize;
    // The cut size less 0.12 on each side: 1.75 - 0.24 is 1.51.
    const char* SafeArea;
    // The finished card, and the size whose pixels the title gives: 1.75 x 300 is 525.
    const char* CutArea;
};

constexpr std::array<TPrintersStudioFormat, 5> kPrintersStudio{{
    {"Mini cards 1.75\" x 2.5\"", "Mini cards 1.75 x 2.5 - 525 x 750", 34, "1.99,2.74", "1.51,2.26", "1.75,2.5"},
    {"Bridge cards 2.25\" x 3.5\"", "Bridge cards 2.25 x 3.5 - 675 x 1050", 0, "2.49,3.74", "2.01,3.26", "2.25,3.5"},
    {"Poker cards 2.5\" x 3.5\"", "Poker cards 2.5 x 3.5 - 750 x 1050", 0, "2.74,3.74", "2.26,3.26", "2.5,3.5"},
    {"Tarot cards 2.75\" x 4.75\"", "Tarot cards 2.75 x 4.75 - 825 x 1425", 0, "2.99,4.99", "2.51,4.51", "2.75,4.75"},
    {"Large cards 3.5\" x 5.75\"", "Large cards 3.5 x 5.75 - 1050 x 1725", 0, "3.74,5.99", "3.26,5.51", "3.5,5.75"},
}};

QStringList PrintersStudioLines(const TPrintersStudioFormat& format)
{
    QStringList lines;
    AddBanner(lines, QString::fromUtf8(format.Title), format.BannerWidth);
    AddCardOpening(lines, QString::fromUtf8(format.CardSize));
    // The offsets centre both outlines on the card. For the first format the safe area takes 0.24
    // + 1.51 + 0.24 = 1.99, and the cut area 0.12 + 1.75 + 0.12 = 1.99. Both sit under the
    // reminder comment because they are guides for designing, not part of the print.
    lines << QString() << C("Comment the lines below before printing") << QString() << C("Safe area line")
          << QStringLiteral("ROUNDRECT=1,0.24,0.24,") + QString::fromUtf8(format.SafeArea)
                 + QStringLiteral(",#FF0000,empty,0.01,4,6")
          << C("Cut area line")
          << QStringLiteral("ROUNDRECT=1,0.12,0.12,") + QString::fromUtf8(format.CutArea)
                 + QStringLiteral(",#FF0000,empty,0.01,4,6");
    return lines;
}

// ---- The Game Crafter: one template per card type of the shop ----

struct TGameCrafterGuides {
    const char* Title;
    const char* Outer; // red, the cut size
    const char* Inner; // blue, the safe size
};

// Entry k belongs to entry k of TgcCardTypes(), so a type added or moved there needs the same
// change here. The usual rectangle has its cut line at 0.125 and its safe line at 0.25, with sides
// 0.25 shorter: 2.5 by 3.5 becomes 2.25 by 3.25. The hex cards and the last three entries have
// offsets of their own, so the guide lines are stored whole.
constexpr std::array<TGameCrafterGuides, 16> kGameCrafter{{
    {"Poker cards 2.5 x 3.5 - 825 x 1125", "RECTANGLE=,0.125,0.125,2.5,3.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,2.25,3.25,#0000FF,empty,0.01"},
    {"Hex cards 3.75 x 3.25 - 1200 x 1050", "POLYGON=1,-0.125,-0.125,4.25,3.75,6,90,#FF0000,empty,0.01",
     "POLYGON=1,0,0,4,3.5,6,90,#0000FF,empty,0.01"},
    {"Square cards 3.5 x 3.5 - 1125 x 1125", "RECTANGLE=,0.125,0.125,3.5,3.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,3.25,3.25,#0000FF,empty,0.01"},
    {"Jumbo cards 3.5 x 5.5 - 1125 x 1725", "RECTANGLE=,0.125,0.125,3.5,5.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,3.25,5.25,#0000FF,empty,0.01"},
    {"Tarot cards 2.75 x 4.75 - 900 x 1500", "RECTANGLE=,0.125,0.125,2.75,4.75,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,2.5,4.5,#0000FF,empty,0.01"},
    {"Mini cards 1.75 x 2.5 - 600 x 825", "RECTANGLE=,0.125,0.125,1.75,2.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,1.5,2.25,#0000FF,empty,0.01"},
    {"Micro cards 1.25 x 1.75 - 450 x 600", "RECTANGLE=,0.125,0.125,1.25,1.75,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,1,1.5,#0000FF,empty,0.01"},
    {"Business cards 2 x 3.5 - 675 x 1125", "RECTANGLE=,0.125,0.125,2,3.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,1.75,3.25,#0000FF,empty,0.01"},
    {"Bridge cards 2.25 x 3.5 - 750 x 1125", "RECTANGLE=,0.125,0.125,2.25,3.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,2,3.25,#0000FF,empty,0.01"},
    {"Circle cards 3.5 - 1125 x 1125", "ELLIPSE=1,0.125,0.125,3.5,3.5,#FF0000,empty,0.01",
     "ELLIPSE=1,0.25,0.25,3.25,3.25,#0000FF,empty,0.01"},
    {"Domino cards 1.75 x 3.5 - 600 x 1125", "RECTANGLE=,0.125,0.125,1.75,3.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,1.5,3.25,#0000FF,empty,0.01"},
    {"Small square cards 2.5 x 2.5 - 825 x 825", "RECTANGLE=,0.125,0.125,2.5,2.5,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,2.25,2.25,#0000FF,empty,0.01"},
    {"Euro square cards 70mm x 70mm - 900 x 900", "RECTANGLE=,0.125,0.125,2.75,2.75,#FF0000,empty,0.01",
     "RECTANGLE=,0.25,0.25,2.5,2.5,#0000FF,empty,0.01"},
    {"US game cards 2.2 x 3.43 - 750 x 1125", "RECTANGLE=,0.15,0.16,2.2,3.425,#FF0000,empty,0.01",
     "RECTANGLE=,0.27,0.285,1.955,3.175,#0000FF,empty,0.01"},
    {"Mint Tin cards 2.05 x 3.43 - 750 x 1125", "RECTANGLE=,0.23,0.16,2.04,3.425,#FF0000,empty,0.01",
     "RECTANGLE=,0.35,0.285,1.795,3.175,#0000FF,empty,0.01"},
    {"Euro-poker cards 2.48 x 3.46 - 825 x 1125", "RECTANGLE=,0.13,0.14,2.49,3.465,#FF0000,empty,0.01",
     "RECTANGLE=,0.26,0.265,2.225,3.215,#0000FF,empty,0.01"},
}};

QStringList GameCrafterLines(int index)
{
    // The index is used on two tables without a test; PrintShopTemplateLines has already compared
    // it with the number of captions.
    const TTgcCardType& type = TgcCardTypes()[size_t(index)];
    const TGameCrafterGuides& guides = kGameCrafter[size_t(index)];
    // The card is the picture the shop expects, bleed included.
    const QString cardSize = FloatToStr(double(type.Width) / kTgcPixelsPerInch) + QLatin1Char(',')
                             + FloatToStr(double(type.Height) / kTgcPixelsPerInch);
    // The banner's title comes from the guide table but the card size from the shop's type, so the
    // two have to describe the same card.
    QStringList lines;
    AddBanner(lines, QString::fromUtf8(guides.Title));
    AddCardOpening(lines, cardSize);
    lines << QString() << C("Comment the lines below before uploading") << QString::fromUtf8(guides.Outer)
          << QString::fromUtf8(guides.Inner);
    return lines;
}

// ---- Print & Play: N cards laid out on a 12 x 18 inch page ----

struct TPrintAndPlayFormat {
    const char* Name;
    // Has to equal the places on the page: columns of both groups times rows, such as (3 + 3) x 6
    // = 36 for the mini cards. It must not exceed 36, the number of characters available for the
    // CANVASWORK pattern.
    int Cards;
    // Kept as text, because it is written into the script unchanged.
    const char* Width;  // the card with bleed, [w] and [h]
    const char* Height;
    // Distances across the page in inches, one per label [c1], [c2] and so on.
    std::vector<const char*> Columns;
    // Empty for a page with a single group; PrintAndPlayLines takes its special path when this has
    // entries.
    std::vector<const char*> SecondColumns; // the mini cards' second group
    std::vector<const char*> Rows;
    // On such a page the columns are spaced for the card's height and the rows for its width: the
    // poker columns are 3.75 apart for 3.667, the rows 2.75 apart for 2.667.
    bool Turned;        // the cards lie on their side on the page
    // Kept as a number, unlike Width, because the inner guide's size is calculated from it.
    double TrimWidth;   // the card without bleed
    double TrimHeight;
    const char* Page;
    const char* UploadComment = "Comment the two lines below before uploading";
};

const std::array<TPrintAndPlayFormat, 16>& PrintAndPlayFormats()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. The vectors inside keep it from being a constexpr table like the others.
    static const std::array<TPrintAndPlayFormat, 16> formats{{
        {"18 Poker Size Cards (2.5\" x 3.5\")", 18, "2.667", "3.667", {"0.417", "4.167", "7.917"}, {},
         {"0.783", "3.533", "6.283", "9.033", "11.783", "14.533"}, true, 2.5, 3.5, "poker page"},
        {"21 Bridge Cards (2.25\" x 3.5\")", 21, "2.417", "3.667", {"0.417", "4.167", "7.917"}, {},
         {"0.283", "2.783", "5.283", "7.783", "10.283", "12.783", "15.283"}, true, 2.25, 3.5, "bridge page",
         "Comment the two lines below before uploading',"},
        {"24 Business Cards (2\" x 3.5\")", 24, "2.167", "3.667", {"0.407", "4.157", "7.907"}, {},
         {"0.21", "2.41", "4.61", "6.81", "9.01", "11.21", "13.41", "15.61"}, true, 2, 3.5, "business page"},
        {"24 Domino Cards (1.75\" x 3.5\")", 24, "1.917", "3.667", {"0.417", "4.167", "7.917"}, {},
         {"0.783", "2.783", "4.783", "6.783", "8.783", "10.783", "12.783", "14.783"}, true, 1.75, 3.5,
         "domino page"},
        {"4 Giant Index Cards (4.75\" x 7\")", 4, "4.917", "7.167", {"1.017", "6.04"}, {}, {"3.167", "10.417"},
         false, 4.75, 7, "giant index page"},
        {"9 Index Cards (3\" x 5\")", 9, "3.167", "5.167", {"1.133", "4.407", "7.68"}, {},
         {"1.917", "7.163", "12.41"}, false, 3, 5, "index page"},
        {"12 Square Cards (3.5\" x 3.5\")", 12, "3.667", "3.667", {"0.417", "4.163", "7.91"}, {},
         {"0.417", "4.163", "7.91", "11.657"}, false, 3.5, 3.5, "square page"},
        {"9 Large Cards (5\" x 3.5\")", 9, "3.667", "5.167", {"0.407", "4.153", "7.9"}, {},
         {"0.787", "6.033", "11.28"}, false, 3.5, 5, "large page"},
        {"9 Large Index Cards (3\" x 5.5\")", 9, "3.167", "5.667", {"1.133", "4.413", "7.693"}, {},
         {"0.407", "6.153", "11.9"}, false, 3, 5.5, "large index page"},
        {"6 Square Cards (4.75\" x 4.75\")", 6, "4.917", "4.917", {"1.027", "6.043"}, {},
         {"2.567", "7.61", "12.653"}, false, 4.75, 4.75, "large square page"},
        {"9 Jumbo Cards (5.5\" x 3.5\")", 9, "3.667", "5.667", {"0.41", "4.157", "7.903"}, {},
         {"0.41", "6.157", "11.903"}, false, 3.5, 5.5, "jumbo page"},
        {"36 Mini Size Cards (1.75\" x 2.5\")", 36, "1.833", "2.667", {"0.407", "4.157", "7.907"},
         {"2.24", "5.99", "9.74"}, {"0.783", "3.533", "6.283", "9.033", "11.783", "14.533"}, false, 1.75, 2.5,
         "mini page", "Comment the four lines below before uploading"},
        {"21 New Small Cards (2\" x 3\")", 21, "2.167", "3.167", {"1.137", "4.41", "7.683"}, {},
         {"1.813", "4.063", "6.313", "8.563", "10.813", "13.063", "15.313"}, true, 2, 3, "new mini page"},
        {"9 Small Index Cards (3\" x 4.5\")", 9, "3.167", "4.667", {"1.133", "4.407", "7.68"}, {},
         {"3.407", "8.153", "12.9"}, false, 3, 4.5, "small index page"},
        {"15 Small Squares Cards (3\" x 3\")", 15, "3.167", "3.167", {"1.133", "4.42", "7.7"}, {},
         {"1.31", "4.56", "7.81", "11.063", "14.318"}, false, 3, 3, "small square page"},
        {"12 Tarot Cards (2.75\" x 4.75\")", 12, "2.917", "4.917", {"1.027", "6.05"}, {},
         {"0.16", "3.113", "6.067", "9.02", "11.973", "14.927"}, true, 2.75, 4.75, "tarot"},
    }};
    return formats;
}

// The column labels: "c1".."cn", or with a second group "c1a".."cna" and
// "c1b".."cnb".
QString ColumnLabel(int column, const char* group)
{
    // Takes a column from 0 and writes it from 1: column 0 with group "a" gives "[c1a]". Both the
    // definitions and the IMAGE lines get their labels here, so they cannot drift apart.
    return QStringLiteral("[c") + QString::number(column + 1) + QLatin1String(group) + QLatin1Char(']');
}

// Writes the labels for sizes and positions first, then the card with its guides, then the lines
// that save the cards and place them on a 12 by 18 page. Later lines refer to the earlier labels,
// so the order matters.
QStringList PrintAndPlayLines(const TPrintAndPlayFormat& format)
{
    const bool twoGroups = !format.SecondColumns.empty();
    const QString n = QString::number(format.Cards);
    QStringList lines;
    lines << QStringLiteral("UNIT=INCH") << QStringLiteral("BORDER=NONE") << QString();
    lines << QStringLiteral("[w]=") + QString::fromUtf8(format.Width)
          << QStringLiteral("[h]=") + QString::fromUtf8(format.Height) << QString();

    // Adds one label per position and closes the group with an empty line, which is part of the
    // line count.
    auto addColumns = [&](const std::vector<const char*>& values, const char* group) {
        int column = 0;
        for (const char* value : values)
            lines << ColumnLabel(column++, group) + QLatin1Char('=') + QString::fromUtf8(value);
        lines << QString();
    };
    // With one group the suffix is empty and the labels are [c1], [c2]; the loops that fill places
    // below use the same suffixes.
    addColumns(format.Columns, twoGroups ? "a" : "");
    if (twoGroups)
        addColumns(format.SecondColumns, "b");
    int row = 0;
    for (const char* value : format.Rows) {
        const QString text = QString::fromUtf8(value);
        // Positions below 10 line up with the two-digit ones.
        lines << QStringLiteral("[r") + QString::number(++row) + QStringLiteral("]=")
                     + (text.toDouble() < 10 ? QStringLiteral(" ") : QString()) + text;
    }
    lines << QString();

    lines << C("use multiples of ") + n + QStringLiteral(" as the number of cards") << QStringLiteral("[cards]=") + n;
    // Splits the cards into two ranges, because the guides of the two groups sit at different
    // distances from the card's left edge.
    if (twoGroups)
        lines << QStringLiteral("[cards1]=1-[cards]$ab>a") << QStringLiteral("[cards2]=1-[cards]$ab>b");
    lines << QString();
    lines << QStringLiteral("CARDSIZE=[w],[h]") << QStringLiteral("CANVASSIZE=12,18");
    // Left out with two groups: the page of 36 cards already comes to exactly 75 lines, and one
    // more would exceed kPrintAndPlayLines.
    if (!twoGroups)
        lines << QString();
    lines << C("Your code here") << QString();

    lines << C(format.UploadComment);
    if (twoGroups) {
        // The two groups touch: [c1a] at 0.407 plus the width 1.833 is 2.24, which is [c1b]. The
        // extra 0.083 is therefore on the left of a card in the first range and on the right of
        // one in the second, so the second range's cut line starts at 0.
        lines << QStringLiteral("ROUNDRECT=[cards1],0.0835,0.0835,1.75,2.5,#000000,EMPTY,0.02")
              << QStringLiteral("ROUNDRECT=[cards1],0.167,0.167,1.583,2.333,#FF0000,EMPTY,0.02")
              << QStringLiteral("ROUNDRECT=[cards2],0,0.0835,1.75,2.5,#000000,EMPTY,0.02")
              << QStringLiteral("ROUNDRECT=[cards2],0.0835,0.167,1.583,2.333,#FF0000,EMPTY,0.02");
    } else {
        // The outer line is centred on the card: 0.0835 + 2.5 + 0.0835 is 2.667. The inner one
        // lies another 0.0835 inside it on each side, hence the 0.167 taken off: 2.5 becomes
        // 2.333.
        lines << QStringLiteral("ROUNDRECT=1-[cards],0.0835,0.0835,") + FloatToStr(format.TrimWidth)
                     + QLatin1Char(',') + FloatToStr(format.TrimHeight) + QStringLiteral(",#000000,EMPTY,0.02")
              << QStringLiteral("ROUNDRECT=1-[cards],0.167,0.167,") + FloatToStr(format.TrimWidth - 0.167)
                     + QLatin1Char(',') + FloatToStr(format.TrimHeight - 0.167)
                     + QStringLiteral(",#FF0000,EMPTY,0.02");
    }
    lines << QString();

    // Each card is saved, and the canvas draws the last N saved cards.
    lines << QStringLiteral("SAVE=1-[cards],\"card{\u00A7Z000}.png\"");
    // Takes one character per card on the page, and the pattern then picks the last of them: 4
    // cards give "$abcd>d". The text has 36 characters, as many as the largest page needs.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789").left(format.Cards);
    lines << QStringLiteral("CANVASWORK=1-[cards]$") + letters + QLatin1Char('>') + letters.back();

    QStringList places; // "[column],[row]" in the order the cards fill them
    const int columnCount = int(format.Columns.size());
    const int rowCount = int(format.Rows.size());
    // Fills the highest column from its first row down and then moves to the column before it. On
    // the 18-card page the first card goes to [c3],[r1] and the last to [c1],[r6].
    if (format.Turned) {
        for (int c = columnCount - 1; c >= 0; --c)
            for (int r = 0; r < rowCount; ++r)
                places << ColumnLabel(c, "") + QStringLiteral(",[r") + QString::number(r + 1) + QLatin1Char(']');
    } else {
        // Fills row by row. With two groups the places alternate, [c1a], [c1b], [c2a] and so on,
        // so neighbours in the card order lie side by side.
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < columnCount; ++c)
                for (const char* group : twoGroups ? QList<const char*>{"a", "b"} : QList<const char*>{""})
                    places << ColumnLabel(c, group) + QStringLiteral(",[r") + QString::number(r + 1)
                                 + QLatin1Char(']');
    }
    // A turned card swaps width and height and adds the angle 90, which fits the spacing of its
    // columns and rows.
    const QString size = format.Turned ? QStringLiteral(",[h],[w],90") : QStringLiteral(",[w],[h]");
    for (int k = format.Cards - 1; k >= 0; --k) {
        const QString card = k > 0 ? QStringLiteral("(\u00A7-") + QString::number(k) + QLatin1Char(')')
                                   : QStringLiteral("(\u00A7)");
        // The file name has to follow the pattern of the SAVE line above, with "card" in front and
        // Z000 for the digits, or the saved pictures are not found.
        lines << QStringLiteral("IMAGE=0,\"card{") + card + QStringLiteral("Z000}.png\",")
                     + places[format.Cards - 1 - k] + size;
    }
    lines << QStringLiteral("SAVE=0,\"") + QString::fromUtf8(format.Page) + QStringLiteral("{(\u00A7\u00A3") + n
                 + QStringLiteral(")Z00}.png\"");
    // Brings shorter templates up to the fixed count: the 24 business cards need 58 lines and get
    // 17 empty ones. A longer template would not be cut.
    while (lines.size() < kPrintAndPlayLines)
        lines << QString();
    return lines;
}

} // namespace

// Gives the count without building a template, so it is right just as long as the constants agree
// with the builders.
int PrintShopTemplateLineCount(TPrintShop shop)
{
    switch (shop) {
    case TPrintShop::Artscow: return kArtscowLines;
    case TPrintShop::PrintAndPlay: return kPrintAndPlayLines;
    case TPrintShop::PrintersStudio: return kPrintersStudioLines;
    case TPrintShop::GameCrafter: return kGameCrafterLines;
    }
    // Reached for a value outside the enum; the switch has no default, so a compiler can point out
    // a shop that was added and not handled.
    return 0;
}

// The position of a name in this list is the index the other functions take, counted from 0.
QStringList PrintShopTemplateNames(TPrintShop shop)
{
    QStringList names;
    switch (shop) {
    case TPrintShop::Artscow:
        for (const TArtscowFormat& format : kArtscow)
            names << QString::fromUtf8(format.Name);
        break;
    case TPrintShop::PrintAndPlay:
        for (const TPrintAndPlayFormat& format : PrintAndPlayFormats())
            names << QString::fromUtf8(format.Name);
        break;
    case TPrintShop::PrintersStudio:
        for (const TPrintersStudioFormat& format : kPrintersStudio)
            names << QString::fromUtf8(format.Name);
        break;
    // These names come with the card types themselves, so kGameCrafter has no names of its own.
    case TPrintShop::GameCrafter: names = TgcCardTypeCaptions(); break;
    }
    return names;
}

// Replaces the first placeholder in the line and leaves a line without one as it is.
QString ApplyTemplateLine(const QString& line, const QString& commentPrefix)
{
    const qsizetype at = line.indexOf(QLatin1String(kCommentPlaceholder));
    if (at < 0)
        return line;
    // The length is sizeof less the closing zero, which works because the placeholder is an array;
    // with a pointer, sizeof would give the pointer's size.
    return QString(line).replace(at, qsizetype(sizeof(kCommentPlaceholder) - 1), commentPrefix);
}

QStringList PrintShopTemplateLines(TPrintShop shop, int index)
{
    // Guards the table lookups below, which have no check of their own. An unknown shop has no
    // names, so it ends here as well.
    if (index < 0 || index >= PrintShopTemplateNames(shop).size())
        return {};
    switch (shop) {
    case TPrintShop::Artscow: return ArtscowLines(kArtscow[size_t(index)]);
    case TPrintShop::PrintAndPlay: return PrintAndPlayLines(PrintAndPlayFormats()[size_t(index)]);
    case TPrintShop::PrintersStudio: return PrintersStudioLines(kPrintersStudio[size_t(index)]);
    case TPrintShop::GameCrafter: return GameCrafterLines(index);
    }
    return {};
}

// An index out of range gives an empty list, which passes through the loop unchanged.
QStringList PrintShopTemplate(TPrintShop shop, int index, const QString& commentPrefix)
{
    QStringList lines = PrintShopTemplateLines(shop, index);
    for (QString& line : lines)
        line = ApplyTemplateLine(line, commentPrefix);
    return lines;
}
