// The layout made from a linked data file: reading a 1,000-row CSV file's
// columns, writing the LINK line and the VISUAL block and validating the
// script, against validating the same script read from a file. The
// generation should cost little beside the validation it leads to (the
// ratio of the two times). The same for the new-deck wizard's whole script
// (page setup, grid labels, the LINK line and its layout) from its
// choices.
#include "BenchDeck.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "run/DataLayout.h"
#include "run/NewDeckWizard.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kRows = 1000;

// Twelve columns: names, numbers, colours, pictures that do not exist and
// texts with blanks.
void WriteCards(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the data file");
    QByteArray text = "name,cost,type,color,power,defense,speed,rarity,set,art,flavor,notes\n";
    for (int r = 0; r < kRows; ++r)
        text += QStringLiteral("Card %1,%2,Unit,#FF%3,%4,%5,%6,common,Base,art%1.png,\"A line, with a comma\",none\n")
                    .arg(r)
                    .arg(r % 10)
                    .arg(r % 10000, 4, 10, QLatin1Char('0'))
                    .arg(r % 7)
                    .arg(r % 5)
                    .arg(r % 3)
                    .toUtf8();
    file.write(text);
}

QString Generate(const QString& data)
{
    QString error;
    const QStringList block = BuildWizardVisual(data, TDataLayoutOptions(), error);
    if (block.isEmpty())
        throw std::runtime_error(error.toStdString());
    return QStringLiteral("CARDSIZE=6,9\nLINK=cards.csv\n") + block.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The wizard's choices for a poker deck linked to the data file.
TNewDeckChoices PokerChoices(const QString& data)
{
    TNewDeckChoices choices;
    choices.CardWidth = QStringLiteral("6.35");
    choices.CardHeight = QStringLiteral("8.89");
    choices.BorderColor = QStringLiteral("#000000");
    choices.GridLabels = true;
    choices.GridRows = QStringLiteral("3");
    choices.GridColumns = QStringLiteral("2");
    choices.LinkFile = data;
    choices.AutoLayout = true;
    choices.UseFrames = true;
    return choices;
}

QString GenerateWithWizard(const QString& data)
{
    TNewDeckChoices choices = PokerChoices(data);
    const TNewDeckOutcome outcome = ConfirmNewDeck(choices, TNewDeckEnvironment(), QLatin1Char('.'));
    if (!outcome.Valid || !outcome.Notes.isEmpty())
        throw std::runtime_error("the wizard refused its choices");
    return outcome.Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

struct TLayoutFolder {
    QTemporaryDir dir;
    QString Data = dir.filePath(QStringLiteral("cards.csv"));
    QString Script = dir.filePath(QStringLiteral("deck.qlr"));
    explicit TLayoutFolder(QString (*generate)(const QString&) = Generate) : m_generate(generate)
    {
        WriteCards(Data);
        if (!WriteTextFile(Script, m_generate(Data)))
            throw std::runtime_error("cannot write the script");
    }
    QString Generated() const { return m_generate(Data); }

private:
    QString (*m_generate)(const QString&);
};

void ValidateText(TQuietEngine& quiet, const TLayoutFolder& folder, const QString& text)
{
    TDeck deck;
    deck.SetFolder(folder.dir.path() + QLatin1Char('/'));
    deck.SetFileName(folder.Script);
    if (!quiet.engine.Validate(deck, text))
        throw std::runtime_error("the generated script is not valid");
    benchmark::DoNotOptimize(deck.Script().LinkedRowCount);
}

void BM_DataLayoutGenerateAndValidate(benchmark::State& state)
{
    TLayoutFolder folder;
    TQuietEngine quiet;
    for (auto _ : state)
        ValidateText(quiet, folder, folder.Generated());
}
BENCHMARK(BM_DataLayoutGenerateAndValidate)->Unit(benchmark::kMillisecond);

void ValidateSavedScript(benchmark::State& state, const TLayoutFolder& folder)
{
    TQuietEngine quiet;
    for (auto _ : state) {
        QString text;
        ReadTextFile(folder.Script, text);
        ValidateText(quiet, folder, text);
    }
}

void BM_DataLayoutValidateSavedScript(benchmark::State& state)
{
    ValidateSavedScript(state, TLayoutFolder());
}
BENCHMARK(BM_DataLayoutValidateSavedScript)->Unit(benchmark::kMillisecond);

void BM_NewDeckWizardGenerateAndValidate(benchmark::State& state)
{
    TLayoutFolder folder(GenerateWithWizard);
    TQuietEngine quiet;
    for (auto _ : state)
        ValidateText(quiet, folder, folder.Generated());
}
BENCHMARK(BM_NewDeckWizardGenerateAndValidate)->Unit(benchmark::kMillisecond);

void BM_NewDeckWizardValidateSavedScript(benchmark::State& state)
{
    ValidateSavedScript(state, TLayoutFolder(GenerateWithWizard));
}
BENCHMARK(BM_NewDeckWizardValidateSavedScript)->Unit(benchmark::kMillisecond);

} // namespace
