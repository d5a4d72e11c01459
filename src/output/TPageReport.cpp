/*
 * Lays the stored cards out on pages and turns each page into a list of drawing commands that a
 * painter can replay. The constructor does all the work: it computes the layout, checks that a
 * card fits, loads the page picture, picks the cards, and shares them out over pages. Each page is
 * then decorated, its commands appended from back to front. When a card does not fit, construction
 * stops early and only the fit problem is set. Pages are numbered from 1 throughout, and odd and
 * even pages can differ in margins, shapes, texts and picture.
 */
#include "output/TPageReport.h"

#include "deck/TDeck.h"
#include "output/PageGuides.h"
#include "platform/FileHelpers.h"
#include "shell/TDMBase.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Expression.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

// The upper limit handed to CardInRange when a range names pages instead of cards.
constexpr int kEveryPage = std::numeric_limits<int>::max();

// A measure of BORDER or GAP in centimetres; -1 when none is given.
double MeasureCm(TDeck& deck, const QString& text)
{
    // A blank text is caught before it is evaluated, so that -1 can tell "not given" from a
    // measure of 0.
    if (text.trimmed().isEmpty())
        return -1;
    return UnitToCm(deck.Script().Unit, deck.Run.EvalMeasure(text, 100, 100, deck.Script().CardWidth));
}

// The digit must be '1' to '5', as it indexes the table directly: '1' gives Solid and '4' gives
// DashDot. The caller's switch lets only these five through.
TLineStyle ShapePenStyle(QChar digit)
{
    static constexpr TLineStyle kStyles[] = {TLineStyle::Solid, TLineStyle::Dot, TLineStyle::Dash, TLineStyle::DashDot,
                                            TLineStyle::DashDotDot};
    return kStyles[digit.unicode() - u'1'];
}

} // namespace

QString ExpandPageText(TDeck& deck, const QString& text, int page, int pageCount)
{
    QString result = text;
    const QDateTime now = QDateTime::currentDateTime();
    // The page's own marks go first, in either case, and ExpandBraces then gets what braces
    // remain: "Page {p} of {N}" on page 2 of 5 reaches it as "Page 2 of 5".
    result.replace(QStringLiteral("{P}"), QString::number(page), Qt::CaseInsensitive);
    result.replace(QStringLiteral("{N}"), QString::number(pageCount), Qt::CaseInsensitive);
    result.replace(QStringLiteral("{D}"), QLocale::system().toString(now.date(), QLocale::ShortFormat),
                   Qt::CaseInsensitive);
    result.replace(QStringLiteral("{T}"), QLocale::system().toString(now.time(), QLocale::ShortFormat),
                   Qt::CaseInsensitive);
    return deck.Run.ExpandBraces(result, true);
}

TLayoutExtras LayoutExtrasOf(TDeck& deck)
{
    TLayoutExtras extras;
    extras.AreaCardOld = deck.Settings().Main.AreaCardOld;
    extras.LightBuild = deck.Settings().Main.LightBuild;
    extras.BorderMarkCm = MeasureCm(deck, deck.Script().BorderMarkSize);
    extras.GapCrossCm = MeasureCm(deck, deck.Script().GapCrossSize);
    // A blank thickness leaves BorderPenPixels at its default instead of evaluating an empty
    // expression.
    if (!deck.Script().BorderThickness.trimmed().isEmpty())
        extras.BorderPenPixels = deck.Run.ExprToPixelWidth(deck.Script().BorderThickness, false, true);
    // One label in any of the three alignments is enough for its band to count as shown.
    for (const TLabelAlign align : {TLabelAlign::Left, TLabelAlign::Center, TLabelAlign::Right}) {
        extras.HeaderShown = extras.HeaderShown || !deck.Script().Report.HeaderLabels(align).empty();
        extras.FooterShown = extras.FooterShown || !deck.Script().Report.FooterLabels(align).empty();
    }
    return extras;
}

std::vector<int> TPageReport::StoredCards(const TDeck& deck)
{
    const TDMData& store = deck.CardStore;
    const qint64 held = store.CardCount();
    // The highest number worth trying is the largest of the script's count, the run's range limit
    // and the number of cards held. It is kept in 64 bits so that the loop counter cannot overflow
    // at the top of the int range.
    const qint64 last = std::max({qint64(deck.Script().CardCount), qint64(deck.Run.RangeLimit), held});
    const QString& filter = store.FilterRange();
    std::vector<int> cards;
    qint64 found = 0;
    for (qint64 num = 1; num <= last && found < held; ++num) {
        if (!store.HasCard(int(num)))
            continue;
        // Counted before the filter is applied, since the walk ends once every held card has been
        // met. With cards 1, 2 and 7 held it stops after 7, even if last is 100 and the filter
        // leaves out card 2.
        ++found;
        if (filter.isEmpty() || CardInRange(filter, int(num), int(last)))
            cards.push_back(int(num));
    }
    return cards;
}

TPageReport::TPageReport(TDeck& deck)
    : m_deck(deck), m_layout(SetupLayout(deck.Script(), LayoutExtrasOf(deck))), m_dpi(deck.Script().Dpi)
{
    const TPageLayout& l = m_layout;
    const qint64 perPage = qint64(l.Columns) * l.Rows;
    // Paper 210 wide with margins of 10 on both sides leaves 190: a card of 190 passes this
    // comparison and one of 191 does not. The column and row tests matter as well, because
    // Paginate divides by the column count.
    if (l.PaperWidth - l.MarginLeft - l.MarginRight < l.CardWidth || l.Columns < 1)
        m_fitProblem = QStringLiteral("the card width is greater than the page.");
    else if (l.PaperHeight - (l.HeaderHeight + l.MarginTop) - (l.FooterHeight + l.MarginBottom)
                 < l.CardHeight + l.VGap
             || l.Rows < 1)
        m_fitProblem = QStringLiteral("the card height is greater than the page.");
    else if (perPage > kMostCardsPerPage)
        m_fitProblem = QStringLiteral("more than ") + QString::number(kMostCardsPerPage)
            + QStringLiteral(" cards on one page.");
    // Neither picture nor pages are made for a layout that does not fit; m_fitProblem has to be
    // looked at before the pages are used.
    if (!m_fitProblem.isEmpty())
        return;
    LoadPageImage();
    Paginate(StoredCards(deck));
}

THost& TPageReport::Host() const
{
    return m_deck.Host();
}

QImage TPageReport::CardPicture(int num) const
{
    return m_deck.CardStore.Card(num);
}

QByteArray TPageReport::CardBytes(int num) const
{
    return m_deck.CardStore.CardBytes(num);
}

// Works in two passes: first the cards are dealt out to pages, then each page's cards get their
// rectangles and decorations. A new page starts when the current one is full or when the page
// break value differs from that of the card before. With 9 cards a page, 12 cards give pages of 9
// and 3; a value that changes at card 5 gives 4 and 8.
void TPageReport::Paginate(const std::vector<int>& cards)
{
    const TPageLayout& l = m_layout;
    const qint64 perPage = qint64(l.Columns) * l.Rows;
    const QString& breaks = m_deck.Script().PageBreakText;
    // Per page: the cards with their store positions.
    std::vector<std::vector<std::pair<int, int>>> pages;
    QString lastBreak;
    for (size_t i = 0; i < cards.size(); ++i) {
        const QString value = breaks.isEmpty() ? QString() : PickSeqValue(QString(), breaks, cards[i], false);
        const bool broken = i > 0 && value != lastBreak;
        lastBreak = value;
        if (pages.empty() || broken || qint64(pages.back().size()) >= perPage)
            pages.emplace_back();
        // The second number is the card's place in the list passed in, from 1, so cards dropped by
        // the filter do not count.
        pages.back().emplace_back(cards[i], int(i) + 1);
    }
    // A store without cards still gives the page with its decorations.
    if (pages.empty())
        pages.emplace_back();

    // All pages exist before the first is decorated: Decorate indexes m_pages, and page texts,
    // colour lists and the last-page flag ask for the page count.
    m_pages.resize(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        const int number = int(p) + 1;
        std::vector<TPlacedCard> placed;
        const std::vector<std::pair<int, int>>& onPage = pages[p];
        for (size_t slot = 0; slot < onPage.size(); ++slot) {
            // Slots fill row by row: with 3 columns, slot 4 is column 1 of row 1, both counted
            // from 0.
            const int column = int(slot % size_t(l.Columns));
            const int row = int(slot / size_t(l.Columns));
            const double x = l.ColumnPositions[size_t(column)] + l.ShiftX(number);
            const double y = l.FirstRowTop() + l.ShiftY(number) + row * (l.CardHeight + l.VGap);
            placed.push_back({onPage[slot].first, onPage[slot].second, QRectF(x, y, l.CardWidth, l.CardHeight)});
        }
        Decorate(number, placed);
    }
}

// A single colour holds for all pages; a list separated by "|" is resolved for this page within
// the range 1 to the page count.
TColor TPageReport::PageColor(const QString& colours, int number) const
{
    if (!colours.contains(QLatin1Char('|')))
        return HexToColor(colours.trimmed());
    const QString range = QStringLiteral("1-") + QString::number(PageCount());
    return HexToColor(PickSeqValue(range, colours, number, false).trimmed());
}

// The order of the steps is the stacking order of the page, so moving one changes what covers
// what: paper first, then cards with their borders, labels, guides, shapes, the page picture and
// the free texts.
void TPageReport::Decorate(int number, const std::vector<TPlacedCard>& placed)
{
    const TPageLayout& l = m_layout;
    TPageCommands& page = m_pages[size_t(number - 1)];
    const TColor paper = PageColor(l.PaperColor, number);
    // White paper is not painted.
    if (paper != kWhite)
        page.push_back(FillRectCommand(QRectF(0, 0, l.PaperWidth, l.PaperHeight), paper));
    // The edges are added at one of two places: here they lie beneath the cards and guides, at the
    // end of the method they cover everything.
    if (l.EdgesOn && !l.EdgesOverGuides)
        AddEdges(page, number);
    for (const TPlacedCard& placedCard : placed) {
        TPageCommand card;
        card.Kind = TPageCommandKind::Card;
        card.Card = placedCard.Num;
        card.Rect = placedCard.Rect;
        page.push_back(card);
        // The no-border range counts cards by their place in the store.
        if (l.BorderType != kBorderNone
            && (l.NoBorderRange.isEmpty() || !InExpandedRange(l.NoBorderRange, placedCard.Position)))
            AddBorder(page, placedCard.Rect);
    }
    AddLabels(page, number, true);
    AddLabels(page, number, false);
    AddPageGuides(page, l, number);
    AddShapes(page, number);
    AddPageImage(page, number);
    AddTexts(page, number);
    if (l.EdgesOn && l.EdgesOverGuides)
        AddEdges(page, number);
}

void TPageReport::AddEdges(TPageCommands& page, int number) const
{
    const TPageLayout& l = m_layout;
    const TColor colour = PageColor(l.EdgeColor, number);
    // Left and right trade places on even pages when margins are mirrored, so the edges follow the
    // inner and outer side of a bound sheet.
    double left = l.EdgeLeft;
    double right = l.EdgeRight;
    if (number % 2 == 0 && l.MirrorMargins)
        std::swap(left, right);
    // The side strips run only between the top and bottom strips, so that the four do not overlap:
    // paper 297 high with a top edge of 10 and a bottom edge of 5 gives sides of 282.
    const double sideHeight = l.PaperHeight - l.EdgeTop - l.EdgeBottom;
    if (l.EdgeTop != 0)
        page.push_back(FillRectCommand(QRectF(0, 0, l.PaperWidth, l.EdgeTop), colour));
    if (l.EdgeBottom != 0)
        page.push_back(FillRectCommand(QRectF(0, l.PaperHeight - l.EdgeBottom, l.PaperWidth, l.EdgeBottom), colour));
    if (left != 0)
        page.push_back(FillRectCommand(QRectF(0, l.EdgeTop, left, sideHeight), colour));
    if (right != 0)
        page.push_back(FillRectCommand(QRectF(l.PaperWidth - right, l.EdgeTop, right, sideHeight), colour));
}

void TPageReport::AddBorder(TPageCommands& page, const QRectF& card) const
{
    const TPageLayout& l = m_layout;
    if (l.BorderType == kBorderRectangle || l.BorderType == kBorderRounded) {
        TPageCommand border;
        border.Kind = l.BorderType == kBorderRectangle ? TPageCommandKind::Rect : TPageCommandKind::RoundRect;
        border.Rect = card;
        border.Pen = l.BorderColor;
        border.Weight = l.BorderPen;
        page.push_back(border);
        return;
    }
    if (l.BorderType != kBorderMark)
        return;
    // At each corner one line along the edge across and one along the edge down.
    const double m = l.BorderMark;
    // The order matters to the signs below: even indexes are left corners and the first two are
    // top corners. A positive mark thus points into the card; at index 1, top right, it runs left
    // and down.
    const QPointF corners[] = {card.topLeft(), card.topRight(), card.bottomLeft(), card.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        const QPointF c = corners[i];
        const double dx = i % 2 == 0 ? m : -m;
        const double dy = i < 2 ? m : -m;
        page.push_back(LineCommand(c, {c.x() + dx, c.y()}, l.BorderPen, l.BorderColor, TLineStyle::Solid));
        page.push_back(LineCommand(c, {c.x(), c.y() + dy}, l.BorderPen, l.BorderColor, TLineStyle::Solid));
    }
}

// Every label gets the whole band as its rectangle and is placed by its alignment alone, so
// several labels of one alignment on the same page share the same spot.
void TPageReport::AddLabels(TPageCommands& page, int number, bool header)
{
    const TPageLayout& l = m_layout;
    const double height = header ? l.HeaderHeight : l.FooterHeight;
    const double top = header ? 0 : l.PaperHeight - l.FooterHeight;
    // The band spans the margins and moves with the cards.
    const double left = l.MarginLeft + l.ShiftX(number);
    const double width = l.PaperWidth - l.MarginLeft - l.MarginRight;
    static constexpr std::pair<TLabelAlign, TTextAlign> kAligns[] = {
        {TLabelAlign::Left, TTextAlign::Left}, {TLabelAlign::Center, TTextAlign::Center},
        {TLabelAlign::Right, TTextAlign::Right}};
    for (const auto& [labelAlign, textAlign] : kAligns) {
        const TDeckReport::TLabels& labels =
            header ? m_deck.Script().Report.HeaderLabels(labelAlign) : m_deck.Script().Report.FooterLabels(labelAlign);
        for (const TPageLabel& label : labels) {
            // A blank range means every page; otherwise the page number is tested as a card number
            // would be.
            if (!label.Range.trimmed().isEmpty() && !CardInRange(label.Range, number, kEveryPage))
                continue;
            TPageCommand text;
            text.Kind = TPageCommandKind::Text;
            text.Rect = QRectF(left, top, width, height);
            text.Text = ExpandPageText(m_deck, label.Text, number, PageCount());
            text.Font = {label.FontName, label.FontSize, label.FontStyle};
            text.Pen = label.FontColor;
            text.Align = textAlign;
            page.push_back(text);
        }
    }
}

// Each shape's flag string is used twice: first to decide whether the page shows the shape, then
// read from left to right as drawing instructions. E leaves out even pages and O odd ones, F keeps
// only the first page and Q only the last.
void TPageReport::AddShapes(TPageCommands& page, int number) const
{
    const TStringListD& shapes = m_deck.Script().PageShapes;
    const bool even = number % 2 == 0;
    for (int i = 0; i < shapes.Count(); ++i) {
        const TObjShape* shape = shapes.ObjectAs<TObjShape>(i);
        if (!shape)
            continue;
        const QString& flags = shapes[i];
        if ((flags.contains(QLatin1Char('E')) && even) || (flags.contains(QLatin1Char('O')) && !even)
            || (flags.contains(QLatin1Char('F')) && number != 1)
            || (flags.contains(QLatin1Char('Q')) && number != PageCount()))
            continue;
        // A shape's Text holds a page range here, not words to draw; empty means no limit.
        if (!shape->Text.isEmpty() && !CardInRange(shape->Text, number, kEveryPage))
            continue;
        const QRectF r(shape->Left * kUnitsPerCm, shape->Top * kUnitsPerCm, shape->Width * kUnitsPerCm,
                       shape->Height * kUnitsPerCm);
        bool solid = true;
        TLineStyle style = TLineStyle::Solid;
        // The style is captured by reference, so each line takes the style in force when its
        // letter is reached.
        const auto line = [&](QPointF from, QPointF to) {
            page.push_back(LineCommand(from, to, 0, shape->Colour, style));
        };
        // Digits, S and M act only on the letters after them: "T3B" draws a solid top line and a
        // dashed bottom one, "MA" an outlined rectangle, "AM" a filled one. Page letters such as E
        // fall through to the default and draw nothing.
        for (const QChar flag : flags) {
            switch (flag.unicode()) {
            case u'T': line(r.topLeft(), r.topRight()); break;
            case u'B': line(r.bottomLeft(), r.bottomRight()); break;
            case u'L': line(r.topLeft(), r.bottomLeft()); break;
            case u'R': line(r.topRight(), r.bottomRight()); break;
            case u'H': line({r.left(), r.center().y()}, {r.right(), r.center().y()}); break;
            case u'V': line({r.center().x(), r.top()}, {r.center().x(), r.bottom()}); break;
            case u'D': line(r.topLeft(), r.bottomRight()); break;
            case u'G': line(r.bottomLeft(), r.topRight()); break;
            case u'A':
            case u'I': {
                TPageCommand area;
                area.Kind = flag == QLatin1Char('A') ? TPageCommandKind::Rect : TPageCommandKind::Ellipse;
                area.Rect = r;
                area.Pen = area.Fill = shape->Colour;
                area.Filled = solid;
                area.Style = style;
                page.push_back(area);
                break;
            }
            case u'S': solid = true; break;
            case u'M': solid = false; break;
            case u'1': case u'2': case u'3': case u'4': case u'5': style = ShapePenStyle(flag); break;
            default: break;
            }
        }
    }
}

// A blank name, a missing file or an unreadable picture simply returns, leaving m_pageImage unset
// and the pages without a picture.
void TPageReport::LoadPageImage()
{
    const QString& name = m_deck.Script().Report.PageImage();
    if (name.trimmed().isEmpty())
        return;
    const QString file = ResolveScriptPath(m_deck.Run.Folder(), name.trimmed());
    if (!QFileInfo(file).isFile())
        return;
    QImage picture(file);
    if (picture.isNull())
        return;
    // A bitmap picture is transparent where it has its top-left colour.
    if (LowerFileExt(file) == QLatin1String(".bmp")) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        // The key is read after the conversion, so that it compares with the pixels in the same
        // format. The match is exact and covers the whole picture: inner areas of that colour turn
        // transparent too, while slightly different shades stay.
        const QRgb key = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (line[x] == key)
                    line[x] = 0;
        }
    }
    // Commands refer to the picture by its index in m_pictures, so all pages share one copy; the
    // index is taken before the push and is that of the new entry.
    m_pageImage = int(m_pictures.size());
    m_pictures.push_back(picture);
}

void TPageReport::AddPageImage(TPageCommands& page, int number) const
{
    if (m_pageImage < 0)
        return;
    const TDeckReport& report = m_deck.Script().Report;
    if ((number % 2 == 0 && report.PageImageSkipEven()) || (number % 2 != 0 && report.PageImageSkipOdd()))
        return;
    TPageCommand picture;
    picture.Kind = TPageCommandKind::Picture;
    // The picture is given the whole sheet, margins included, and does not move with the cards'
    // shift.
    picture.Rect = QRectF(0, 0, m_layout.PaperWidth, m_layout.PaperHeight);
    picture.Picture = m_pageImage;
    picture.KeepProportions = report.PageImageProportional();
    page.push_back(picture);
}

// Free texts are placed in centimetres from the paper's corner and ignore margins and shift.
// Unlike header and footer labels, their text goes into the command as it stands, without
// ExpandPageText.
void TPageReport::AddTexts(TPageCommands& page, int number) const
{
    const TStringListD& texts = m_deck.Script().PageTexts;
    const bool even = number % 2 == 0;
    for (int i = 0; i < texts.Count(); ++i) {
        const TObjText* item = texts.ObjectAs<TObjText>(i);
        if (!item)
            continue;
        if ((texts[i].contains(QLatin1Char('E')) && even) || (texts[i].contains(QLatin1Char('O')) && !even))
            continue;
        TPageCommand text;
        text.Kind = TPageCommandKind::Text;
        text.Rect = QRectF(item->Left * kUnitsPerCm, item->Top * kUnitsPerCm, item->Width * kUnitsPerCm,
                           item->Height * kUnitsPerCm);
        text.Text = item->Text;
        text.Font = {item->FontName, item->Size, item->Style};
        text.Pen = item->Colour;
        text.Angle = item->Angle;
        page.push_back(text);
    }
}
