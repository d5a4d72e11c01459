/*
 * Converts between a directive's parameter text and the texts of the wizard's edits. One direction
 * splits a text over the edits; the other joins the edits, fills gaps from the catalogue's
 * defaults and adds quotes, with WizardResult running both steps in that order. The functions
 * share no state, and their splits go through CommaItems so that positions are counted alike.
 */
#include "visual/WizardText.h"

#include "toolkit/CatalogueTables.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"

namespace {

QStringList CommaItems(const QString& text)
{
    TStringListD list;
    list.SetCommaText(text);
    return list.ToStringList();
}

// A value as the join writes it: quoted when the language needs quotes.
QString QuotedWhereNeeded(const QString& value)
{
    return !IsQuoted(value) && NeedsQuotes(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

QStringList DistributeParameters(const QString& text, const QList<TWizardEdit>& edits)
{
    QStringList texts(edits.size());
    if (text.isEmpty())
        return texts;
    const QStringList values = CommaItems(text);
    int value = 0;
    // Edits and values advance separately, since a frame reference uses one value but four edits.
    // With a rectangle row followed by one more edit, "<f>,2" puts "<f>" into edit 0 and "2" into
    // edit 4.
    for (int i = 0; i < edits.size() && value < values.size(); ++i) {
        const QString item = values.at(value++);
        texts[i] = IsQuoted(item) ? Unquote(item) : item;
        // A frame reference stands for the rectangle's four values.
        if (edits.at(i).RectangleStart && IsAngled(item))
            i += 3;
    }
    return texts;
}

QString JoinWizardEdits(const QList<TWizardEdit>& edits, int mandatoryCount)
{
    QString joined;
    bool taken = false;
    // Runs backwards so that empty optional edits are dropped until the first one worth keeping;
    // from there on empty ones stay and hold their position.
    for (qsizetype i = edits.size() - 1; i >= 0; --i) {
        const TWizardEdit& edit = edits.at(i);
        if (!taken && edit.Text.isEmpty() && edit.Tag >= mandatoryCount)
            continue;
        const QString value = QuotedWhereNeeded(edit.Text);
        // Tests the flag, not whether joined is empty: a kept last value may itself be empty and
        // still needs its comma.
        joined = taken ? value + QLatin1Char(',') + joined : value;
        taken = true;
    }
    return joined;
}

QString CompleteWizardParameters(int directiveId, const QString& joined, QChar decimalPoint)
{
    const TKeyword& keyword = KeywordRow(directiveId);
    QStringList defaults;
    QList<bool> numeric;
    int mandatoryValues = 0;
    for (int slot = 0; slot < KeywordSlots; ++slot) {
        const TParaDefault& templ = ParaDefaultRow(keyword.Templates[slot]);
        const int count = keyword.Templates[slot] == 0 ? 0 : templ.ValueCount;
        for (int k = 0; k < count; ++k) {
            // Values past the fourth get an empty default, which keeps this list as long as the
            // numeric one.
            defaults.append(k < 4 ? templ.Defaults[k].toString() : QString());
            numeric.append(templ.Numeric == 1);
        }
        // Counts values, not slots: one mandatory template with four values adds four.
        if (slot < keyword.MandatoryCount)
            mandatoryValues += count;
    }
    // The defaults go through the same split as the values, so that their
    // positions agree.
    const QStringList defaultItems = CommaItems(defaults.join(QLatin1Char(',')));
    QStringList values = joined.isEmpty() ? QStringList() : CommaItems(joined);
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values.at(i).isEmpty() && i < defaultItems.size())
            values[i] = defaultItems.at(i);
    while (values.size() < mandatoryValues)
        values.append(values.size() < defaultItems.size() ? defaultItems.at(values.size()) : QString());
    QStringList written;
    written.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        QString value = values.at(i);
        // The numeric flags go by position, so text values keep their characters, as do values
        // beyond the template's.
        if (i < numeric.size() && numeric.at(i) && decimalPoint != QLatin1Char('.'))
            value.replace(decimalPoint, QLatin1Char('.'));
        written.append(NeedsQuotes(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value);
    }
    return written.join(QLatin1Char(','));
}

QString WizardResult(int directiveId, const QList<TWizardEdit>& edits, QChar decimalPoint)
{
    return CompleteWizardParameters(directiveId, JoinWizardEdits(edits, KeywordRow(directiveId).MandatoryCount),
                                    decimalPoint);
}

QString AddInlineComment(const QString& text, int trailingBlanks, const QString& doubleCommentPrefix,
                         const QString& comment)
{
    if (comment.isEmpty())
        return text;
    return text + QString(qMax(0, trailingBlanks), QLatin1Char(' ')) + doubleCommentPrefix + comment;
}

QString WizardEditorLine(int leadingBlanks, const QString& directiveName, bool uppercase, const QString& text)
{
    return QString(qMax(0, leadingBlanks), QLatin1Char(' '))
        + (uppercase ? directiveName.toUpper() : directiveName.toLower()) + QLatin1Char('=') + text;
}

std::optional<QString> WheelStepText(const QString& text, int delta)
{
    const bool percent = text.endsWith(QLatin1Char('%'));
    const QString number = percent ? text.chopped(1) : text;
    int value = 0;
    // Only plain decimal integers step: hexadecimal forms are left alone.
    if (number.isEmpty() || number.contains(QLatin1Char('$')) || number.contains(QLatin1Char('x'), Qt::CaseInsensitive)
        || !TryStrToInt(number, value))
        return std::nullopt;
    // Checked before the step, because overflowing a signed int is undefined behaviour.
    if (delta > 0 ? value == INT_MAX : value == INT_MIN)
        return std::nullopt;
    // The size of delta doesn't matter: 240 turns "12%" into "13%", just as 120 does.
    value += delta > 0 ? 1 : -1;
    return QString::number(value) + (percent ? QStringLiteral("%") : QString());
}
