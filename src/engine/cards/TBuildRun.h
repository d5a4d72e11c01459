// The state of one build, from its start to its end phase: the prepared
// lines, the copy plans, the timing of each directive and the surfaces.
// It lives on the stack of TEngine::Build and is handed to each step.
#pragma once

#include "engine/TBuildRequest.h"
#include "engine/TCardContext.h"
#include "engine/TWorkLine.h"
#include "platform/CompositeReuse.h"
#include "platform/PngPartReuse.h"
#include "toolkit/CatalogueTables.h"

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

class TDeck;

struct TBuildRun {
    TBuildRun(TDeck& deck, const TBuildRequest& request) : Deck(deck), Request(request) {}

    TDeck& Deck;
    const TBuildRequest& Request;
    QElapsedTimer Clock;
    // Parts of the PNG pixel data the cards repeat are compressed once
    // while the build and its outputs are written.
    TPngPartReuse PngParts;
    // Pictures laid over the same pixels on card after card are blended once
    // while the build runs.
    TCompositeReuse Composites;
    std::vector<TWorkLine> Lines;
    // The last working line processed for a card (the "Partial" end).
    int LastLine = -1;

    // Copy plans: entry k (card k + 1) receives card CopyMap[k] after the
    // loop (0: none), turned when Flip[k].
    std::vector<qint32> CopyMap;
    std::vector<quint8> Flip;
    bool CopyPassNeeded = false;
    // By card: a copy the card loop leaves to the copy pass (see
    // PlanUndrawnCopies); empty when there is none.
    std::vector<bool> UndrawnCopies;
    // A child of a build over several processes that hands its cards back:
    // the parent makes the copies, and leaves out the cards the store's
    // filter leaves out, over the whole deck (a copy's card may be in
    // another child's slice).
    bool CopiesByParent = false;
    bool KeepStore = false;
    // The build moves the window's progress and applies COMPARE: an
    // interactive engine and a request that allows it.
    bool Interactive = true;
    // Built cards go into the store (see TBuildRequest::CardsDropped).
    bool StoreCards = true;
    // Built cards go here as they are drawn (see TBuildRequest::DrawnCards).
    TDrawnCardSink* DrawnCards = nullptr;
    // The deck writes a PDF of its cards at their own size: each opaque
    // card is stored as its PDF picture (CardCodec::EncodePdfRows), which
    // the PDF then copies as it is.
    bool StoresPdfRows = false;
    // The PDF pictures of cards of one colour all over, by size, resolution
    // and colour: a build that leaves copies to the copy pass, or to other
    // builds, may store hundreds of blank cards, packed once.
    std::map<std::tuple<int, int, int, int, QRgb>, QByteArray> OneColourRows;
    // Builds running at once with this one, itself included (Build max
    // workers, THREADS children): they share the processors, which bounds
    // the picture files a build writes while it draws.
    int BuildsAtOnce = 1;
    // PRINT=DUPLEX: cards beyond this limit take the page of their number
    // less it for the paper colour.
    int DuplexLimit = 0;

    // Nanoseconds spent in the lines of each directive, by name.
    std::map<QString, qint64> TagTimes;
    // The canvas window follows the build line by line, or was hidden for it.
    bool CanvasFollows = false;
    bool CanvasHidden = false;
    // The highlight records made on the current card.
    QList<THighlight> Highlights;

    // The directives without a handler yet that this build has named.
    std::vector<bool> UndrawnReported = std::vector<bool>(size_t(KeywordCount) + 1, false);

    TCardSurface CardSurface;
    TCardSurface CanvasSurface;
    TBuildStats Stats;
};
