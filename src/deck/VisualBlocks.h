// The VISUAL ... ENDVISUAL blocks of a script, as the validation found them:
// the part of the script the visual editor may edit. Kept in the deck until
// the next validation. The visual editor's round trip finds its block here,
// reads its lines out and writes them back.
#pragma once

#include "toolkit/ScriptCommands.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TVisualBlock {
    int StartLine = -1; // index of the VISUAL line; -1 while the block has none
    int EndLine = -1;   // index of the ENDVISUAL line; -1 while the block is open
    QString Params;     // the text after "=" of the VISUAL line
};

struct TDeckVisualBlocks {
    std::vector<TVisualBlock> VisualBlocks;

    // Appends an empty block.
    void AddVisualBlock() { VisualBlocks.emplace_back(); }
    void ClearVisualBlocks() { VisualBlocks.clear(); }
    int VisualBlockCount() const { return int(VisualBlocks.size()); }
    // Entry n's lines; -1 for an entry outside the list.
    int GetVisualStartLine(int n) const;
    int GetVisualEndLine(int n) const;
    QString GetVisualParams(int n) const;
    // Nothing happens for an entry outside the list.
    void SetVisualStartLine(int n, int index);
    void SetVisualEndLine(int n, int index);
    void SetVisualParams(int n, const QString& text);

    // ---- The visual editor's round trip ----

    // The block to edit for the caret on editor line caretLine (0-based):
    // the last complete block that holds the line, else the complete block
    // whose VISUAL or ENDVISUAL line is nearest (the earlier on a tie, a
    // block's start before its end), else the last entry (the open one).
    int FindVisualBlock(int caretLine) const;
    // The lines strictly between block n's VISUAL and ENDVISUAL lines, each
    // followed by "\n"; empty when either line of the entry is unknown.
    QString GetVisualSection(const QStringList& editorLines, int n) const;
    // Whether a build must run before the editor opens: a line before the
    // first block's VISUAL line defines what the block's objects draw with
    // (BASERANGE, INCLUDE, ICON..., the HTML definitions, ORIGIN).
    bool NeedsPreVisualBuild(const QStringList& editorLines) const;
    // Block n written back as its VISUAL line with the entry's parameter
    // text, the inner lines of inner and ENDVISUAL: the edit of the editor
    // text that replaces the block (the caret goes to its start).
    TTextEdit PutVisualSection(const QString& editorText, int n, const QString& inner) const;
};
