// Which parts of the script's lines come from linked data, found while the
// lines still name their labels: every writer confines those parts of its
// file name (TLinkedNames, ResolveOutputPath), and leaves what the script
// wrote itself where the user wrote it.
#pragma once

#include "toolkit/NameIndex.h"

#include <QSet>
#include <QString>

#include <vector>

class TDeck;
class TDeckScript;

struct TLinkedNameScan {
    // The label definition lines as the script itself wrote them, taken
    // before the LINK passes add the lines of linked data, in their order.
    // A line is one of them when it still shares their characters (the kept
    // copy holds them unchanged), or else when its text is among them: the
    // set of texts is made only when a line asks it.
    std::vector<QString> ScriptLabelLines;
    QSet<QString> ScriptLabelTexts;
    bool ScriptLabelTextsMade = false;
    // Labels (upper case, in brackets) whose every definition the script
    // wrote and whose values name only such labels; found at the first
    // label pass. Any other label may hold linked data.
    QSet<QString> LiteralLabels;
    bool LiteralLabelsKnown = false;
    // The same answer for every line read: each label the definitions
    // name, by number, whether it is literal, and the index of the names.
    std::vector<QString> LabelNames;
    std::vector<char> LabelLiteral;
    TNameIndex LabelNumbers;

    // Whether the label (as the references give it: upper case, in
    // brackets) is one of LiteralLabels.
    bool IsLiteralLabel(const QString& name) const;
};

// Before the first LINK pass.
void RememberScriptLabels(const TDeck& deck, TLinkedNameScan& scan);

// Whether the line is one of the label lines the script wrote. Lines asked
// in their order are told mostly by their characters: next is the place in
// the remembered lines where the following line is looked for.
bool IsScriptLabelLine(TLinkedNameScan& scan, const QString& line, size_t& next);

// Before each label pass: every line that still names a label which may
// hold linked data is recorded in the deck's LinkedNames, with the first
// parameter that holds such a reference and the folder the literal start
// of that parameter leads to; so is a definition made from linked data
// that calls a function. The labels found literal are kept there too.
void FindLinkedNames(TDeckScript& script, TLinkedNameScan& scan);

// The position of the first reference in the text to a label that is not
// literal (an unknown label counts as linked); -1 when there is none.
qsizetype FirstLinkedReference(const QString& text, const TLinkedNameScan& scan);
