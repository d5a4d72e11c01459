// The directive wizard's text work, without a window (the line itself is
// split by SplitWizardLine of toolkit/ScriptCommands): a parameter text
// spread over the wizard's edits, the
// edits joined back (empty optional values at the end dropped, texts quoted
// where the language needs it) and completed with the catalogue's template
// defaults, the line written back, and the Ctrl+wheel step of a number.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One edit of the wizard as the join sees it: its text and its tag (its
// row's 0-based number; point and rectangle rows carry 100 and more).
struct TWizardEdit {
    QString Text;
    int Tag = 0;
    bool RectangleStart = false; // the first edit of a rectangle row
};

// The values of a parameter text for the edits in order, each without one
// enclosing pair of double quotes; a frame reference ("<name>") in the first
// edit of a rectangle row stands for its four values, so the next three stay
// empty. Values beyond the edits are dropped.
QStringList DistributeParameters(const QString& text, const QList<TWizardEdit>& edits);

// The edits joined with ",", trailing empty optional ones dropped (an edit
// counts as mandatory when its tag is below mandatoryCount) and texts that
// need quotes quoted.
QString JoinWizardEdits(const QList<TWizardEdit>& edits, int mandatoryCount);

// The parameter list completed with the directive's template defaults: an
// empty value takes the default of its position, missing mandatory values
// are appended; numbers get "." for decimalPoint; values that need quotes
// are quoted, quotes nothing needs are dropped.
QString CompleteWizardParameters(int directiveId, const QString& joined, QChar decimalPoint = QLatin1Char('.'));

// Join and completion in one, as the wizard stores its result.
QString WizardResult(int directiveId, const QList<TWizardEdit>& edits, QChar decimalPoint = QLatin1Char('.'));

// The text with its inline comment put back: the trailing blanks, the
// doubled comment mark and the comment; the text alone without a comment.
QString AddInlineComment(const QString& text, int trailingBlanks, const QString& doubleCommentPrefix,
                         const QString& comment);

// The line the wizard writes: the leading blanks, the directive's name in
// upper or lower case, "=" and the text.
QString WizardEditorLine(int leadingBlanks, const QString& directiveName, bool uppercase, const QString& text);

// Ctrl+wheel on an edit: an integer (with one optional final "%") plus 1
// for a positive delta, minus 1 otherwise, the "%" kept; nothing for any
// other text.
std::optional<QString> WheelStepText(const QString& text, int delta);
