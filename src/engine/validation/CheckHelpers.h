// Steps the directive checks share beyond the parameter rows: keyword and
// switch parameters with their exact messages, lengths in centimetres,
// values expanded before they are read, and files named relative to the
// deck's folder.
#pragma once

#include "engine/validation/DirectiveChecks.h"

#include <QString>
#include <QStringList>

#include <optional>

class TDeck;

// prefix + value + ">", and prefix + value + ">, only " + options + " are
// accepted".
QString OnlyAccepted(const QString& prefix, const QString& value, const char* options);
QString Angled(const char* prefix, const QString& value);
// Reports prefix + value + ">" when the value did not pass; passes.
bool Passes(TLineCheck& check, bool passes, const char* prefix, const QString& value);

// Writes parameter n back into the line's parameter list, where the checks
// after it read it.
void SetParam(TLineCheck& check, int n, const QString& value);
inline void SetParam(TLineCheck& check, TSlot slot, const QString& value) { SetParam(check, check.Position(slot), value); }

// Flag letters as a line gives them, upper-cased.
class TFlags {
public:
    explicit TFlags(const QString& text);
    bool Has(char letter) const { return m_upper.contains(QLatin1Char(letter)); }
    const QString& Text() const { return m_upper; }

private:
    QString m_upper;
};

// The flags of value when it is made of the letters of options ("O/P/T")
// and blanks; otherwise prefix + value + ">, only " + options + " are
// accepted" is reported and there are none.
std::optional<TFlags> CheckFlags(TLineCheck& check, const QString& value, const char* prefix, const char* options);
// The same for parameter n, first trimmed, upper-cased and written back.
std::optional<TFlags> CheckParamFlags(TLineCheck& check, int n, const char* prefix, const char* options);
inline std::optional<TFlags> CheckParamFlags(TLineCheck& check, TSlot slot, const char* prefix, const char* options)
{
    return CheckParamFlags(check, check.Position(slot), prefix, options);
}

// The index in options ("A/B/C") of parameter n upper-cased, written back
// into the parameter list when asked; -1, reported with prefix (and the
// value as the list then holds it), when it is none of them.
int CheckKeyword(TLineCheck& check, int n, const char* prefix, const char* options, bool writeBack);
inline int CheckKeyword(TLineCheck& check, TSlot slot, const char* prefix, const char* options, bool writeBack)
{
    return CheckKeyword(check, check.Position(slot), prefix, options, writeBack);
}

// The length of an expression in centimetres, in the deck's unit; the text
// is not tested.
double LengthCm(TLineCheck& check, const QString& text);
// Parameter n as a length in centimetres into field; "Invalid expression <"
// and the field unchanged when it is no expression.
bool ApplyLength(TLineCheck& check, int n, double& field);
inline bool ApplyLength(TLineCheck& check, TSlot slot, double& field) { return ApplyLength(check, check.Position(slot), field); }

// A text enclosed in braces expanded for the deck; any other as it is.
QString ExpandIfBraced(TDeck& deck, const QString& text);
// An integer, after the expansion of a braced text.
bool ReadInteger(TDeck& deck, const QString& text, int& value);

// Value g (from 1, cycling) of a "|" sequence: the value of the g-th of the
// entries one line makes.
QString SeqValueAt(const QString& sequence, int g);

// The file a script names exists, a relative name taken from the deck's
// folder.
bool DeckFileExists(const TDeck& deck, const QString& name);
