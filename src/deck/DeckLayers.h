// The field groups of a deck's parts (TDeckScript, TCardRun, TDeckWindow),
// one header each, and how a part names them: a part derives from its
// groups through TDeckLayerOf, so code reads script.CardWidth or
// run.LastX. Copying a part walks its group list, and every group must say
// how it is copied (TGroupCopy in TDeck.cpp), so no group can be forgotten.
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
#include "frames/FrameTags.h"
#include "frames/TFrameExpansion.h"
#include "frames/functions/FrameFunctionRun.h"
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


// The counters and expression variables, and the deck's own generator.
struct TDeckCounters {
    TarCounters Counters;
    TRandom Random;
};

// The frames (their snaps change per card), what frame references and
// definitions record beside them, and the rendered HTML pictures.
struct TDeckFrameLists {
    TListFrame Frames;
    // The frame expansion table: the markers that frame references selecting
    // several frames leave in lines, with one row per further frame.
    TFrameExpansion FrameExpansion;
    // The frame each frame definition line (source line and copy) made, so
    // that the later label passes redefine it instead of adding it again.
    QHash<QString, int> FrameDefinitionLines;
    // What the frame functions of each label definition (line, label and
    // occurrence) made in the step that first ran them.
    QHash<QString, TFrameFunctionRun> FrameFunctionRuns;
    TFrameTags FrameTags;
    QString FrameReferencePattern; // the braced frame reference being resolved
    TListHImage HtmlImages;
};


