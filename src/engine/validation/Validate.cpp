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
#include "table/TTableView.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <new>

namespace {

// The intermediate copy of the working script before step n.
void SaveStep(TDeck& deck, int step)
{
    if (deck.Settings().Main.SaveIntermediate)
        deck.SaveIntermediate(step);
}

// The log window of a deck shown in the main window gets the traces of the run.
void ShowInspectionTexts(TDeck& deck)
{
    TInspectionTexts texts;
    texts.Counters = deck.GetCounterTrace();
    texts.Ifs = deck.GetIfTrace();
    texts.LabelRanges = deck.GetLabelRangeTrace();
    texts.Colors = deck.GetColorsTrace();
    texts.HtmlKeys = deck.GetHtmlKeyTrace();
    texts.UsedFiles = deck.GetUsedFilesText();
    deck.Host().Window<TDeckView>().SetInspectionTexts(&deck, texts);
}

} // namespace

void TEngine::BeginRun(TDeck& deck)
{
    m_settings = TDeckEnvironment::Snapshot(m_settingsSource);
    deck.SetEnvironment({&m_host, m_settings});
}

TValidationView& TEngine::MainWindow() const
{
    return m_host.Window<TValidationView>();
}

bool TEngine::Validate(TDeck& deck)
{
    return Validate(deck, MainWindow().CurrentEditorText());
}

bool TEngine::Validate(TDeck& deck, const QString& scriptText)
try {
    BeginRun(deck);
    ValidationState state(*this, deck);
    deck.SetValidatedBuilt(false, false);
    if (deck.GuiAttached) {
        MainWindow().EnableLabelErrorAction(true);
        // The virtual table shows this deck; its DECK, TOKEN and DRAW lines
        // refill the lists.
        TTableModel& table = Host().Window<TTableView>().Model();
        table.SetDeck(&deck);
        table.ClearDecks();
        table.ClearTokens();
        table.ClearDraws();
        MainWindow().SaveLinkEditors(&deck);
    }
    // The process's current directory is never changed: relative names are
    // resolved against Folder explicitly.
    const bool showCanvas = deck.ShowCanvas;
    deck.Lines.SetText(scriptText);
    m_validatedText = scriptText;
    deck.SourceLineNumbers.Clear();
    m_log.Clear();
    state.ErrorLine = -1;
    SetBuildAfterValidate(false);
    ResetForValidation(state);

    const int seed = Settings().Main.RandomSeed;
    if (seed != 0) {
        deck.Random.Seed(quint32(seed));
    } else {
        const quint32 drawn = QRandomGenerator::global()->generate();
        deck.Random.Seed(drawn);
        if (deck.GuiAttached)
            MainWindow().AddSeedLine(QStringLiteral("SEED ") + QString::number(drawn));
    }
    Host().Window<TPlaceholdersView>().Hide();
    if (deck.DpiLow && Host().SingleCardMode())
        deck.Dpi = 75;

    const QChar noBreakSpace(0x00A0);
    deck.SourceLineNumbers.Reserve(deck.Lines.Count());
    for (int i = 0; i < deck.Lines.Count(); ++i) {
        if (deck.Lines[i].contains(noBreakSpace))
            deck.Lines.Put(i, QString(deck.Lines[i]).replace(noBreakSpace, QLatin1Char(' ')));
        deck.SourceLineNumbers.Add(QString::number(i + 1));
    }

    RunPasses(state);

    const int rows = qMax(state.LinkRowCounts[0], qMax(state.LinkRowCounts[1], state.LinkRowCounts[2]));
    if (rows > 0) {
        deck.LinkedRowCount = rows;
        deck.LastLinkedRowCount = rows;
    } else {
        deck.LinkedRowCount = deck.LastLinkedRowCount;
    }
    OfferMissingLinkedFiles(state);
    return FinishValidation(state, showCanvas);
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
    step(9, [&] { return RunLabelPass(state, 1); });
    step(10, [&] { return ExpandIncludes(state, true); });
    if (!state.PassResult)
        return;
    SaveStep(deck, 11);
    // A failing second LINK pass only stops the further label passes.
    state.PassResult = ValidateLinks(state, 1, false, state.LinkRowCounts[2]);
    // FRAMEREC read by the first label pass may have changed the depth.
    const int repetitions = deck.FrameInception - 1;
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
        CreateCsvFile(name, deck.LinkFieldNamesText(), deck.LinkSeparator);
        if (QFileInfo::exists(name))
            m_log.Add(QStringLiteral("Created CSV file <") + name + QLatin1Char('>'));
    }
    for (int i = 0; i < state.WorkbooksToCreate.size(); ++i) {
        const QString& name = state.WorkbooksToCreate[i];
        if (!host.AskYesNo(
                QStringLiteral("Spreadsheet file <") + name + QStringLiteral("> not found, do you want to create it?"),
                false))
            continue;
        CreateWorkbookFile(name, state.WorkbookSheets.value(i), deck.LinkFieldNamesText());
        if (QFileInfo::exists(name))
            m_log.Add(QStringLiteral("Created spreadsheet <") + name + QLatin1Char('>'));
    }
}

bool TEngine::FinishValidation(ValidationState& state, bool showCanvas)
{
    TDeck& deck = state.Deck;
    if (state.PassResult) {
        ValidateDirectives(state);
        if (deck.GuiAttached) {
            if (state.Valid) {
                m_log.SetStatus(QStringLiteral("Deck valid"));
                deck.SetValidatedBuilt(true, false);
                MainWindow().EnableLabelErrorAction(false);
                if (deck.Placeholders.Count() > 0) {
                    QStringList names;
                    for (int i = 0; i < deck.Placeholders.Count(); ++i)
                        names << deck.Placeholders[i];
                    Host().Window<TPlaceholdersView>().ShowPlaceholders(&deck, names);
                }
                deck.KeepLinesCopy();
                if (Settings().Main.LightBuild)
                    deck.UpdateLightBuild();
                else
                    deck.LightBuild = false;
            } else {
                m_log.Add(QStringLiteral("Deck not valid"));
                deck.SetValidatedBuilt(false, false);
                GoToErrorLine(state);
            }
        }
    } else {
        deck.SetValidatedBuilt(false, false);
        if (deck.GuiAttached)
            GoToErrorLine(state);
    }
    if (deck.GuiAttached) {
        deck.SetShowCanvas(showCanvas);
        ShowInspectionTexts(deck);
    }
    return state.PassResult && state.Valid;
}

void TEngine::GoToErrorLine(ValidationState& state)
{
    if (state.ErrorLine == -1)
        return;
    MainWindow().GoToErrorLine(&state.Deck, state.ErrorLine + 1, !Host().SingleCardMode());
}

void TEngine::ResetForValidation(ValidationState& state)
{
    TDeck& deck = state.Deck;
    deck.ResetDeckSettings();
    deck.CardCount = 0;
    deck.CanvasRange.clear();
    deck.CanvasCenterH = false;
    deck.CanvasCenterV = false;
    deck.CanvasWorkRange.clear();
    deck.RenderRange.clear();
    deck.RenderActive = false;
    deck.ClearRenderEntries();
    deck.NoBorderRange.clear();
    deck.PrintDuplex = false;
    deck.PrintFold = false;
    deck.PrintCompare = false;
    deck.CompareScript.clear();
    deck.Oversample = 1;
    deck.Correction = true;
    deck.OriginX = 0;
    deck.OriginY = 0;
    deck.OriginPercentX = 100;
    deck.OriginPercentY = 100;
    deck.RangeLimit = 0;
    deck.SavedRangeLimit = 0;
    deck.AutoRangeEnd = 0;
    deck.AutoRangeEndExpr = QStringLiteral("0");
    deck.LastLinkedRowCount = 0;
    deck.CardStore.SetFilterRange(QString());
    deck.HasErrors = false;
    deck.FaultyLines.Clear();
    deck.ResetAllCounters();
    deck.DrawRect = TRect();
    deck.DrawRectSet = false;
    deck.ClearTodo();
    deck.ClearSnaps();
    deck.ClearIfStack();
    deck.ClearSelectStack();
    deck.UsesRichText = false;
    // Drawing defaults, traces, used files, placeholders and the other lists
    // a validation fills again; the SPECIAL characters and comment rules.
    deck.ResetValidationState();

    deck.ClearLinkFieldNames();
    deck.ClearLinkMultiColumns();
    deck.ResetForValidation();

    deck.ClearLabels();
    const QStringList& names = Settings().LabelOverrideNames();
    const QStringList& values = Settings().LabelOverrideValues();
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        deck.SetLabelValue(names[i], values[i]);
    deck.ClearMacros();
    deck.ClearFrames();
    deck.ClearVisualBlocks();
    deck.AddVisualBlock();
    deck.HtmlImages.Clear();

    deck.SetShowCanvas(false);
    deck.UseTemp = TDMBase::UseTemp();
    deck.DpiLow = TDMBase::DpiLow();
    if (!deck.FileName.isEmpty()) {
        const QFileInfo script(deck.FileName);
        if (script.absoluteDir().exists())
            deck.Folder = WithTrailingSlash(script.absolutePath());
    }
}
