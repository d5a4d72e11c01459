// Step 0: one reading of the script before any line changes, settling what
// the later passes depend on: the comment mark (COMMENT), the TODO notes,
// whether SAVE or LABELMERGE occur, and an early CARDSIZE for the label and
// frame passes.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TLog.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/ValueChecks.h"

namespace {

QString SyntaxMessage(int id, const QString& line)
{
    return DirectiveSyntaxMsg(CommandSyntax(id)) + line;
}

} // namespace

// Works on the raw text: labels and functions are not replaced yet, so only what can be read
// literally counts here. A bad COMMENT line ends the walk at once, while a bad CARDSIZE lets it go
// on with the result already false.
bool TEngine::ValidateStructure(ValidationState& state)
{
    TDeck& deck = state.Deck;
    // The walk only ever sets this to true, so a value left from before must be cleared first.
    state.Script().SaveOrMergeFound = false;
    bool result = true;
    QString sections; // "Y" or "N" per open SECTION
    TStringListD params;
    QString name;

    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString line = deck.Script().Lines[i];
        if (deck.Script().IsCommentLine(line)) {
            if (line.mid(1, 4).toUpper() == QLatin1String("TODO"))
                state.Script().AddTodoLine(line.mid(5));
            continue;
        }
        if (HasUnquotedSemicolon(line))
            continue;
        // The value is split off only for the few names that read it.
        UpperNameInto(line, name);
        const auto value = [&line] { return SplitLineParts(line).Value; };

        if (name == QLatin1String("COMMENT")) {
            params.SetCommaText(value());
            bool ok = params.Count() == 1 || params.Count() == 2;
            if (ok) {
                // Only the first character is kept, so a custom mark cannot be longer than one
                // character.
                const QString mark = params[0].left(1).toUpper();
                if (mark == QLatin1String("'"))
                    state.Script().CommentMode = 0;
                else if (mark == QLatin1String(";"))
                    state.Script().CommentMode = 1;
                else {
                    state.Script().CommentMode = 2;
                    state.Script().CustomComment = mark;
                }
                // Cleared first, so a COMMENT line without INLINE turns off what an earlier one
                // turned on.
                state.Script().InlineComments = false;
                if (params.Count() == 2) {
                    ok = params[1].trimmed().toUpper() == QLatin1String("INLINE");
                    state.Script().InlineComments = ok;
                }
            }
            if (!ok) {
                ReportFatal(state, SyntaxMessage(Cmd::COMMENT, line), i);
                m_log.Add(QStringLiteral("Validation aborted"));
                result = false;
                break;
            }
            continue;
        }

        // The IF and SELECT state in deck.Run has to follow the block lines in script order,
        // because the CARDSIZE branch asks it whether its line is active.
        if (IsBlockLineName(name) && FollowBlockLine(deck, name, value()))
            continue;
        if (name == QLatin1String("SAVE") || name == QLatin1String("LABELMERGE"))
            state.Script().SaveOrMergeFound = true;
        else if (name == QLatin1String("SECTION")) {
            params.SetCommaText(value());
            // A wrong count or state gets no message here: ValidateSections replaces labels and
            // functions first and aborts on what is still unreadable.
            if (params.Count() >= 2 && params.Count() <= 4) {
                const QString on = params[1].trimmed().toUpper();
                if (on == QLatin1String("ON"))
                    sections += QLatin1Char('Y');
                else if (on == QLatin1String("OFF"))
                    sections += QLatin1Char('N');
            }
        } else if (name == QLatin1String("ENDSECTION")) {
            sections.chop(1);
        } else if (name == QLatin1String("CARDSIZE") && deck.Run.IfActive() && deck.Run.SelectActive()
                   && !deck.Script().ContainsFunction(value(), true) && !HasSquareBracket(value())
                   && !sections.contains(QLatin1Char('N'))) {
            // Reached only by a line that is active in its IF and SELECT blocks, outside OFF
            // sections, and free of functions and square brackets, since the text goes to EvalExpr
            // with nothing replaced in it.
            params.SetCommaText(value());
            if (params.Count() != 2) {
                ReportFatal(state, SyntaxMessage(Cmd::CARDSIZE, line), i);
                result = false;
                continue;
            }
            // The pointers let one loop fill the width from the first parameter and the height
            // from the second; after a bad width the height is still read and stored.
            double* sizes[] = {&state.Script().CardWidth, &state.Script().CardHeight};
            for (int n = 0; n < 2; ++n) {
                const QString& size = params[n];
                if (!IsExpressionText(size, deck.Script().GetSpecialChars())) {
                    ReportFatal(state, QStringLiteral("Invalid expression <") + size + QLatin1Char('>'), i);
                    result = false;
                    continue;
                }
                *sizes[n] = UnitToCm(deck.Script().Unit, EvalExpr(size, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber,
                                                         deck.Run.Counters, deck.Run.Random));
            }
        }
    }
    // Reached after the break as well, so an IF or SELECT that this walk left open does not carry
    // over into a later pass.
    deck.Run.ClearIfStack();
    deck.Run.ClearSelectStack();
    deck.Run.SetCounterFlags(false);
    return result;
}
