/*
 * Turns picture definitions into HTML by finding their keys in a text and putting img tags in
 * their place. DefineHtmlImage and DeleteHtmlImage maintain the list that PlaceHtmlImages reads.
 * Placement runs in two passes: keys that enclose a variable text go first, through a regular
 * expression, and the fixed keys follow in one backward scan, so the second pass also sees the
 * markup made by the first. Both passes get their tags from ImageTags, and the first adds a
 * positioned div for the enclosed text. FindOrFetchHtmlPicture stands apart and turns a picture
 * reference into a file path.
 */
#include "text/html/HtmlImages.h"

#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "text/CssFunctions.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/TListHImage.h"
#include "text/html/HtmlKeys.h"
#include "toolkit/DirectiveLine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Returns the text untouched unless margins are to follow the scale and the scale differs from 1,
// so an unscaled margin keeps its exact spelling.
QString MarginNumber(const QString& text, bool adjust, double scale)
{
    return adjust && scale != 1 ? ScaleNumberText(text, scale) : text;
}

// Appends declarations to a style attribute A: before its last two
// characters, or as a new attribute.
void AddToAttribute(QString& attribute, const QString& declarations)
{
    // The two characters cut off are the closing quote and a blank. The result ends in the same
    // pair, so calls can be chained: style="a; " plus b; becomes style="a; b; " with the quote
    // still last but one.
    if (attribute.isEmpty())
        attribute = QStringLiteral("style=\"") + declarations + QStringLiteral(" \" ");
    else
        attribute = attribute.left(attribute.size() - 2) + declarations + QStringLiteral(" \" ");
}

} // namespace

// Returns one or more img tags as a single string. The count is the number of characters in the
// enclosed text and matters only to the repeat modes; fixed keys pass 0.
QString ImageTags(const THImage& image, int count, double scale, bool marginsInPercent)
{
    QString vAlign;
    if (image.Align == 1)
        vAlign = QStringLiteral("top");
    else if (image.Align == 2)
        vAlign = QStringLiteral("middle");
    else if (image.Align == 3)
        vAlign = QStringLiteral("bottom");

    QString margin;
    const QString zero = QStringLiteral("0");
    // Margins are compared as text, so only the exact string 0 counts as none. One differing side
    // is enough to write all four, in the CSS order top, right, bottom, left.
    if (image.MarginTop != zero || image.MarginRight != zero || image.MarginBottom != zero
        || image.MarginLeft != zero) {
        const QString unit = marginsInPercent ? QStringLiteral("%") : QStringLiteral("px");
        const auto m = [&](const QString& text) { return MarginNumber(text, image.AdjustMargins, scale) + unit; };
        margin = QStringLiteral("margin: ") + m(image.MarginTop) + QLatin1Char(' ') + m(image.MarginRight)
                 + QLatin1Char(' ') + m(image.MarginBottom) + QLatin1Char(' ') + m(image.MarginLeft)
                 + QStringLiteral("; ");
    }
    // Joined to the margin text so that it reaches every branch below that writes the margin, even
    // when all margins are 0.
    if (image.NoSmoothing)
        margin += CssNoSmoothing(2);

    // The same declarations are built up twice: styles holds them bare for the floating
    // alignments, which open their own style attribute, while attribute is a complete style
    // attribute for the other cases. A new declaration must go into both. The margin is left out
    // of styles because the float branch adds it itself.
    QString styles;
    QString attribute;
    const QString rotate = CssTransformName(2) + QStringLiteral(": rotate(") + QString::number(image.Angle)
                           + QStringLiteral("deg); ");
    if (image.OverText && image.Angle != 0) {
        styles = QStringLiteral("position: absolute; ") + rotate;
        attribute = QStringLiteral("style=\"position: absolute; ") + rotate + margin + QStringLiteral("\" ");
    } else if (image.OverText) {
        styles = QStringLiteral("position: absolute; ");
        attribute = QStringLiteral("style=\"position: absolute; ") + margin + QStringLiteral("\" ");
    } else if (image.Angle != 0) {
        styles = rotate;
        attribute = QStringLiteral("style=\"") + styles + margin + QStringLiteral("\" ");
    } else if (!margin.isEmpty()) {
        attribute = QStringLiteral("style=\"") + margin + QStringLiteral("\"");
    }
    // Alpha is a percentage: 50 gives an opacity of 0.5, and 100 needs no declaration.
    if (image.Alpha != 100) {
        const QString opacity = QStringLiteral("opacity: ") + CssNumber(image.Alpha / 100.0) + QStringLiteral("; ");
        styles += opacity;
        if (attribute.isEmpty())
            attribute = QStringLiteral("style=\"") + opacity + QStringLiteral("\" ");
        else
            attribute = attribute.left(attribute.size() - 2) + opacity + QStringLiteral("\" ");
    }
    if (!image.Css.isEmpty()) {
        styles += image.Css;
        AddToAttribute(attribute, image.Css);
    }
    // Here sizes are hundredths of an em, so a width of 150 becomes 1.5em. A height of 0 lets the
    // browser keep the proportions.
    if (image.FontRelative) {
        QString size = QStringLiteral("width: ") + CssNumber(image.Width / 100.0) + QStringLiteral("em; ");
        size += image.Height == 0 ? QStringLiteral("height: auto; ")
                                  : QStringLiteral("height: ") + CssNumber(image.Height / 100.0) + QStringLiteral("em; ");
        if (!vAlign.isEmpty())
            size += QStringLiteral(" vertical-align: ") + vAlign + QStringLiteral("; ");
        styles += size;
        AddToAttribute(attribute, size);
    }

    std::vector<int> numbers;
    const int files = std::max(1, image.FileCount);
    int width = image.Width;
    // One tag per character, cycling through the files: 3 files and a count of 5 give 1, 2, 3, 1,
    // 2.
    if (image.RepeatMode == 2) {
        for (int i = 0; i < count; ++i)
            numbers.push_back(i % files + 1);
    } else if (image.RepeatMode == 3) {
        // A first piece, a middle piece for each character and a last piece. With fewer than three
        // files the numbers are capped: 2 files and a count of 3 give 1, 2, 2, 2, 2.
        numbers.push_back(1);
        for (int i = 0; i < count; ++i)
            numbers.push_back(std::min(2, files));
        numbers.push_back(std::min(3, files));
    } else {
        for (int i = 1; i <= files; ++i)
            numbers.push_back(i);
        // Stretches the picture with the text instead of repeating it.
        if (image.RepeatMode == 1)
            width *= count;
    }

    const QString w = QString::number(RoundHalfEven(scale * width));
    const QString h = QString::number(RoundHalfEven(scale * image.Height));
    // Starts with the quote that closes the attribute before it and leaves the height value open,
    // so whatever follows must begin with a quote.
    const QString sized = QStringLiteral("\" width=\"") + w + QStringLiteral("\" height=\"") + h;
    QString tags;
    for (int n : numbers) {
        const QString src = QStringLiteral("<img src=\"") + image.FileForIndex(n);
        if (!vAlign.isEmpty()) {
            tags += image.FontRelative ? src + QStringLiteral("\" align=\"") + vAlign + QStringLiteral("\" ")
                                             + attribute + QLatin1Char('>')
                                       : src + sized + QStringLiteral("\" align=\"") + vAlign + QStringLiteral("\" ")
                                             + attribute + QLatin1Char('>');
        } else if (image.Align >= 4 && image.Align <= 7) {
            // Alignments 4 to 7 index this table from 0. Each entry closes the src value and
            // leaves the style value open; the quote at the start of the size text closes it.
            static const char* const floats[] = {"\" style=\"float: left; ", "\" style=\"float: right; ",
                                                 "\" style=\"float: left; clear: left; ",
                                                 "\" style=\"float: right; clear: right; "};
            tags += src + QString::fromLatin1(floats[image.Align - 4]) + styles + margin + sized + QStringLiteral("\" >");
        } else {
            tags += image.FontRelative ? src + QStringLiteral("\" ") + attribute + QLatin1Char('>')
                                       : src + sized + QStringLiteral("\" ") + attribute + QLatin1Char('>');
        }
    }
    return tags;
}

// CSS takes top and left from the enclosing box but translate from the div's own size, so 0 aligns
// the starting edges, 50 centres and 100 aligns the far edges. The div is left open for the caller
// to fill and close.
QString ImagePositionDiv(bool under, double top, double left)
{
    return QStringLiteral("<div style=\"position: absolute; top: ") + CssNumber(top) + QStringLiteral("%; left: ")
           + CssNumber(left) + QStringLiteral("%; transform: translate(-") + CssNumber(left) + QStringLiteral("%, -")
           + CssNumber(top) + (under ? QStringLiteral("%); z-index: -1; \">") : QStringLiteral("%); \">"));
}

// Works on a copy, so the caller's definition keeps its key. A known key is overwritten at its old
// index, which preserves the order in which PlaceHtmlImages tries the pictures.
void DefineHtmlImage(TListHImage& images, const THImage& image)
{
    THImage stored = image;
    if (!stored.CaseSensitive)
        stored.Key = stored.Key.toUpper();
    const int index = images.IndexOfName(stored.Key);
    if (index >= 0)
        *images.Get(index) = stored;
    else
        images.Add(std::make_unique<THImage>(stored));
}

void DeleteHtmlImage(TListHImage& images, const QString& key)
{
    const int index = images.IndexOfName(key.toUpper());
    if (index >= 0)
        images.Delete(index);
}

namespace {

// The pattern of a variable-text key: the key less its last character with
// its first "(" escaped, any text, then the last character.
QString VarTextPattern(const QString& key)
{
    if (key.isEmpty())
        return {};
    QString head = key.left(key.size() - 1);
    const qsizetype paren = head.indexOf(QLatin1Char('('));
    if (paren >= 0)
        head.replace(paren, 1, QStringLiteral("\\("));
    // The lazy match stops at the first closing character. A key BOX() yields BOX\(.*?\) as its
    // pattern.
    const QChar last = key.back();
    return head + QStringLiteral(".*?") + (last == QLatin1Char(')') ? QStringLiteral("\\)") : QString(last));
}

bool ReplaceVarTextImages(const THImage& image, QString& text, double scale, bool marginsInPercent)
{
    const QRegularExpression pattern(VarTextPattern(image.Key), image.CaseSensitive
                                                                     ? QRegularExpression::NoPatternOption
                                                                     : QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid())
        return false;
    // Matches are collected first and replaced from last to first, so the offsets still to be used
    // stay valid while the text changes length.
    std::vector<std::pair<qsizetype, qsizetype>> found;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        found.emplace_back(match.capturedStart(), match.capturedLength());
    }
    bool rebuild = false;
    // Measured on the key, not on the pattern, which may hold an extra backslash. For key BOX()
    // and match BOX(hi) it is 4, leaving hi as the variable text.
    const qsizetype headLength = image.Key.size() - 1;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const QString match = text.mid(it->first, it->second);
        QString variable = match.mid(headLength, match.size() - headLength - 1);
        // Counted before the font tag is wrapped around the text, so markup does not add repeats.
        const int count = int(variable.size());
        if (!image.FontTag.isEmpty()) {
            variable = WrapInFontTag(variable, image.FontTag);
            rebuild = true;
        }
        const QString piece
            = QStringLiteral("<div style=\"display: inline-block; position: relative; text-align: center; \">")
              + ImageTags(image, count, scale, marginsInPercent)
              + ImagePositionDiv(image.TextUnder, image.PosY, image.PosX) + variable + QStringLiteral("</div></div>");
        text.replace(it->first, it->second, piece);
    }
    return rebuild;
}

} // namespace

THtmlPlacement PlaceHtmlImages(const TListHImage& images, const QString& text, bool insideTags, double scale,
                               bool marginsInPercent)
{
    THtmlPlacement placement;
    QString document = text;
    // Each picture searches the result of the ones before it, so list order matters.
    for (int i = 0; i < images.Count(); ++i) {
        const THImage* image = images.Get(i);
        if (image->VarText && ReplaceVarTextImages(*image, document, image->NoResize ? 1.0 : scale, marginsInPercent))
            placement.Rebuild = true;
    }

    // The keys of the other pictures, from the end of the text to its start.
    std::vector<const THImage*> plain;
    for (int i = 0; i < images.Count(); ++i)
        if (!images.Get(i)->VarText && !images.Get(i)->Key.isEmpty())
            plain.push_back(images.Get(i));
    if (plain.empty()) {
        placement.Document = document;
        return placement;
    }
    // How many "<" and ">" the text holds before each position; replacing
    // at a position changes only what follows it.
    std::vector<int> opens(size_t(document.size()) + 1, 0);
    std::vector<int> closes(size_t(document.size()) + 1, 0);
    for (qsizetype i = 0; i < document.size(); ++i) {
        opens[size_t(i) + 1] = opens[size_t(i)] + (document[i] == QLatin1Char('<'));
        closes[size_t(i) + 1] = closes[size_t(i)] + (document[i] == QLatin1Char('>'));
    }
    bool inTag = false;
    for (qsizetype at = document.size() - 1; at >= 0; --at) {
        const QChar c = document[at];
        if (!insideTags) {
            if (inTag) {
                if (c == QLatin1Char('<'))
                    inTag = false;
                continue;
            }
            // A ">" ends a tag only if exactly one "<" is still open before it, as in <b>; with
            // equal counts it is ordinary text. Scanning backward, everything down to the matching
            // "<" is then skipped.
            if (c == QLatin1Char('>') && opens[size_t(at)] == closes[size_t(at)] + 1) {
                inTag = true;
                continue;
            }
            if (c == QLatin1Char('<'))
                continue;
        }
        for (const THImage* image : plain) {
            const QString& key = image->Key;
            if (!QStringView(document).mid(at).startsWith(key, image->CaseSensitive ? Qt::CaseSensitive
                                                                                     : Qt::CaseInsensitive))
                continue;
            // The inserted tags start at this position and the scan moves left, so no later search
            // begins inside them.
            document.replace(at, key.size(), ImageTags(*image, 0, image->NoResize ? 1.0 : scale, marginsInPercent));
        }
    }
    placement.Document = document;
    return placement;
}

QString FindOrFetchHtmlPicture(const QString& text, const QString& folder, const QString& zipFolder,
                               const std::function<void(const QString&)>& log)
{
    const QString address = TrimBlanks(text);
    if (IsHttpUrl(address))
        return FetchImageUrl(address, folder, log);
    const QString name = SafePath(text);
    if (name.isEmpty())
        return {};
    // For pics/a.png the order is pics/a.png in the folder, a.png in the zip folder, then a.png in
    // the folder.
    const QFileInfo info(name);
    if (info.isAbsolute() ? info.exists() : QFileInfo::exists(QDir(folder).filePath(name)))
        return info.isAbsolute() ? info.absoluteFilePath() : QFileInfo(QDir(folder).filePath(name)).absoluteFilePath();
    // The check for an empty name matters because QDir takes an empty path as the current
    // directory.
    if (!zipFolder.isEmpty() && QFileInfo::exists(QDir(zipFolder).filePath(info.fileName())))
        return QDir(zipFolder).filePath(info.fileName());
    if (QFileInfo::exists(QDir(folder).filePath(info.fileName())))
        return QDir(folder).filePath(info.fileName());
    // Nothing was found, so a returned name is no proof that the file exists.
    return name;
}
