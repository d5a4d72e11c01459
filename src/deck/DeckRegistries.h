// The small registries the validation passes fill and the build, the main
// window and the link editors read: link field names, LINKMULTI columns,
// missing fonts, macros, TODO lines, the frames' expansion table, backups of
// linked data files; beside them the labels and the layers and icons a card
// defines, which the build also writes.
// Look-ups compare names without regard to case.
#pragma once

#include "frames/TFrameExpansion.h"
#include "toolkit/LabelList.h"
#include "toolkit/TStringListD.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The lines of one macro in MacroBody: its header and its last body line.
struct TMacroLines {
    int Header = 0;
    int Last = -1; // -1 while the macro is still open
};

struct TDeckRegistries {
    TStringListD LinkFieldNames;
    TStringListD LinkMultiColumns;
    TStringListD MissingFonts;

    TStringListD MacroNames;  // upper-cased, in order of definition
    std::vector<TMacroLines> MacroLines;
    TStringListD MacroBody;   // each macro's header text, then its body lines
    TStringListD MacroBodyLineNumbers;

    TStringListD TodoList;

    // Copies of linked data files the link editors change.
    TStringListD BackupFiles;
    TStringListD BackupCopies;
    // The files of the deck's open link editors (data files and database links).
    QStringList LinkEditorFiles;
    QStringList DatabaseEditorFiles;
    bool DatabaseLinked = false; // the LINK pass linked a database table

    bool SectionAutoCycle = false;

    TDeckRegistries();
};

// The labels: the label pass defines them, and SET, LIMIT and TEXTLIMIT add
// to them while the cards are built. Names with their square brackets.
struct TDeckLabels {
    TLabelList Labels;
};

// What the lines of one card define for the later lines: named layers and
// icons.
struct TDeckCardRegistries {
    // Named layers of ENDLAYER with their layer objects (sorted, names unique).
    TStringListD Layers;
    // ICON keys with their icon data, and the companion list.
    TStringListD IconKeys;
    TStringListD IconCompanions;
    // The icons ICONS drew on the card: keys with their TRectData (the
    // rectangle in pixels, the key's occurrence number), read by COOICON.
    TStringListD IconRects;
    // How many of IconRects each key (upper case) has: a key's occurrence
    // number without a scan of the card's icons per icon drawn.
    QHash<QString, int> IconRectCounts;

    TDeckCardRegistries();
};
