// The frame functions of label definitions (FRAMEBOX(...), FRAMEHEX(...)
// and the twenty others): their calls found in a label's value in the
// order of the table, their parameters split and checked, their frames
// defined and each call replaced by its result. The dispatcher reaches the
// deck only through TFrameFunctionHost, so it runs on any deck and in tests
// without one.
#pragma once

#include "frames/TFrameContext.h"
#include "frames/TListFrame.h"
#include "toolkit/Color.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// What the frame functions need of the deck and the line being validated.
class TFrameFunctionHost {
public:
    virtual ~TFrameFunctionHost() = default;
    // A position or size in card units: a number, a percentage of the card
    // or an expression.
    virtual double ParseX(const QString& text) = 0;
    virtual double ParseY(const QString& text) = 0;
    // The {...} groups of the text worked out.
    virtual QString ExpandBraces(const QString& text) = 0;
    // The frame nameText ("<name>") with coords ("x,y,w,h"): added beside
    // frames of the same name with allowDuplicate, else replacing the
    // first of them.
    virtual void DefineFrame(const QString& nameText, const QString& coords, bool allowDuplicate,
                             const QString& group) = 0;
    virtual void DeleteFrames(const QString& name) = 0;
    virtual void RenameFrames(const QString& oldName, const QString& newName) = 0;
    // The label ("[NAME]") takes the value: a new label, or the value of an
    // existing one replaced.
    virtual void SetLabelValue(const QString& label, const QString& value) = 0;
    // The deck's frames, and what evaluating their references needs (the
    // deck's random generator among it).
    virtual TListFrame& Frames() = 0;
    virtual TFrameContext FrameContext() = 0;
    // The deck's resolution and its unit: card units in one inch (2.54 for
    // centimetres, 25.4 for millimetres, 1 for inches).
    virtual int Dpi() = 0;
    virtual double UnitsPerInch() = 0;
    // The working folder and the folder of the deck's zip file (empty when
    // none), each with its trailing "/".
    virtual QString Folder() = 0;
    virtual QString ZipFolder() = 0;
    virtual TColor ParseColor(const QString& text) = 0;
    // A number from the deck's generator that seeds the random choices of
    // one call; a later label step that runs the definition again gets the
    // same numbers in the same order.
    virtual quint32 DrawSeed() = 0;
    // Logs the message for the line; the validation fails.
    virtual void Report(const QString& message) = 0;
    // The validation fails without a message.
    virtual void Fail() = 0;
};

struct TFrameFunctionRow;

// One call as its handler sees it.
struct TFrameFunctionCall {
    TFrameFunctionHost& Host;
    const TFrameFunctionRow& Row;
    QString LabelName; // as written, with its brackets
    QString Name;      // without brackets, upper-cased: frame names and groups start with it
    QStringList Params; // split at commas outside double quotes
    QString Flags;      // upper-cased; empty when not given or set aside
    QString Result;     // what replaces the call
    QString Value = {}; // the whole value the call stands in

    // The row's companion label of this call's label takes the value (the
    // angles of FRAMECLOCK, the pages of FRAMEMOSAIC, ...); nothing when the
    // row sets none.
    void SetCompanion(const QString& value);

    // Parameter n (from 0) as written; empty beyond the parameters.
    QString Param(int n) const { return n < Params.size() ? Params[n] : QString(); }
    // The coordinate texts of a frame reference parameter, one pair of
    // angle brackets removed first.
    QStringList EvalRef(const QString& reference);
    // The label name without brackets, as written: the name and group of the
    // frames of the functions that do not upper-case it.
    QString PlainName() const;
    // The frame "<name>" defined beside others of its name in the group.
    void Define(const QString& name, const QString& coords, const QString& group);
    // The parameters run together: what replaces most calls.
    QString RunTogether() const;
};

// False when the call failed (it has reported why): the call is then
// replaced by its parameters run together.
using TFrameFunctionHandler = bool (*)(TFrameFunctionCall& call);

// What a function does when its flags hold a letter it does not know,
// besides the message.
enum class TBadFlags : quint8 {
    Stop,     // no frames; the parameters replace the call
    GoOn,     // works with the flags as given
    SetAside, // works as if no flag had been given
};

struct TFrameFunctionRow {
    QStringView Name = {};
    quint32 Counts = 0;   // bit n set: n parameters are accepted
    int AtLeast = 0;      // any count from this on is accepted too (0: none)
    QStringView Hint = {}; // the syntax the message quotes
    QStringView Letters = {}; // the flag letters as the message quotes them, "/" between them
    int FlagsParam = 0;   // the parameter (from 1) whose flags are checked; 0 none
    bool FlagsBar = false; // "|" accepted among the flags (a sequence of flags)
    TBadFlags OnBadFlags = TBadFlags::Stop;
    // A call at the very start of the value whose first parameter is a frame
    // reference in angle brackets is left as written.
    bool KeepsAngleStart = false;
    // A label name holding "/" replaces the frames named without it.
    bool SlashReplaces = false;
    // The label a call sets besides its frames: the upper-cased name plus
    // this suffix, in square brackets; empty when none.
    QStringView Companion = {};
    TFrameFunctionHandler Handler = nullptr;

    bool Accepts(int count) const
    {
        return (count >= 0 && count < 32 && (Counts >> count) & 1u) || (AtLeast > 0 && count >= AtLeast);
    }
};

// The 22 functions in their order of evaluation.
std::span<const TFrameFunctionRow> FrameFunctionTable();
// The row of a function name (upper case); nullptr when none.
const TFrameFunctionRow* FindFrameFunction(QStringView name);

// The companion label of a row for a label name: for example "[GRID_ANG]"
// for FRAMECLOCK in [grid]; empty when the row sets none.
QString CompanionLabelName(const TFrameFunctionRow& row, const QString& labelName);

// The message of flags holding a letter the function does not know.
QString FrameFunctionFlagsMessage(const TFrameFunctionRow& row, const QString& flags);

// Most calls one value may hold; passing it is reported.
inline constexpr int kMaxFrameFunctionCalls = 100000;

// Every frame function call of value replaced by its result, in the order
// of the table (a second call of a function is found after the first is
// replaced), for the label labelName ("[name]"). Past maxCalls calls the
// rest of the value stays as written and the evaluation fails.
QString EvalFrameFunctions(TFrameFunctionHost& host, const QString& labelName, const QString& value,
                           std::span<const TFrameFunctionRow> table = FrameFunctionTable(),
                           int maxCalls = kMaxFrameFunctionCalls);
