// The deck's cards laid out on pages: the layout of its page settings, the
// cards of its store (through the store's filter) placed in rows of
// columns, new pages where PAGEBREAK's value changes, and every page
// decoration (paper colour, edges, borders, header and footer, guides,
// page shapes, page picture, page texts) as draw commands. Every output of
// the deck (PDF, printer, page bitmaps, page images) paints these pages.
//
// It reads the deck it is made for, and only that deck: header and footer
// texts are expanded with its labels and counters.
#pragma once

#include "output/PageCommands.h"
#include "output/PageLayout.h"

#include <QImage>
#include <QString>

#include <vector>

class TDeck;
class THost;

// Most cards one page may hold; a smaller card is refused with a message
// rather than drawn as millions of cells.
inline constexpr qint64 kMostCardsPerPage = 10000;

// The page's header and footer text: "{P}" the page, "{N}" the page count,
// "{D}" the date, "{T}" the time (any case), then the deck's brace
// expansion with the page as the deck's current page.
QString ExpandPageText(TDeck& deck, const QString& text, int page, int pageCount);

// What the layout needs of the deck besides its settings: the mark sizes
// and border pen evaluated, the settings area_card_old and light_build,
// and whether a header or footer is shown.
TLayoutExtras LayoutExtrasOf(TDeck& deck);

class TPageReport {
public:
    // Lays the deck's stored cards out on pages.
    explicit TPageReport(TDeck& deck);

    const TPageLayout& Layout() const { return m_layout; }
    // Empty when the cards fit the page; otherwise why they do not, for
    // printing ("Unable to print: ...").
    const QString& FitProblem() const { return m_fitProblem; }
    int PageCount() const { return int(m_pages.size()); }
    // Page index from 0.
    const TPageCommands& Page(int index) const { return m_pages[size_t(index)]; }
    // The picture a Picture command names.
    const QImage& Picture(int index) const { return m_pictures[size_t(index)]; }
    // The card picture of a Card command, read from the store.
    QImage CardPicture(int num) const;
    // The card's picture as the store keeps it (empty when there is none).
    QByteArray CardBytes(int num) const;
    int Dpi() const { return m_dpi; }

    // The cards of the store in output order (record numbers).
    static std::vector<int> StoredCards(const TDeck& deck);
    // The host of the run the deck belongs to: messages of the output go there.
    THost& Host() const;

private:
    struct TPlacedCard {
        int Num;
        int Position; // place in the store's output order, from 1
        QRectF Rect;
    };
    void Paginate(const std::vector<int>& cards);
    void Decorate(int page, const std::vector<TPlacedCard>& placed);
    void AddEdges(TPageCommands& page, int number) const;
    void AddBorder(TPageCommands& page, const QRectF& card) const;
    void AddLabels(TPageCommands& page, int number, bool header);
    void AddShapes(TPageCommands& page, int number) const;
    void AddPageImage(TPageCommands& page, int number) const;
    void AddTexts(TPageCommands& page, int number) const;
    TColor PageColor(const QString& colours, int number) const;
    void LoadPageImage();

    TDeck& m_deck;
    TPageLayout m_layout;
    QString m_fitProblem;
    int m_dpi = 300;
    std::vector<TPageCommands> m_pages;
    std::vector<QImage> m_pictures;
    int m_pageImage = -1;
};
