// The VISUAL ... ENDVISUAL blocks of a script, as the validation found them:
// the part of the script the visual editor may edit. Kept in the deck until
// the next validation. The visual editor itself builds on this list.
#pragma once

#include <QString>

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
};
