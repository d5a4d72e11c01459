// Step 8: INPUTTEXT, INPUTCHOICE, INPUTLIST and INPUTNUMBER lines become
// label lines holding the user's answers. The answers are asked in one
// dialog and kept in section "Parameters" of the script's ".ini" file, which
// gives the next dialog its starting values. Without a dialog (a single-card
// build, batch mode) the stored answers or the defaults are used and
// nothing is stored.
#include "platform/IniAccess.h"
#include "deck/InputAnswers.h"
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "deck/TInputDialogView.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TStringListD.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString AnswersFile(const TDeck& deck)
{
    if (!deck.Window.InputIniFile.isEmpty())
        return deck.Window.InputIniFile;
    if (deck.Script().FileName.isEmpty())
        return {};
    const QFileInfo script(deck.Script().FileName);
    return script.path() + QLatin1Char('/') + script.completeBaseName() + QStringLiteral(".ini");
}

QString LabelLine(const QString& label, const QString& value)
{
    return QLatin1Char('[') + label + QStringLiteral("]=") + value;
}

} // namespace

bool TEngine::ApplyInputs(ValidationState& state)
{
    TDeck& deck = state.Deck;
    m_log.SetStatus(QStringLiteral("Validating input..."));
    QString answersFile = AnswersFile(deck);
    // A script named like the settings file beside the program would read
    // and overwrite the program's settings: its answers are not kept.
    const QString refusal = AnswersFileRefusal(answersFile);
    if (!refusal.isEmpty()) {
        m_log.Add(refusal);
        answersFile.clear();
    }
    std::vector<TInputRow> rows;
    TStringListD params;

    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString& line = deck.Script().Lines[i];
        if (deck.Script().IsCommentLine(line))
            continue;
        // The name looked up where it stands; only INPUT lines are split.
        const QStringView name = LineNameView(line);
        const int id = CommandId(QString::fromRawData(name.data(), name.size()));
        if (id != Cmd::INPUTTEXT && id != Cmd::INPUTCHOICE && id != Cmd::INPUTLIST && id != Cmd::INPUTNUMBER)
            continue;
        const TLineParts parts = SplitLineParts(line);
        params.SetCommaText(parts.Value);
        const int count = params.Count();
        const bool countOk = id == Cmd::INPUTTEXT ? count == 3 || count == 4
            : id == Cmd::INPUTNUMBER              ? count == 5
                                                  : count == 4;
        if (!countOk) {
            m_log.Add(DirectiveSyntaxMsg(CommandSyntax(id)) + line);
            return false;
        }
        if (id == Cmd::INPUTNUMBER) {
            for (int n = 2; n <= 4; ++n) {
                int number = 0;
                if (!TryStrToInt(params[n].trimmed(), number)) {
                    m_log.Add(params[n] + QStringLiteral(" is not a valid number: ") + line);
                    return false;
                }
            }
        }
        TInputRow row;
        row.Label = params[0];
        // The description is read as every text of a line: the quotes went
        // with the split, codes are decoded and braces expanded.
        row.Prompt = deck.Run.ExpandBraces(params[1], true);
        row.Value = answersFile.isEmpty() ? params[2]
                                          : IniFileReadStr(answersFile, AnswersSection(), row.Label, params[2]);
        row.LineIndex = i;
        if (id == Cmd::INPUTCHOICE)
            row.Choices = params[3];
        else if (id == Cmd::INPUTLIST)
            row.List = params[3];
        else if (id == Cmd::INPUTNUMBER) {
            row.Minimum = params[3];
            row.Maximum = params[4];
        } else if (count == 4) {
            row.Flags = params[3];
        }
        rows.push_back(row);
    }
    if (rows.empty())
        return true;

    TInputDialogView& dialog = Host().Window<TInputDialogView>();
    if (state.Options.SingleCard || !dialog.CanShow()) {
        for (const TInputRow& row : rows)
            state.Script().Lines.Put(row.LineIndex, LabelLine(row.Label, row.Value));
        return true;
    }
    std::vector<TInputAnswer> answers;
    bool buildAfter = false;
    // The dialog's preview validates and builds this deck while this
    // validation waits for the answers: the working copy made so far comes
    // back afterwards, so the answers land on the lines they were asked for.
    const TDeckScript before = deck.Script();
    const bool confirmed = dialog.Execute(rows, answersFile, &deck, answers, buildAfter);
    const QString previewLinesCopy = deck.Script().LinesCopyWritten;
    state.Script() = before;
    if (!previewLinesCopy.isEmpty() && previewLinesCopy != before.LinesCopyWritten)
        QFile::remove(previewLinesCopy);
    if (!confirmed) {
        m_log.Add(QStringLiteral("Input dialog canceled"));
        return false;
    }
    QStringList names;
    QStringList values;
    for (const TInputAnswer& answer : answers) {
        if (answer.LineIndex < 0 || answer.LineIndex >= deck.Script().Lines.Count())
            continue;
        state.Script().Lines.Put(answer.LineIndex, LabelLine(answer.Label, answer.Value));
        names << answer.Label;
        values << answer.Value;
    }
    QString error;
    if (!answersFile.isEmpty() && !WriteAnswers(answersFile, names, values, &error))
        m_log.Add(error);
    if (buildAfter)
        SetBuildAfterValidate(true);
    return true;
}
