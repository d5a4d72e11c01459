// What a build is asked to do. The main window, batch mode, Build max,
// tests and benchmarks fill one alike and hand it to TEngine::Build; the
// build reads no window.
#pragma once

#include "toolkit/ScriptEditorText.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

// Takes the cards of a build as they are drawn, in place of the store: a
// run whose one reader of the cards after the build is a writer of card
// files writes each as it comes. Each card arrives in the form the store
// would give it back.
class TDrawnCardSink {
public:
    virtual ~TDrawnCardSink() = default;
    virtual void TakeCard(int num, const QImage& picture) = 0;
    // A sink for one of the threads that draw a build's cards side by
    // side: it takes the cards that thread draws, and this sink keeps what
    // they gave.
    virtual std::unique_ptr<TDrawnCardSink> Shard() = 0;
    // What the cards taken so far gave no longer counts: they come again.
    virtual void Forget() = 0;
    // The sink takes a premultiplied card as drawn and writes it as the
    // store would give it back, seeing its opacity a row at a time: the
    // build does not look over the whole card first.
    virtual bool TakesPremultiplied() const { return false; }
};

struct TBuildRequest {
    // The range: from the main window its Start and End boxes as typed (a
    // text that is no integer means 1 and the card count); otherwise First
    // and Last. Either is clamped to the deck's cards.
    bool FromMainWindow = true;
    QString StartText;
    QString EndText;
    // The user typed into the Start or End box: THREADS then keeps the
    // build in this process.
    bool UserRange = false;
    int First = 1;
    int Last = 1;
    // "Build card", a quick look at one card: the card store is kept and its
    // records reused, and the run says so to the handlers (LOG writes
    // nothing, SAVE leaves out the BMP resolution warning).
    bool SingleCard = false;
    // The build may move the window's progress and apply COMPARE; off for
    // "Build card" and the build before the visual editor. An engine that is
    // not interactive itself (a Build max worker's) never does.
    bool Interactive = true;
    // The build before the visual editor: the run's STORE switch is off when
    // the build starts and is given back its value from before the build
    // when it ends. Each card's reset switches STORE on again, as for every
    // build, so the cards themselves are stored as usual.
    bool StoreOff = false;
    // "Partial": the lines end at this editor line (1-based); 0: every line.
    int PartialLine = 0;
    // "Highlight" for all lines: the elements of the first lines of a card
    // are tinted on it, each in its own colour.
    bool HighlightAll = false;
    // The current editor line, upper-cased without blanks: its element is
    // tinted in HighlightColor; empty: none.
    QString CurrentLine;
    QString HighlightColor;
    // The main window's keep_imagecreate: IMAGECREATE files outlive the build.
    bool KeepCreatedImages = false;
    // The caller drops the deck's cards after the build (a Build max
    // worker, a batch run whose actions read no card): they go into the
    // store only when the build itself reads them back (copies, sheets, store files, page, PDF and GIF outputs, a
    // loaded store).
    bool CardsDropped = false;
    // How many builds share the processors, this one included (Build max
    // workers), which bounds the picture files a build writes while it
    // draws.
    int BuildsAtOnce = 1;
    // The caller builds this slice itself (a Build max worker): THREADS
    // starts no child processes.
    bool InThisProcess = false;
    // Where the cards go as they are drawn when the build reads none of
    // them back itself (no copies, sheets, page or PDF outputs, loaded
    // store, COMPARE or light build): then they go into the store only if
    // CardsDropped is off. TBuildStats::CardsTaken tells whether they went.
    TDrawnCardSink* DrawnCards = nullptr;
    // A run without windows that builds the whole deck (batch mode): the
    // cards may be drawn side by side on the processors the process may
    // run on, when none of the deck's lines carries anything from card to
    // card.
    bool CardsSideBySide = false;
};

// What the last build did, for its caller and for tests.
struct TBuildStats {
    int BuiltCards = 0;       // cards stored by the card loop
    int PackedCards = 0;      // cards the card loop packed into the store
    int DrawnCanvases = 0;    // passes of the canvas (card 0)
    int LinesDispatched = 0;  // lines handed to a handler
    int LinesWithoutHandler = 0; // directive lines whose id has no handler yet
    bool Completed = false;   // ran to its end (not cancelled)
    bool CardsTaken = false;  // the cards went to the request's DrawnCards
    int CardThreads = 1;      // the threads that drew the cards side by side
    // The canvas (card 0) as drawn, oversampled; null when it was not drawn.
    QImage Canvas;
    // The highlight records of the last card built ("Highlight" for all
    // lines): the editor colours their lines with the same pairs.
    QList<THighlight> Highlights;
};
