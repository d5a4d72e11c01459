// The visual editor's options (section "form_vis" of the settings file) and
// their copy on a VISUAL line: "HVGPS, 100, 100", the letters of the
// switches that are on, then the horizontal and vertical grid steps. The
// settings module and the editor read them through this one table, so that
// both see the same defaults.
#pragma once

#include <QString>

#include <span>

class TIniFile;

inline const QString kVisualOptionsSection = QStringLiteral("form_vis");

// One switch of the VISUAL line.
struct TVisualSwitch {
    char Letter;       // its letter on the VISUAL line
    const char* Key;   // its key in "form_vis"
    bool Default;      // when the key is not set
};

// H V G P S X Y in that order.
std::span<const TVisualSwitch> VisualSwitches();

// The switch of that letter's key ("vis_snap_posi"); its default when unset.
bool ReadVisualSwitch(const char* key);
// The grid steps; 100 when unset.
double ReadVisualHSteps();
double ReadVisualVSteps();
// The same from the settings read once, for many keys at a time.
bool ReadVisualSwitch(const TIniFile& ini, const char* key);
double ReadVisualHSteps(const TIniFile& ini);
double ReadVisualVSteps(const TIniFile& ini);

// The options of a VISUAL line's parameter text written to "form_vis":
// with one item or more, every switch (on exactly when the first item holds
// its letter, in any case); a second (third) item that reads as a number
// with "." as the decimal point, and that GridStepsRefusal takes, becomes
// the horizontal (vertical) grid step. An empty text writes nothing.
void ApplyVisualOptions(const QString& parameters);
// The options as a VISUAL line carries them, from "form_vis".
QString VisualOptionsText();

// The most grid steps across or down a card: a finer grid is no help on any
// card the editor shows and would be drawn cross by cross.
inline constexpr double kMaxGridSteps = 1000;
// Why a grid step text (a step box, a VISUAL line's item) cannot be taken:
// a number of 0 or less, or above kMaxGridSteps; empty when it can (a text
// that is no number reads as 100).
QString GridStepsRefusal(const QString& text);
