/*
 * Runs one validation of a deck from the script text to the final verdict. Validate loads the
 * text, resets the deck and seeds its random generator; RunPasses then works through the numbered
 * steps on the deck's script, and FinishValidation checks the directives that result.
 * ValidationState carries the run between them: PassResult stops later steps, ErrorLine is the
 * line to jump to, and LinkRowCounts gathers the rows of the LINK passes. The settings snapshot
 * has to come first, and the reset has to precede the steps.
 */
#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "engine/TEngine.h"
#include "deck/TPlaceholdersView.h"
#include "deck/TValidationView.h"
#include "platform/FileHelpers.h"
#include "labels/WorkbookFiles.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "table/TTableSession.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <new>

namespace {

// The intermediate copy of the working script before step n.
void SaveStep(TDeck& deck, int step)
{
    if (deck.Settings().Main.SaveIntermediate)
        deck.Run.SaveIntermediate(step);
}

// The log window of a deck shown in the main window gets the traces of the run.
void ShowInspectionTexts(TDeck& deck)
{
    // Called at the very end of the run, for failed validations too, so the traces cover as much
    // as was carried out.
    TInspectionTexts texts;
    texts.Counters = deck.Run.GetCounterTrace();
    texts.Ifs = deck.Run.GetIfTrace();
    texts.LabelRanges = deck.Run.GetLabelRangeTrace();
    texts.Colors = deck.Run.GetColorsTrace();
    texts.HtmlKeys = deck.Run.GetHtmlKeyTrace();
    texts.UsedFiles = deck.Run.GetUsedFilesText();
    deck.Host().Window<TDeckView>().SetInspectionTexts(&deck, texts);
}

// QString::number(n) for a line number (n >= 0), written directly: a
// script's every line gets one.
QString LineNumberText(int n)
{
    // Digits are written from the end of the buffer backwards: 405 puts 5 at index 11, 0 at 10 and
    // 4 at 9, leaving a length of 12 - 9 = 3. The largest int has ten digits, so twelve places
    // suffice. The do loop runs at least once, which turns 0 into "0".
    char16_t digits[12];
    qsizetype at = 12;
    do {
        digits[--at] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    // This QString constructor copies the characters, so the result outlives the local buffer.
    return QString(reinterpret_cast<const QChar*>(digits + at), 12 - at);
}

} // namespace

// Writable access to the script goes through the state's Key; code here that only reads uses
// deck.Script() instead.
TDeckScript& ValidationState::Script()
{
    return Deck.EditScript(Key);
}

// Engine and deck receive the same settings snapshot, so both work from the same values. It must
// run before the deck's settings are read, as SaveStep does.
void TEngine::BeginRun(TDeck& deck)
{
    m_settings = TDeckEnvironment::Snapshot(m_settingsSource);
    deck.SetEnvironment({&m_host, m_settings});
}

TValidationView& TEngine::MainWindow() const
{
    return m_host.Window<TValidationView>();
}

// Null unless the deck has a window and is the one the table belongs to, so callers must test the
// result.
TTableSession* TEngine::TableSessionOf(const TDeck& deck) const
{
    return deck.Window.GuiAttached && &deck == m_tableDeck ? m_tableSession : nullptr;
}

// The whole body is a try block: running out of memory in any step ends in the handler at the
// bottom, with a log line and false.
bool TEngine::Validate(TDeck& deck, const QString& scriptText, const TValidateOptions& options)
try {
    BeginRun(deck);
    ValidationState state(*this, deck, options);
    // Cleared at the start, so a run that stops early can't leave an older verdict standing.
    // FinishValidation sets the first flag again only for a valid deck with a window.
    deck.SetValidatedBuilt(false, false);
    if (deck.Window.GuiAttached) {
        MainWindow().EnableLabelErrorAction(true);
        // The tab's table takes the DECK, TOKEN and DRAW lines when the
        // validation ends.
        if (TTableSession* table = TableSessionOf(deck))
            table->ValidationStarted();
        MainWindow().SaveLinkEditors(&deck);
    }
    // The process's current directory is never changed: relative names are
    // resolved against Folder explicitly.
    const bool showCanvas = deck.Window.ShowCanvas;
    if (options.OutputFolder)
        state.Script().OutputFolder = *options.OutputFolder;
    state.Script().Lines.SetText(scriptText);
    // Keeps the text as the caller gave it, before no-break spaces are replaced and the steps
    // change the lines.
    m_validatedText = scriptText;
    state.Script().SourceLineNumbers.Clear();
    m_log.Clear();
    state.ErrorLine = -1;
    SetBuildAfterValidate(false);
    ResetForValidation(state);

    const int seed = Settings().Main.RandomSeed;
    // A seed of 0 means a fresh one is drawn for each run; any other value repeats the same random
    // sequence.
    if (seed != 0) {
        deck.Run.Random.Seed(quint32(seed));
    } else {
        const quint32 drawn = QRandomGenerator::global()->generate();
        deck.Run.Random.Seed(drawn);
        if (deck.Window.GuiAttached)
            MainWindow().AddSeedLine(QStringLiteral("SEED ") + QString::number(drawn));
    }
    Host().Window<TPlaceholdersView>().Hide();
    // Must follow ResetForValidation, which sets DpiLow. A Dpi in the options still replaces the
    // 75 after a valid run.
    if (deck.Script().DpiLow && state.Options.SingleCard)
        state.Script().Dpi = 75;

    const QChar noBreakSpace(0x00A0);
    state.Script().SourceLineNumbers.Reserve(deck.Script().Lines.Count());
    // One space replaces one no-break space, so columns don't move. SourceLineNumbers gets one
    // entry per line, counted from 1: the line at index 0 gets "1". Log messages use these numbers
    // after the steps have changed the script.
    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        if (deck.Script().Lines[i].contains(noBreakSpace))
            state.Script().Lines.Put(i, QString(deck.Script().Lines[i]).replace(noBreakSpace, QLatin1Char(' ')));
        state.Script().SourceLineNumbers.Add(LineNumberText(i + 1));
    }

    RunPasses(state);

    // The LINK passes of steps 5, 7 and 11 each store a count and the largest wins: 0, 12 and 5
    // give 12, which is also remembered. If all are 0, the larger of the remembered count and the
    // caller's LinkedRows is used.
    const int rows = qMax(state.LinkRowCounts[0], qMax(state.LinkRowCounts[1], state.LinkRowCounts[2]));
    if (rows > 0) {
        state.Script().LinkedRowCount = rows;
        state.Script().LastLinkedRowCount = rows;
    } else {
        state.Script().LinkedRowCount = qMax(deck.Script().LastLinkedRowCount, options.LinkedRows);
    }
    OfferMissingLinkedFiles(state);
    const bool valid = FinishValidation(state, showCanvas);
    if (TTableSession* table = TableSessionOf(deck))
        table->ValidationEnded(deck.Script());
    // Dpi 0 and Oversample 1.0 mean no change. Pixel sizes are computed once, after both values
    // are in place, since they would otherwise belong to the old ones.
    if (valid && (options.Dpi != 0 || options.Oversample != 1.0)) {
        if (options.Dpi != 0)
            state.Script().Dpi = options.Dpi;
        if (options.Oversample != 1.0)
            state.Script().Oversample = options.Oversample;
        state.Script().ComputePixelSizes();
    }
    if (valid && !options.RenderRange.isEmpty())
        state.Script().RenderRange = options.RenderRange;
    return valid;
} catch (const std::bad_alloc&) {
    // What a script asks for is bounded, but the machine may have less.
    m_log.Add(QStringLiteral("Out of memory: the validation was stopped"));
    return false;
}

void TEngine::RunPasses(ValidationState& state)
{
    TDeck& deck = state.Deck;
    // Each step runs only while the previous one succeeded.
    auto step = [&](int number, auto&& pass) {
        // A skipped step saves no copy either, so the last intermediate copy of these steps shows
        // the input of the one that failed.
        if (!state.PassResult)
            return;
        SaveStep(deck, number);
        state.PassResult = pass();
    };
    step(0, [&] { return ValidateStructure(state); });
    step(1, [&] { return ValidateVisualBlocks(state); });
    step(2, [&] { return ValidateSections(state); });
    step(3, [&] { return ExpandIncludes(state, false); });
    step(4, [&] { return ExpandFrameBlocks(state); });
    step(5, [&] {
        RememberScriptLabels(deck, state.LinkedNames);
        return ValidateLinks(state, 0, true, state.LinkRowCounts[0]);
    });
    step(6, [&] { return ExpandMacros(state); });
    step(7, [&] { return ValidateLinks(state, 0, false, state.LinkRowCounts[1]); });
    step(8, [&] { return ApplyInputs(state); });
    // With step 1 RunLabelPass returns true even when labels fail, so this step never stops the
    // run.
    step(9, [&] { return RunLabelPass(state, 1); });
    step(10, [&] { return ExpandIncludes(state, true); });
    if (!state.PassResult)
        return;
    SaveStep(deck, 11);
    // A failing second LINK pass only stops the further label passes.
    state.PassResult = ValidateLinks(state, 1, false, state.LinkRowCounts[2]);
    // FRAMEREC read by the first label pass may have changed the depth.
    const int repetitions = deck.Script().FrameInception - 1;
    // A FrameInception of 1 gives no further label pass; 3 gives two, with copies numbered 12 and
    // 13. The copies are saved even after a failure, the passes are not run.
    for (int k = 1; k <= repetitions; ++k) {
        SaveStep(deck, 11 + k);
        if (state.PassResult)
            state.PassResult = RunLabelPass(state, 2);
    }
}

void TEngine::OfferMissingLinkedFiles(ValidationState& state)
{
    TDeck& deck = state.Deck;
    THost& host = Host();
    // Creating a file is never the default answer of a host that cannot ask.
    for (const QString& name : state.CsvFilesToCreate) {
        if (!host.AskYesNo(QStringLiteral("CSV file <") + name + QStringLiteral("> not found, do you want to create it?"),
                           false))
            continue;
        CreateCsvFile(name, deck.Script().LinkFieldNamesText(), deck.Script().LinkRead.Separator);
        if (QFileInfo::exists(name))
            m_log.Add(QStringLiteral("Created CSV file <") + name + QLatin1Char('>'));
    }
    // Walked by index because WorkbookSheets runs parallel to the file names. The message appears
    // only if the file exists afterwards, so a failed creation is not reported as done.
    for (int i = 0; i < state.WorkbooksToCreate.size(); ++i) {
        const QString& name = state.WorkbooksToCreate[i];
        if (!host.AskYesNo(
                QStringLiteral("Spreadsheet file <") + name + QStringLiteral("> not found, do you want to create it?"),
                false))
            continue;
        CreateWorkbookFile(name, state.WorkbookSheets.value(i), deck.Script().LinkFieldNamesText());
        if (QFileInfo::exists(name))
            m_log.Add(QStringLiteral("Created spreadsheet <") + name + QLatin1Char('>'));
    }
}

// Directives are checked only if all steps succeeded, and the result needs both PassResult and
// Valid. Window work is left out for a deck without one, but the return value is the same.
bool TEngine::FinishValidation(ValidationState& state, bool showCanvas)
{
    TDeck& deck = state.Deck;
    if (state.PassResult) {
        ValidateDirectives(state);
        if (deck.Window.GuiAttached) {
            if (state.Valid) {
                m_log.SetStatus(QStringLiteral("Deck valid"));
                deck.SetValidatedBuilt(true, false);
                MainWindow().EnableLabelErrorAction(false);
                // Validate hid this window at the start, so it comes back only if this run used
                // placeholders.
                if (deck.Run.Placeholders.Count() > 0) {
                    QStringList names;
                    for (int i = 0; i < deck.Run.Placeholders.Count(); ++i)
                        names << deck.Run.Placeholders[i];
                    Host().Window<TPlaceholdersView>().ShowPlaceholders(&deck, names);
                }
                state.Script().KeepLinesCopy();
                if (Settings().Main.LightBuild)
                    deck.UpdateLightBuild();
                else
                    state.Script().LightBuild = false;
            } else {
                m_log.Add(QStringLiteral("Deck not valid"));
                deck.SetValidatedBuilt(false, false);
                GoToErrorLine(state);
            }
        }
    } else {
        deck.SetValidatedBuilt(false, false);
        if (deck.Window.GuiAttached)
            GoToErrorLine(state);
    }
    if (deck.Window.GuiAttached) {
        // Puts back the canvas setting that Validate read before the reset and the steps.
        deck.SetShowCanvas(showCanvas);
        ShowInspectionTexts(deck);
    }
    return state.PassResult && state.Valid;
}

void TEngine::GoToErrorLine(ValidationState& state)
{
    if (state.ErrorLine == -1)
        return;
    MainWindow().GoToErrorLine(&state.Deck, state.ErrorLine + 1, !state.Options.SingleCard);
}

void TEngine::ResetForValidation(ValidationState& state)
{
    TDeck& deck = state.Deck;
    deck.ClearValidationResults();
    const QStringList& names = Settings().LabelOverrideNames();
    const QStringList& values = Settings().LabelOverrideValues();
    // Names and values are parallel lists, and the shorter one ends the loop: three names with two
    // values set two labels. They are set after the clearing above.
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        deck.Run.SetLabelValue(names[i], values[i]);

    state.Script().UseTemp = TDMBase::UseTemp();
    state.Script().DpiLow = TDMBase::DpiLow();
    // A script without a file name, or whose folder no longer exists, keeps the Folder it had.
    // Otherwise /decks/a.txt gives /decks/, with the slash that lets a relative name be appended.
    if (!deck.Script().FileName.isEmpty()) {
        const QFileInfo script(deck.Script().FileName);
        if (script.absoluteDir().exists())
            state.Script().Folder = WithTrailingSlash(script.absolutePath());
    }
}
