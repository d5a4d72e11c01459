// Opening the directive wizard on each directive of the catalogue (its rows
// built from the slot table and the template kinds, filled from a full
// parameter line), against building a QDialog with the same number and
// kinds of controls directly. Both sides are timed in turn in the same
// iteration; the counters give each side per opening and their ratio, and
// the wizard's closing (its settings written) apart.
//   ./bench/quillor_bench --benchmark_filter=WizardOpen
#include "editors/TfrmWizKey.h"
#include "platform/AppPaths.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"
#include "toolkit/Quoting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Every value of the directive: its template default, or "1".
QString WizardBenchParameters(int id)
{
    QStringList values;
    for (const TSlotInfo& slot : DirectiveSlots(id)) {
        const TParaDefault& templ = ParaDefaultRow(slot.Template);
        QString value = slot.ValueIndex < 4 ? templ.Defaults[slot.ValueIndex].toString() : QString();
        values << (value.isEmpty() ? QStringLiteral("1") : QuoteIfNeeded(value));
    }
    return values.join(QLatin1Char(','));
}

struct TControlCounts {
    int Rows = 0, Labels = 0, Edits = 0, Buttons = 0, Radios = 0, Checks = 0, Lists = 0;
};

TControlCounts CountControls(const TfrmWizKey& wizard)
{
    TControlCounts counts;
    counts.Rows = wizard.RowCount();
    const QWidget* rows = wizard.findChild<QWidget*>(QStringLiteral("pnRows"));
    counts.Labels = int(rows->findChildren<QLabel*>().size());
    counts.Edits = int(rows->findChildren<QLineEdit*>().size());
    counts.Buttons = int(rows->findChildren<QPushButton*>().size());
    counts.Radios = int(rows->findChildren<QRadioButton*>().size());
    counts.Checks = int(rows->findChildren<QCheckBox*>().size());
    counts.Lists = int(rows->findChildren<QListWidget*>().size());
    return counts;
}

// The same controls made by hand: a scroll box of row panels, each control
// placed, the edits filled, the hint and the three buttons below.
std::unique_ptr<QDialog> BuildPlainDialog(const TControlCounts& counts, const QString& parameters)
{
    auto made = std::make_unique<QDialog>();
    QDialog& dialog = *made;
    auto* scroll = new QScrollArea(&dialog);
    auto* host = new QWidget;
    scroll->setWidget(host);
    QList<QWidget*> rows;
    for (int r = 0; r < qMax(1, counts.Rows); ++r) {
        auto* row = new QWidget(host);
        row->setGeometry(0, r * 50, 900, 50);
        rows << row;
    }
    const QStringList values = parameters.split(QLatin1Char(','));
    auto rowOf = [&rows](int i) { return rows.at(i % rows.size()); };
    for (int i = 0; i < counts.Labels; ++i)
        (new QLabel(QStringLiteral("caption"), rowOf(i)))->setGeometry(10, 14, 80, 22);
    for (int i = 0; i < counts.Edits; ++i) {
        auto* edit = new QLineEdit(rowOf(i));
        edit->setGeometry(90, 14, 64, 22);
        edit->setText(values.value(i));
    }
    for (int i = 0; i < counts.Buttons; ++i)
        (new QPushButton(QStringLiteral("Pick"), rowOf(i)))->setGeometry(170, 12, 80, 25);
    auto* group = new QButtonGroup(&dialog);
    for (int i = 0; i < counts.Radios; ++i) {
        auto* radio = new QRadioButton(QStringLiteral("OPTION"), rowOf(i));
        radio->setGeometry(170 + (i % 4) * 90, (i % 3) * 16, 90, 16);
        group->addButton(radio);
    }
    for (int i = 0; i < counts.Checks; ++i)
        (new QCheckBox(QStringLiteral("B) Bold"), rowOf(i)))->setGeometry(170 + (i / 3) * 160, (i % 3) * 16, 135, 16);
    for (int i = 0; i < counts.Lists; ++i)
        (new QListWidget(rowOf(i)))->setGeometry(190, 0, 180, 50);
    new QTextEdit(&dialog);
    new QCheckBox(QStringLiteral("Uppercase keyword"), &dialog);
    new QPushButton(QStringLiteral("Cancel"), &dialog);
    new QPushButton(QStringLiteral("Confirm"), &dialog);
    host->resize(900, 50 * rows.size());
    return made;
}

void WizardOpen(benchmark::State& state)
{
    // The wizard keeps its placement in the settings file: a scratch one.
    QTemporaryDir folder;
    const QString previous = AppPaths::FolderOverride();
    AppPaths::SetFolderOverride(folder.path());
    const int id = int(state.range(0));
    const QString parameters = WizardBenchParameters(id);
    TControlCounts counts;
    {
        TfrmWizKey wizard;
        wizard.SetKeyword(id);
        wizard.SetParameters(parameters);
        wizard.BuildParameterPanels();
        counts = CountControls(wizard);
    }
    using Clock = std::chrono::steady_clock;
    double wizardSeconds = 0;
    double plainSeconds = 0;
    double closingSeconds = 0;
    for (auto _ : state) {
        // Each side is timed up to the window ready to show; closing it
        // (where the wizard writes its placement and options to the
        // settings file) is timed apart.
        const auto start = Clock::now();
        auto wizard = std::make_unique<TfrmWizKey>();
        wizard->SetKeyword(id);
        wizard->SetParameters(parameters);
        wizard->BuildParameterPanels();
        QString result = wizard->Result();
        benchmark::DoNotOptimize(result);
        const auto built = Clock::now();
        wizard.reset();
        const auto middle = Clock::now();
        std::unique_ptr<QDialog> plain = BuildPlainDialog(counts, parameters);
        const auto end = Clock::now();
        plain.reset();
        const double wizardTime = std::chrono::duration<double>(built - start).count();
        wizardSeconds += wizardTime;
        closingSeconds += std::chrono::duration<double>(middle - built).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(wizardTime);
    }
    const double n = double(state.iterations());
    state.counters["wizard_us"] = wizardSeconds / n * 1e6;
    state.counters["plain_us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? wizardSeconds / plainSeconds : 0;
    state.counters["closing_us"] = closingSeconds / n * 1e6;
    state.counters["controls"] = counts.Labels + counts.Edits + counts.Buttons + counts.Radios + counts.Checks + counts.Lists;
    state.SetLabel(KeywordRow(id).Name.toString().toStdString());
    AppPaths::SetFolderOverride(previous);
}
BENCHMARK(WizardOpen)->DenseRange(1, KeywordCount)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
