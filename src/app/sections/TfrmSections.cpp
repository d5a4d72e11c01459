/*
 * Lists the script's sections with check boxes and switches them on or off by editing their lines
 * in the main window's editor. Section state lives in three places that must agree: the base
 * class's entries, the list rows and the script lines. SetChecked covers the first two and
 * SwitchSectionLine the third, so a full switch needs both. A position indexes entries and rows
 * alike. CycleBuildSections switches the sections through a series of validations and builds, can
 * merge the PDFs written, and is started by its button or by CycleAfterValidate.
 */
#include "app/sections/TfrmSections.h"

#include "app/FormPlacementIO.h"
#include "app/TfrmMain.h"
#include "app/input/TfrmInput.h"
#include "deck/TDeck.h"
#include "deck/TWrittenPdfsView.h"
#include "labels/TSessionInfoView.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "run/SectionCycle.h"
#include "shell/THost.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ini group of the two check boxes; the window's placement is stored under its own name,
// "form_sec".
const QString kOptions = QStringLiteral("form_section");

// The editor's lines for the section helpers: a line without its line
// break, replaced as one edit.
class TSectionsEditorLines : public TSectionScriptLines {
public:
    explicit TSectionsEditorLines(QsciScintilla& editor) : m_editor(editor) {}
    int LineCount() const override { return m_editor.lines(); }
    QString Line(int index) const override
    {
        // The editor returns a line with its line break, so "abc\r\n" has to become "abc" here;
        // ReplaceLine relies on this length too.
        QString text = m_editor.text(index);
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        return text;
    }
    void ReplaceLine(int index, const QString& text) override
    {
        // The selection ends before the line break, so the break stays and the numbers of the
        // following lines do not shift as long as the new text has none. The user's own selection
        // in the editor is lost.
        m_editor.setSelection(index, 0, index, int(Line(index).size()));
        m_editor.replaceSelectedText(text);
    }

private:
    // Not owned: the adapter is made for a single operation and must not outlive the editor.
    QsciScintilla& m_editor;
};

} // namespace

TfrmSections::TfrmSections(TfrmMain& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_main(main)
{
    setObjectName(QStringLiteral("frmSections"));
    setWindowTitle(QStringLiteral("Sections"));
    setMinimumSize(200, 300);
    QFont tahoma(QStringLiteral("Tahoma"));
    setFont(tahoma);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QHBoxLayout();
    auto* btnValidate = new QPushButton(QStringLiteral("Validate deck"), this);
    btnValidate->setObjectName(QStringLiteral("btnValidate"));
    auto* btnBuild = new QPushButton(QStringLiteral("Build deck"), this);
    btnBuild->setObjectName(QStringLiteral("btnBuild"));
    buttons->addWidget(btnValidate);
    buttons->addWidget(btnBuild);
    layout->addLayout(buttons);
    auto* btnCycle = new QPushButton(QStringLiteral("Cycle build"), this);
    btnCycle->setObjectName(QStringLiteral("btnCycle"));
    layout->addWidget(btnCycle);
    auto* options = new QHBoxLayout();
    chkUppercase = new QCheckBox(QStringLiteral("Uppercase"), this);
    chkUppercase->setObjectName(QStringLiteral("chkUppercase"));
    chkPdfMerge = new QCheckBox(QStringLiteral("PDF merge"), this);
    chkPdfMerge->setObjectName(QStringLiteral("chkPdfMerge"));
    options->addWidget(chkUppercase);
    options->addWidget(chkPdfMerge);
    layout->addLayout(options);

    clbSections = new QListWidget(this);
    clbSections->setObjectName(QStringLiteral("clbSections"));
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setPixelSize(13);
    clbSections->setFont(listFont);
    clbSections->setUniformItemSizes(true);
    clbSections->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));
    layout->addWidget(clbSections, 1);

    auto* bottom = new QHBoxLayout();
    auto* btnEnable = new QPushButton(QStringLiteral("Enable all"), this);
    btnEnable->setObjectName(QStringLiteral("btnEnableAll"));
    auto* btnDisable = new QPushButton(QStringLiteral("Disable all"), this);
    btnDisable->setObjectName(QStringLiteral("btnDisableAll"));
    bottom->addWidget(btnEnable);
    bottom->addWidget(btnDisable);
    layout->addLayout(bottom);

    chkUppercase->setChecked(IniReadBool(kOptions, QStringLiteral("section_uppercase"), true));
    chkPdfMerge->setChecked(IniReadBool(kOptions, QStringLiteral("section_pdfmerge"), false));
    LoadFormPlacement(*this, QStringLiteral("form_sec"), 200, 300, false);

    connect(btnValidate, &QPushButton::clicked, this, [this] { m_main.Action(QStringLiteral("actValidate"))->trigger(); });
    connect(btnBuild, &QPushButton::clicked, this, [this] { m_main.Action(QStringLiteral("actBuild"))->trigger(); });
    connect(btnCycle, &QPushButton::clicked, this, [this] { CycleBuildSections(); });
    connect(btnEnable, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(btnDisable, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    // itemChanged also comes when code sets a check mark. m_filling marks those changes, so that
    // only the user's own ticks go on to edit the script.
    connect(clbSections, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_filling)
            SectionToggled(clbSections->row(item), item->checkState() == Qt::Checked);
    });
    connect(clbSections, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SectionClicked(clbSections->row(item)); });
    connect(clbSections, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { SectionDoubleClicked(clbSections->row(item)); });
}

TfrmSections::~TfrmSections()
{
    IniWriteBool(kOptions, QStringLiteral("section_uppercase"), chkUppercase->isChecked());
    IniWriteBool(kOptions, QStringLiteral("section_pdfmerge"), chkPdfMerge->isChecked());
    SaveFormPlacement(*this, QStringLiteral("form_sec"));
}

void TfrmSections::Show()
{
    TSectionsView::Show();
    show();
}

void TfrmSections::Hide()
{
    TSectionsView::Hide();
    hide();
}

void TfrmSections::Clear()
{
    // Entries and rows are emptied together, because a position is used as an index into both.
    TSectionsView::Clear();
    m_filling = true;
    clbSections->clear();
    m_filling = false;
}

int TfrmSections::AddSection(const QString& name, bool notInCycle, int loops, bool exclusive)
{
    const int position = TSectionsView::AddSection(name, notInCycle, loops, exclusive);
    // Making the item checkable and setting its state both emit itemChanged; without the flag,
    // filling the list would switch sections off in the script.
    m_filling = true;
    auto* item = new QListWidgetItem(name, clbSections);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_filling = false;
    return position;
}

void TfrmSections::SetChecked(int index, bool on)
{
    TSectionsView::SetChecked(index, on);
    SetItemChecked(index, on);
}

void TfrmSections::SetItemChecked(int position, bool on)
{
    // A position outside the list, such as -1 for a section not found, gives no item and is
    // ignored.
    QListWidgetItem* item = clbSections->item(position);
    if (!item)
        return;
    m_filling = true;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

QString TfrmSections::SectionWord() const
{
    // The leading :: reaches the free function, which the member of the same name hides.
    return ::SectionWord(chkUppercase->isChecked());
}

QString TfrmSections::SwitchWord(bool on) const
{
    return ::SwitchWord(on, chkUppercase->isChecked());
}

bool TfrmSections::IsCycleExcluded(int position) const
{
    // An unknown position counts as not excluded; the sign is tested before the cast to size_t,
    // which would turn -1 into a huge index.
    return position >= 0 && position < int(Entries().size()) && Entries()[size_t(position)].NotInCycle;
}

bool TfrmSections::IsExclusive(int position) const
{
    return position >= 0 && position < int(Entries().size()) && Entries()[size_t(position)].Exclusive;
}

void TfrmSections::SwitchSectionLine(int position, bool on)
{
    if (position < 0 || position >= int(Entries().size()))
        return;
    // The section is found in the script by its name, not its position. The deck is marked
    // modified only when the helper reports a result above zero, so switching to the state the
    // script already has need not make it unsaved.
    TSectionsEditorLines lines(m_main.Editor());
    TDeck& deck = m_main.Session().Deck();
    if (SwitchSectionLines(lines, Entries()[size_t(position)].Name, on, chkUppercase->isChecked(), deck.Script()) > 0)
        deck.SetModified(true);
}

void TfrmSections::SectionToggled(int position, bool checked)
{
    if (position < 0 || position >= int(Entries().size()))
        return;
    TSectionsView::SetChecked(position, checked);
    SetItemChecked(position, checked);
    SwitchSectionLine(position, checked);
    // Only switching on an exclusive section affects others; switching it off brings none of them
    // back.
    if (!checked || !IsExclusive(position))
        return;
    for (int i = 0; i < int(Entries().size()); ++i) {
        // Sections kept out of the cycle are left alone. With A exclusive, B ordinary and C not in
        // the cycle, ticking A switches B off and leaves C as it is.
        if (i == position || IsCycleExcluded(i))
            continue;
        SetChecked(i, false);
        SwitchSectionLine(i, false);
    }
}

void TfrmSections::SetAllChecked(bool on)
{
    // This goes past SectionToggled, so the exclusive rule does not apply: "Enable all" ticks
    // exclusive sections together with the rest. SetChecked silences itemChanged, which is why the
    // script line is switched separately.
    for (int i = 0; i < int(Entries().size()); ++i) {
        SetChecked(i, on);
        SwitchSectionLine(i, on);
    }
}

void TfrmSections::SectionClicked(int position)
{
    if (position < 0 || position >= int(Entries().size()))
        return;
    QsciScintilla& editor = m_main.Editor();
    editor.setFocus();
    const TSectionsEditorLines lines(editor);
    // The last line found for the section is the target; a negative result leaves the cursor where
    // it is, though the editor has the focus by then.
    const int line = LastSectionLine(lines, Entries()[size_t(position)].Name, m_main.Session().Deck().Script());
    if (line >= 0)
        editor.setCursorPosition(line, 0);
}

void TfrmSections::SectionDoubleClicked(int position)
{
    // SectionClicked leaves the cursor on the section's line, and the search for its end starts
    // from the cursor position read back below.
    SectionClicked(position);
    QsciScintilla& editor = m_main.Editor();
    int line = 0;
    int column = 0;
    editor.getCursorPosition(&line, &column);
    const TSectionsEditorLines lines(editor);
    const int end = SectionEndLine(lines, line, m_main.Session().Deck().Script());
    if (end >= 0)
        editor.setCursorPosition(end, 0);
}

void TfrmSections::CycleBuildSections()
{
    // The cycle triggers validations, and a validation can lead back here through
    // CycleAfterValidate. This flag stops a second cycle inside the first, so it is set before any
    // action runs.
    if (m_cycleRunning)
        return;
    THost& host = CurrentHost();
    TWrittenPdfsView& written = host.Window<TWrittenPdfsView>();
    // Emptied first, so that PDFs noted before the cycle do not end up in the merged file.
    written.Clear();
    TScriptSession& session = m_main.Session();
    m_cycleRunning = true;
    session.Deck().Window.SectionLoopRunning = true;
    // The validations of the cycle empty and refill the list; the cycle
    // works on the sections as they were when it started.
    const std::vector<TSectionEntry> sections = Entries();
    TSectionCycleActions actions;
    // index counts in the copy taken at the start, position in the list as it is now; after a
    // refill the section at index 2 may stand at position 4. The copy is captured by reference, so
    // these actions must not be kept beyond this function.
    actions.SetSection = [this, &sections](int index, bool on) {
        // Found again by name: a validation may have refilled the list.
        const int position = FindSection(sections[size_t(index)].Name);
        SetChecked(position, on);
        SwitchSectionLine(position, on);
    };
    actions.SetPass = [&host](int pass) { host.Window<TSessionInfoView>().SetSectionRepetition(pass); };
    actions.ValidateAndBuild = [this] { m_main.Action(QStringLiteral("actValBuild"))->trigger(); };
    // Both flags are cleared together, on the normal path and after an exception. Left set,
    // m_cycleRunning would refuse later cycles until the window is created anew.
    auto finish = [this, &session] {
        m_cycleRunning = false;
        session.Deck().Window.SectionLoopRunning = false;
    };
    try {
        RunSectionCycle(sections, actions);
    } catch (...) {
        finish();
        throw;
    }
    finish();

    const QStringList files = written.Files();
    // Merging is optional, and a cycle that wrote no PDF has nothing to merge. The box is read
    // after the cycle, so a change made while it ran still counts.
    if (!chkPdfMerge->isChecked() || files.isEmpty())
        return;
    const QString target = CycleMergeTarget(session.Deck().Script().FileName, files);
    QString error;
    if (!MergeCyclePdfs(files, target, error))
        ShowMessage(error);
}

void TfrmSections::ShowMessage(const QString& text)
{
    // The main window's message hook takes precedence when set; otherwise the host shows the text.
    if (m_main.Dialogs().Message)
        m_main.Dialogs().Message(text);
    else
        CurrentHost().ShowMessage(text);
}

void InstallSectionsAndInput(TfrmMain& main, THost& host)
{
    // Installed under the base type, so code that asks the host for TSectionsView gets this
    // window. Ownership passes to the host.
    host.InstallWindow<TSectionsView>(std::make_unique<TfrmSections>(main));
    InstallInputDialog(main, host);
}

void CycleAfterValidate(TfrmMain& main)
{
    // When the host holds another kind of sections view the cast gives null and no cycle starts.
    auto* sections = dynamic_cast<TfrmSections*>(&CurrentHost().Window<TSectionsView>());
    const TDeck* deck = main.CurrentDeck();
    // A cycle starts only from a visible sections window, after a successful validation, for a
    // script that asks for it. The last two tests keep the cycle's own validations from starting
    // another one.
    if (sections && deck && sections->Visible() && deck->Window.Validated && deck->Script().SectionAutoCycle
        && !deck->Window.SectionLoopRunning && !sections->CycleRunning())
        sections->CycleBuildSections();
}
