/*
 * Writes the cards of a range as TIFF pages, first collecting their numbers, because TTiffPages is
 * told the page count when it is made.
 */
#include "store/StoreTiffPages.h"

#include "platform/TiffFile.h"
#include "store/TDMData.h"

#include <vector>

bool SaveTiffPages(TDMData& store, const QString& fileName, bool rgb, double dpi, int first, int last,
                   QString* error)
{
    std::vector<int> cards;
    for (store.FirstCard(); !store.Eof(); store.NextCard()) {
        const int num = store.CardNumber();
        if (num >= first && num <= last)
            cards.push_back(num);
    }
    bool written = true;
    if (!cards.empty()) {
        TTiffPages pages(fileName, rgb, dpi, int(cards.size()));
        for (const int num : cards) {
            if (!pages.AddPage(store.Card(num), error)) {
                written = false;
                break;
            }
        }
        // Close runs even after a failed page; it then gets no error pointer, so the message of
        // AddPage stays.
        written = pages.Close(written ? error : nullptr) && written;
    }
    store.FirstCard();
    return written;
}
