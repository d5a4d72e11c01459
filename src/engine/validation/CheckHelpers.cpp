/*
 * Reads, tests and rewrites the parameters of one directive line for the individual checks.
 * Parameter numbers count from 1, and a rewritten parameter goes back into the list held by
 * TLineCheck, so the order of calls decides which text a later step sees. Failed tests of flags,
 * keywords and lengths are reported on the line and also returned, which leaves the caller to
 * decide whether to go on. Integers pass through brace expansion before they are read.
 */
#include "engine/validation/CheckHelpers.h"

#include "deck/TDeck.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/ValueChecks.h"

#include <QFileInfo>

QString Angled(const char* prefix, const QString& value)
{
    return QLatin1String(prefix) + value + QLatin1Char('>');
}

bool Passes(TLineCheck& check, bool passes, const char* prefix, const QString& value)
{
    if (!passes)
        check.ErrorComment(Angled(prefix, value));
    return passes;
}

QString OnlyAccepted(const QString& prefix, const QString& value, const char* options)
{
    return prefix + value + QStringLiteral(">, only ") + QLatin1String(options) + QStringLiteral(" are accepted");
}

void SetParam(TLineCheck& check, int n, const QString& value)
{
    // A parameter the line lacks is not created. Put counts from 0, hence the shift by one.
    if (check.Has(n))
        check.Params.Put(n - 1, value);
}

TFlags::TFlags(const QString& text) : m_upper(UpperAscii(text))
{
}

std::optional<TFlags> CheckFlags(TLineCheck& check, const QString& value, const char* prefix, const char* options)
{
    // The options serve both the test and the message: "V/S/C/E" is tested as the letters VSCE but
    // shown with its slashes.
    if (IsValidFlags(value, QString::fromLatin1(options).remove(QLatin1Char('/')), false))
        return TFlags(value);
    check.ErrorComment(OnlyAccepted(QString::fromLatin1(prefix), value, options));
    return std::nullopt;
}

std::optional<TFlags> CheckParamFlags(TLineCheck& check, int n, const char* prefix, const char* options)
{
    const QString given = UpperAscii(check.Param(n).trimmed());
    // Written back before the test, so even refused flags stay upper-cased in the list and in the
    // message.
    SetParam(check, n, given);
    return CheckFlags(check, given, prefix, options);
}

int CheckKeyword(TLineCheck& check, int n, const char* prefix, const char* options, bool writeBack)
{
    QString value = check.Param(n);
    const QString upper = UpperAscii(value);
    if (writeBack && check.Has(n)) {
        SetParam(check, n, upper);
        value = upper;
    }
    // Whole words are compared, without trimming: with "A/B/C", "b" gives 1 but " b" gives -1.
    const int index = int(QString::fromLatin1(options).split(QLatin1Char('/')).indexOf(upper));
    if (index < 0)
        check.ErrorComment(OnlyAccepted(QString::fromLatin1(prefix), value, options));
    return index;
}

double LengthCm(TLineCheck& check, const QString& text)
{
    TDeck& deck = check.Deck;
    // The expression is evaluated first and its result converted, so the unit applies to the whole
    // of it. Callers must have tested the text before.
    return UnitToCm(deck.Script().Unit,
                    EvalExpr(text, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters, deck.Run.Random));
}

bool ApplyLength(TLineCheck& check, int n, double& field)
{
    double cm = 0;
    if (check.MeasureCm(check.Param(n), cm)) {
        field = cm;
        return true;
    }
    check.ErrorComment(QStringLiteral("Invalid expression <") + check.Param(n) + QLatin1Char('>'));
    return false;
}

QString ExpandIfBraced(TDeck& deck, const QString& text)
{
    return IsBraced(text) ? deck.Run.ExpandBraces(text, true) : text;
}

bool ReadInteger(TDeck& deck, const QString& text, int& value)
{
    return TryStrToInt(ExpandIfBraced(deck, text).trimmed(), value);
}

// For "a|b|c", position 2 gives "b" and position 4 starts over at "a".
QString SeqValueAt(const QString& sequence, int g)
{
    // Without a range the position is the number itself.
    return PickSeqValue(QString(), sequence, g, true);
}

bool DeckFileExists(const TDeck& deck, const QString& name)
{
    // A blank name is refused before it is resolved, and a folder does not count as a file.
    return !name.trimmed().isEmpty() && QFileInfo(ResolveScriptPath(deck.Script().Folder, name.trimmed())).isFile();
}
