/*
 * Turns the choices made in the wizard into the first lines of a script, and keeps part of those
 * choices in the settings. ConfirmNewDeck is the main path: a chosen shop template wins; otherwise
 * ValidateNewDeck cleans and checks the texts in place and BuildNewDeckScript joins them into
 * lines. The builder pastes the texts in much as they stand, so it relies on the check having run
 * first. Trouble with an image folder or a linked file goes into the notes and does not stop the
 * script. Loading and saving walk the same key tables, so the two sides agree on names.
 */
#include "run/NewDeckWizard.h"

#include "platform/FileHelpers.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "run/DataLayout.h"
#include "toolkit/NamedColors.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/ValueChecks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <type_traits>

namespace {

const QString kSection = QStringLiteral("wizard");

// ---- Settings ----

template <auto Field>
int IndexOf(const TNewDeckChoices& choices)
{
    // One function is instantiated per member, so fields of different enum types fit the same
    // plain function pointer in TIndexKey.
    return int(choices.*Field);
}

template <auto Field>
void SetIndex(TNewDeckChoices& choices, int value)
{
    using TEnum = std::remove_reference_t<decltype(choices.*Field)>;
    // The cast checks no range. A value past the last enumerator would later index beyond tables
    // such as kUnitWords, so LoadNewDeckSettings compares it with Count before it calls Set.
    choices.*Field = TEnum(value);
}

struct TIndexKey {
    const char* Key;
    // Must equal the number of enumerators of the field's type: with 4, the stored values 0 to 3
    // are accepted.
    int Count; // items of the radio group
    int Default;
    int (*Get)(const TNewDeckChoices&);
    void (*Set)(TNewDeckChoices&, int);
};

// The third value is an enumerator's position and agrees with the initialisers in TNewDeckChoices:
// page size 1 is A4 and DPI 1 is Dpi300. Reordering an enum changes the meaning of settings
// already stored.
constexpr TIndexKey kIndexKeys[] = {
    {"wiz_border", 4, 0, IndexOf<&TNewDeckChoices::Border>, SetIndex<&TNewDeckChoices::Border>},
    {"wiz_page_size", 4, 1, IndexOf<&TNewDeckChoices::PageSize>, SetIndex<&TNewDeckChoices::PageSize>},
    {"wiz_units", 3, 0, IndexOf<&TNewDeckChoices::Units>, SetIndex<&TNewDeckChoices::Units>},
    {"wiz_orientation", 2, 0, IndexOf<&TNewDeckChoices::Orientation>, SetIndex<&TNewDeckChoices::Orientation>},
    {"wiz_dpi", 4, 1, IndexOf<&TNewDeckChoices::Dpi>, SetIndex<&TNewDeckChoices::Dpi>},
    {"wiz_baserange", 2, 0, IndexOf<&TNewDeckChoices::BaseRange>, SetIndex<&TNewDeckChoices::BaseRange>},
};

// These fields are stored as the raw text of the edit, so a half-typed number survives a save and
// is judged later by ValidateNewDeck.
struct TTextKey {
    const char* Key;
    QString TNewDeckChoices::*Field;
    const char* Default;
};

// "wiz_bor_whi" is the thickness's key as settings files have it.
constexpr TTextKey kTextKeys[] = {
    {"wiz_bor_col", &TNewDeckChoices::BorderColor, ""},   {"wiz_bor_whi", &TNewDeckChoices::BorderThickness, ""},
    {"wiz_card_w", &TNewDeckChoices::CardWidth, "6"},     {"wiz_card_h", &TNewDeckChoices::CardHeight, "9"},
    {"wiz_width", &TNewDeckChoices::PageWidth, ""},       {"wiz_height", &TNewDeckChoices::PageHeight, ""},
    {"wiz_cust_dpi", &TNewDeckChoices::CustomDpi, ""},    {"wiz_gap_h", &TNewDeckChoices::GapHorizontal, "0"},
    {"wiz_gap_v", &TNewDeckChoices::GapVertical, "0"},    {"wiz_left", &TNewDeckChoices::MarginLeft, "1"},
    {"wiz_right", &TNewDeckChoices::MarginRight, "1"},    {"wiz_top", &TNewDeckChoices::MarginTop, "1"},
    {"wiz_bottom", &TNewDeckChoices::MarginBottom, "1"},  {"wiz_card_num", &TNewDeckChoices::CardNumber, ""},
};

// The one stored bool, read and written on its own because it fits neither the index table nor the
// text table.
constexpr char kCenterPageKey[] = "wiz_center_page";

// ---- Checks ----

// A number as the script reads it: digits with at most one ".".
bool IsWizardNumber(const QString& text)
{
    // The last two conditions turn down texts such as "1.2.3" and a point without digits.
    return IsPlainNumber(text) && text.count(u'.') <= 1 && text != QLatin1String(".");
}

// Collects failures instead of stopping at the first, so the user sees them all at once. It holds
// a reference to the caller's list, which has to outlive it.
struct TCheck {
    QStringList& Messages;
    QChar DecimalPoint;

    void Fail(const QString& text, const char* what)
    {
        // With the text "abc" and the name "card width" this gives "<abc> is not a valid card
        // width."
        Messages << QLatin1Char('<') + text + QStringLiteral("> is not a valid ") + QLatin1String(what)
                        + QLatin1Char('.');
    }
    // The edit's text with the locale's separator read as "." and without
    // surrounding blanks, kept; a number or a message.
    void Number(QString& text, const char* what)
    {
        // With a comma as separator, " 2,5 " becomes "2.5". A typed "." is accepted in that locale
        // too, while "1,234.5" ends up with two points and fails.
        text = QString(text).replace(DecimalPoint, QLatin1Char('.')).trimmed();
        if (!IsWizardNumber(text))
            Fail(text, what);
    }
    void Count(QString& text, const char* what, int highest)
    {
        // toInt reports failure for empty text, for "2.5" and for a number too large for int, so
        // those fail like a value outside 1 to highest. The edit itself is left untouched, blanks
        // included, which is why GridCount trims again.
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok || value < 1 || value > highest)
            Fail(text, what);
    }
};

// ---- Script parts ----

const char* const kBorderWords[] = {"RECTANGLE", "ROUNDED", "MARK", "NONE"};
// Indexed by TWizUnits, so the words have to stay in the order of the enum; the columns of
// kPageSizes follow the same order.
const char* const kUnitWords[] = {"CM", "MM", "INCH"};
// Has no word for TWizDpi::Custom, whose position 3 lies past the end. Callers handle that case
// before indexing.
const char* const kDpiWords[] = {"600", "300", "150"};
// Width and height of A3, A4 and Letter in centimetres, millimetres and
// inches, as the script writes them.
const char* const kPageSizes[3][3] = {
    {"29.7,42", "297,420", "11.69,16.53"},
    {"21,29.7", "210,297", "8.27,11.69"},
    {"21.59,27.94", "215.9,279.4", "8.5,11"},
};

// Text that is not a number counts as 0, so a gap edit without a usable value is treated as no
// gap.
double Measure(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // "." whatever the locale
    return ok ? value : 0.0;
}

// Rows or columns of the grid labels: 1 when not an integer, within the
// bound.
int GridCount(const QString& text)
{
    // "0" gives 1, "250" gives 100 and "abc" gives 1. After ValidateNewDeck the clamp changes
    // nothing; it protects GridCellLines when the script is built from unchecked choices.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::clamp(value, 1, kMaxWizardGridSide) : 1;
}

// The fields after the border word are positional, colour first and thickness second. Possible
// results are "BORDER=MARK", "BORDER=MARK,#FF0000" and "BORDER=MARK,#FF0000,0.1".
QString BorderLine(const TNewDeckChoices& choices)
{
    QString line = QStringLiteral("BORDER=") + QLatin1String(kBorderWords[int(choices.Border)]);
    if (choices.Border == TWizBorder::None)
        return line;
    if (!choices.BorderColor.isEmpty()) {
        line += QLatin1Char(',') + QuoteIfNeeded(choices.BorderColor);
        if (!choices.BorderThickness.isEmpty())
            line += QLatin1Char(',') + choices.BorderThickness;
    } else if (!choices.BorderThickness.isEmpty()) {
        // A thickness alone still needs something in the colour's place, so black is filled in:
        // "0.1" gives "BORDER=ROUNDED,#000000,0.1".
        line += QStringLiteral(",#000000,") + choices.BorderThickness;
    }
    return line;
}

QStringList ImageFolderLines(const TNewDeckChoices& choices, const TNewDeckEnvironment& environment,
                             QStringList& notes)
{
    // The block opens with an empty line that sets it off from the lines before it.
    QStringList lines{QString()};
    const QString& folder = choices.ImageFolder;
    if (choices.ImageNames == TWizImageNames::DirFiles) {
        lines << QStringLiteral("[IMAGELIST]=DIRFILES(") + QuoteIfNeeded(folder) + QLatin1Char(')');
    } else {
        // A supplied FolderFiles replaces the disk, which lets a caller provide the listing. The
        // disk listing is left unsorted because FolderPictures sorts what it keeps.
        const QStringList names = environment.FolderFiles
            ? environment.FolderFiles(folder)
            : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
        QStringList pictures = FolderPictures(names);
        // The note has to be written before the cut, since it reports the full count. As the names
        // are already sorted, the pictures kept are the first ones by name.
        if (pictures.size() > kMaxWizardFolderPictures) {
            notes << QStringLiteral("The folder <") + folder + QStringLiteral("> holds ")
                         + QString::number(pictures.size()) + QStringLiteral(" pictures: the first ")
                         + QString::number(kMaxWizardFolderPictures) + QStringLiteral(" are listed.");
            pictures = pictures.mid(0, kMaxWizardFolderPictures);
        }
        const QString start = WithTrailingSlash(folder);
        lines << QStringLiteral("{[IMAGELIST]=");
        // The names form one quoted text spread over several lines: the first line opens the
        // quote, "|" ends each line but the last, and the last closes it. Two pictures give
        // "\"dir/a.png|" and then "dir/b.png\""; a single picture carries both quotes.
        for (qsizetype k = 0; k < pictures.size(); ++k) {
            QString line = start + pictures[k];
            if (k == 0)
                line.prepend(QLatin1Char('"'));
            line += k + 1 < pictures.size() ? QLatin1Char('|') : QLatin1Char('"');
            lines << line;
        }
        lines << QStringLiteral("}");
    }
    // The IMAGE line refers to [IMAGELIST], so it follows the definition in both forms. It starts
    // at 0,0 and takes the card's own width and height.
    lines << QString()
          << QStringLiteral("IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,") + choices.CardWidth + QLatin1Char(',')
                 + choices.CardHeight + QStringLiteral(",0,P");
    return lines;
}

QStringList LinkLines(const TNewDeckChoices& choices, const TNewDeckEnvironment& environment, QStringList& notes)
{
    const QString& file = choices.LinkFile;
    // As with the folder, a supplied function answers instead of the disk. On disk the path has to
    // be a file; a folder of that name counts as missing.
    const bool exists = environment.FileExists ? environment.FileExists(file) : QFileInfo(file).isFile();
    if (!exists) {
        notes << QStringLiteral("File not found <") + file + QStringLiteral(">: no LINK line was written.");
        // An empty list adds nothing to the script, so a missing file costs the LINK line and its
        // layout while the other lines stay.
        return {};
    }
    QStringList lines{QString(), QStringLiteral("LINK=") + QuoteIfNeeded(file)};
    if (choices.AutoLayout) {
        TDataLayoutOptions options;
        options.CardWidth = choices.CardWidth;
        options.CardHeight = choices.CardHeight;
        options.VisibleGrid = choices.LinkVisibleGrid;
        options.UseFrames = choices.UseFrames;
        options.VisualOptions = environment.VisualOptions;
        options.CommentPrefix = environment.CommentPrefix;
        QString error;
        // An empty block is taken as failure and its reason becomes a note. The LINK line is
        // already in the list and is kept either way.
        const QStringList block = BuildWizardVisual(file, options, error);
        if (block.isEmpty())
            notes << error;
        lines << block;
    }
    return lines;
}

} // namespace

// Overwrites just the fields named in the tables and CenterPage. Others, such as LinkFile or the
// grid labels, keep the values the caller had in them.
void LoadNewDeckSettings(TNewDeckChoices& choices)
{
    const TIniFile ini = OpenSettings();
    for (const TIndexKey& key : kIndexKeys) {
        // A stored DPI index of 7 fails the test against Count 4 and falls back to 1, so a damaged
        // or foreign setting does not reach the enum.
        const int value = ini.ReadInteger(kSection, QLatin1String(key.Key), key.Default);
        key.Set(choices, value >= 0 && value < key.Count ? value : key.Default);
    }
    for (const TTextKey& key : kTextKeys)
        choices.*key.Field = ini.ReadString(kSection, QLatin1String(key.Key), QLatin1String(key.Default));
    choices.CenterPage = ini.ReadBool(kSection, QLatin1String(kCenterPageKey), true);
}

void SaveNewDeckSettings(const TNewDeckChoices& choices)
{
    TIniFile ini = OpenSettings();
    for (const TIndexKey& key : kIndexKeys)
        ini.WriteInteger(kSection, QLatin1String(key.Key), key.Get(choices));
    for (const TTextKey& key : kTextKeys)
        ini.WriteString(kSection, QLatin1String(key.Key), choices.*key.Field);
    ini.WriteBool(kSection, QLatin1String(kCenterPageKey), choices.CenterPage);
    // Comes last so that the object handed over already holds all the values written above.
    SaveSettings(ini);
}

// The texts are changed in place even when a check fails, so after a failed confirm the caller
// holds the normalised versions. Messages appear in the order of the checks below.
QStringList ValidateNewDeck(TNewDeckChoices& choices, QChar decimalPoint)
{
    QStringList messages;
    TCheck check{messages, decimalPoint};
    // Without a border BorderLine ignores the colour, so a bad colour does not block the script.
    if (choices.Border != TWizBorder::None) {
        choices.BorderColor = choices.BorderColor.trimmed();
        if (!choices.BorderColor.isEmpty() && !IsColorText(choices.BorderColor))
            check.Fail(choices.BorderColor, "border color");
    }
    // The two edits are read by PageSizeText for a custom page alone, so leftovers in them do no
    // harm with a standard size.
    if (choices.PageSize == TWizPageSize::Custom) {
        check.Number(choices.PageWidth, "page width");
        check.Number(choices.PageHeight, "page height");
    }
    if (choices.Dpi == TWizDpi::Custom) {
        choices.CustomDpi = choices.CustomDpi.trimmed();
        if (!IsDigits(choices.CustomDpi))
            check.Fail(choices.CustomDpi, "DPI value");
    }
    check.Number(choices.GapHorizontal, "horizontal gap");
    check.Number(choices.GapVertical, "vertical gap");
    check.Number(choices.CardWidth, "card width");
    check.Number(choices.CardHeight, "card height");
    // The margins have to be valid even when CenterPage is set, although no MARGINS line is
    // written then.
    check.Number(choices.MarginLeft, "left margin");
    check.Number(choices.MarginRight, "right margin");
    check.Number(choices.MarginTop, "top margin");
    check.Number(choices.MarginBottom, "bottom margin");
    // Trimmed before the test for empty, so an edit holding just blanks means no card number and
    // passes.
    choices.CardNumber = choices.CardNumber.trimmed();
    if (!choices.CardNumber.isEmpty() && !IsDigits(choices.CardNumber))
        check.Fail(choices.CardNumber, "card number");
    if (choices.GridLabels) {
        check.Count(choices.GridRows, "row number", kMaxWizardGridSide);
        check.Count(choices.GridColumns, "column number", kMaxWizardGridSide);
    }
    return messages;
}

std::optional<TShopTemplate> ChosenShopTemplate(const TNewDeckChoices& choices)
{
    // Runs parallel to the Templates array: position k of one belongs to position k of the other.
    const TPrintShop shops[] = {TPrintShop::Artscow, TPrintShop::PrintAndPlay, TPrintShop::PrintersStudio,
                                TPrintShop::GameCrafter};
    // Boxes count from 1 because 0 means none, while TShopTemplate counts from 0. Templates {0, 3,
    // 1, 0} gives the second shop with index 2, and the third shop's choice is ignored.
    for (int k = 0; k < 4; ++k)
        if (choices.Templates[k] > 0)
            return TShopTemplate{shops[k], choices.Templates[k] - 1};
    return std::nullopt;
}

QString PageSizeText(const TNewDeckChoices& choices)
{
    // Has to come first, because Custom is position 3 and kPageSizes has rows 0 to 2.
    if (choices.PageSize == TWizPageSize::Custom)
        return choices.PageWidth + QLatin1Char(',') + choices.PageHeight;
    // Page size picks the row and unit the column: A4 in inches is [1][2], "8.27,11.69".
    return QLatin1String(kPageSizes[int(choices.PageSize)][int(choices.Units)]);
}

QStringList GridCellLines(const QString& cardWidth, const QString& cardHeight, int rows, int columns)
{
    QStringList lines;
    // Keeps the divisions below away from zero.
    if (rows < 1 || columns < 1)
        return lines;
    const double width = Measure(cardWidth) / columns;
    const double height = Measure(cardHeight) / rows;
    // Pads the numbers to equal length: a grid of 4 cells gives Cell1 to Cell4, one of 12 gives
    // Cell01 to Cell12.
    const int digits = int(QString::number(rows * columns).size());
    // Runs on across the rows. For a 6 by 9 card with 2 rows and 2 columns, cells are 3 by 4.5,
    // and cell 3 is row 2, column 1, at 0 and 4.5.
    int cell = 0;
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column)
            lines << QStringLiteral("[Cell") + QStringLiteral("%1").arg(++cell, digits, 10, QLatin1Char('0'))
                         + QStringLiteral("]=") + FloatToStr((column - 1) * width) + QLatin1Char(',')
                         + FloatToStr((row - 1) * height) + QLatin1Char(',') + FloatToStr(width) + QLatin1Char(',')
                         + FloatToStr(height);
    return lines;
}

QStringList FolderPictures(const QStringList& fileNames)
{
    static const QStringList kExtensions{QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("bmp"), QStringLiteral("png")};
    QStringList pictures;
    for (const QString& name : fileNames) {
        // The extension starts at the last dot, so "a.b.PNG" is a picture. Requiring a position
        // above 0 drops names without a dot as well as a bare ".png".
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0 && kExtensions.contains(name.mid(dot + 1).toLower()))
            pictures << name;
    }
    // Names that differ only in case keep one order whatever the listing.
    std::sort(pictures.begin(), pictures.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // For "a.png" and "A.png" the first comparison ties, and the exact one puts "A.png" first.
        return order != 0 ? order < 0 : a < b;
    });
    return pictures;
}

// Expects texts that ValidateNewDeck has accepted and does not report bad ones itself.
TNewDeckScript BuildNewDeckScript(const TNewDeckChoices& choices, const TNewDeckEnvironment& environment)
{
    TNewDeckScript script;
    QStringList& lines = script.Lines;
    if (choices.ColorLabels)
        lines << NamedColorLabelLines();
    if (!choices.CardNumber.isEmpty())
        lines << QStringLiteral("CARDS=") + choices.CardNumber;
    lines << BorderLine(choices);
    lines << QStringLiteral("UNIT=") + QLatin1String(kUnitWords[int(choices.Units)]);
    // The default choices give "PAGE=21,29.7,PORTRAIT,HV".
    lines << QStringLiteral("PAGE=") + PageSizeText(choices)
                 + (choices.Orientation == TWizOrientation::Portrait ? QStringLiteral(",PORTRAIT")
                                                                     : QStringLiteral(",LANDSCAPE"))
                 + (choices.CenterPage ? QStringLiteral(",HV") : QString());
    // Custom is tested before the lookup because kDpiWords has no fourth word.
    lines << QStringLiteral("DPI=")
                 + (choices.Dpi == TWizDpi::Custom ? choices.CustomDpi : QLatin1String(kDpiWords[int(choices.Dpi)]));
    lines << QStringLiteral("CARDSIZE=") + choices.CardWidth + QLatin1Char(',') + choices.CardHeight;
    if (!choices.CenterPage)
        lines << QStringLiteral("MARGINS=") + choices.MarginLeft + QLatin1Char(',') + choices.MarginRight
                     + QLatin1Char(',') + choices.MarginTop + QLatin1Char(',') + choices.MarginBottom;
    // A gap in one direction alone is a gap too.
    if (Measure(choices.GapHorizontal) != 0.0 || Measure(choices.GapVertical) != 0.0)
        lines << QStringLiteral("GAP=") + choices.GapHorizontal + QLatin1Char(',') + choices.GapVertical;
    if (choices.BaseRange == TWizBaseRange::On)
        lines << QStringLiteral("BASERANGE=,ON");
    // An empty list adds no separator line either, so unused parts leave no gaps in the script.
    for (const QStringList* list : {&choices.ImageLines, &choices.TextLines})
        if (!list->isEmpty())
            lines << QString() << *list;
    if (choices.GridLabels) {
        const int rows = GridCount(choices.GridRows);
        const int columns = GridCount(choices.GridColumns);
        // The rows come before the columns in this call, but the GRID line below names the columns
        // first.
        lines << QString() << GridCellLines(choices.CardWidth, choices.CardHeight, rows, columns);
        if (choices.GridVisible)
            lines << QString()
                  << QStringLiteral("GRID=1-") + choices.CardNumber + QStringLiteral(",0,0,") + choices.CardWidth
                         + QLatin1Char(',') + choices.CardHeight + QStringLiteral(",#000000,0,")
                         + QString::number(columns) + QLatin1Char(',') + QString::number(rows);
    }
    if (!choices.ImageFolder.isEmpty())
        lines << ImageFolderLines(choices, environment, script.Notes);
    if (!choices.LinkFile.isEmpty())
        lines << LinkLines(choices, environment, script.Notes);
    return script;
}

TNewDeckOutcome ConfirmNewDeck(TNewDeckChoices& choices, const TNewDeckEnvironment& environment, QChar decimalPoint)
{
    TNewDeckOutcome outcome;
    // A template returns before validation, so faulty edits elsewhere in the window neither block
    // it nor get normalised.
    if (const std::optional<TShopTemplate> chosen = ChosenShopTemplate(choices)) {
        outcome.Valid = true;
        outcome.Lines = PrintShopTemplate(chosen->Shop, chosen->Index, environment.CommentPrefix);
        return outcome;
    }
    outcome.Messages = ValidateNewDeck(choices, decimalPoint);
    // Valid is still false here, and Lines and Notes are empty.
    if (!outcome.Messages.isEmpty())
        return outcome;
    TNewDeckScript script = BuildNewDeckScript(choices, environment);
    outcome.Valid = true;
    outcome.Lines = std::move(script.Lines);
    outcome.Notes = std::move(script.Notes);
    return outcome;
}
