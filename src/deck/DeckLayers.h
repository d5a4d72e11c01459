// The deck's state in three layers, by who writes it and how long it lives:
//
//   TDeckScriptLayer  what the validation writes and the build only reads:
//                     the script's file, the deck-level settings, the working
//                     lines, the registries and recorded outputs;
//   TDeckRunLayer     what a build writes: the per-card drawing state and
//                     card settings, measures, conditions, loops, labels,
//                     traces, counters and the generator, frames; one per
//                     build thread, each on its own deck copy;
//   TDeckWindowLayer  the editor tab and the main window's panels, never part
//                     of a build thread's copy.
//
// Each layer derives from its field groups (one header each), so code reads
// deck.CardWidth whatever the layer. A layer names its groups in Groups;
// copying a deck walks these lists, and every group must say how it is
// copied (TGroupCopy in TDeck.cpp), so no group can be forgotten.
#pragma once

#include "deck/DeckBraces.h"
#include "deck/DeckBuildControl.h"
#include "deck/DeckCardSettings.h"
#include "deck/DeckConditions.h"
#include "deck/DeckDisplay.h"
#include "deck/DeckDrawingRecords.h"
#include "deck/DeckDrawingState.h"
#include "deck/DeckFiles.h"
#include "deck/DeckLinkOptions.h"
#include "deck/DeckLoops.h"
#include "deck/DeckMeasures.h"
#include "deck/DeckOutputs.h"
#include "deck/DeckRegistries.h"
#include "deck/DeckRunRegistries.h"
#include "deck/DeckSettings.h"
#include "deck/DeckTraces.h"
#include "deck/DeckWorkingCopy.h"
#include "deck/TDeckReport.h"
#include "deck/VisualBlocks.h"
#include "frames/TListFrame.h"
#include "toolkit/TListHImage.h"
#include "toolkit/TRandom.h"
#include "toolkit/TarCounters.h"

template <class... Groups>
struct TGroupList {};

// How a deck copy takes one group from its source; defined per group.
template <class Group>
struct TGroupCopy;

template <class... Groups>
struct TDeckLayerOf : Groups... {
    using GroupList = TGroupList<Groups...>;
};

// The report's page decorations, which the validation records.
struct TDeckReportGroup {
    TDeckReport Report;
};

struct TDeckScriptLayer
    : TDeckLayerOf<TDeckFileState, TDeckSettings, TDeckWorkingCopy, TDeckBraceState, TDeckLinkOptions,
                   TDeckRegistries, TDeckFiles, TDeckRunRegistries, TDeckChangeDetection, TDeckBuildControl,
                   TDeckDisplay, TDeckOutputs, TDeckVisualBlocks, TDeckReportGroup> {
};

// The counters and expression variables, and the deck's own generator.
struct TDeckCounters {
    TarCounters Counters;
    TRandom Random;
};

// The frames (their snaps change per card) and the rendered HTML pictures.
struct TDeckFrameLists {
    TListFrame Frames;
    TListHImage HtmlImages;
};

struct TDeckRunLayer
    : TDeckLayerOf<TDeckCardSettings, TDeckMeasures, TDeckConditions, TDeckLabels, TDeckCardRegistries,
                   TDeckDrawingState, TDeckDrawingRecords, TDeckTraces, TDeckBuildRegistries, TDeckLoops,
                   TDeckCounters, TDeckFrameLists> {
};

struct TDeckWindowLayer : TDeckLayerOf<TDeckWindowState> {
};
