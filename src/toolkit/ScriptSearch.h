// The find bar, the replace bar and the jump from a log line to the script,
// as text work on the editor's whole text. Every look-up ignores case;
// positions are 0-based character offsets.
#pragma once

#include <QString>

#include <optional>

struct TSearchHit {
    bool Found = false;
    int SelStart = 0;  // the hit, or the former start when nothing was found
    int SelLength = 0; // the search text's length, 0 when nothing was found
    QString Status;    // "", "wrapped" or "not found"
};

// From selStart on, then from the start ("wrapped"). An empty search text
// finds nothing and reports success.
TSearchHit FindForward(const QString& text, const QString& search, int selStart);
// The last hit starting at or before selStart, then the last of the text
// ("wrapped").
TSearchHit FindBackward(const QString& text, const QString& search, int selStart);

struct TReplaceAll {
    QString Text;
    int Count = 0;
};
// Every non-overlapping occurrence replaced; Count says how many.
TReplaceAll ReplaceAllIn(const QString& text, const QString& search, const QString& replacement);
// "Replaced n occurrence(s) in all the text" or "... in the selected text".
QString ReplaceAllMessage(int count, bool inSelection);

// Where a double-click on a log line takes the editor: its line (from 1) and
// the text between the log line's "<" and ">" looked up from the first
// occurrence of that script line on; nothing when the log line does not start
// with a line number of the script.
struct TLogJump {
    int Line = 0;
    std::optional<int> SelStart; // the key's hit, when found
    int SelLength = 0;
};
std::optional<TLogJump> LogLineJump(const QString& logLine, const QString& scriptText);
