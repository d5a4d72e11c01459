/*
 * Edits a list of script paths in a window and runs that list, each script in a new tab of the
 * main window. The list widget itself holds the lines, m_listFile names the file behind them and
 * m_modified tells whether they still have to be saved. NewList, OpenList, CreateFromTabs, RunList
 * and closing pass through SaveQuestion first, while RunListFileShown replaces the lines without
 * asking. Both run entries end in RunPaths, which hides the window while the scripts run.
 * Questions and messages go through the replaceable functions in m_dialogs.
 */
#include "app/output/TfrmScriptList.h"

#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "app/output/OutputDialogs.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "run/ScriptListView.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/TextFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kListSection = QStringLiteral("main");
const QString kScriptListFilter = QStringLiteral("Script lists (*.txt);;All files (*)");
const QString kListScriptFilter = QStringLiteral("Scripts (*.qlr *.txt);;All files (*)");

} // namespace

TfrmScriptList::TfrmScriptList(TfrmMain& main)
    : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmScriptList"));
    setWindowTitle(QString());
    m_dialogs.OpenList = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QFileInfo(m_listFile).path(), kScriptListFilter);
    };
    m_dialogs.SaveList = [this] {
        QString file = QFileDialog::getSaveFileName(this, QString(), QFileInfo(m_listFile).path(), kScriptListFilter);
        // A name typed without a suffix gets one: "deck" becomes "deck.txt", while "deck.v2"
        // already has the suffix "v2" and stays. The empty name of a cancelled dialog must stay
        // empty, because SaveList reads it as a refusal.
        if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".txt");
        return file;
    };
    m_dialogs.AddScripts = [this] { return QFileDialog::getOpenFileNames(this, QString(), QString(), kListScriptFilter); };
    m_dialogs.AskSave = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Quillor"), question,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };
    // Anything but Yes counts as no, closing the box included.
    m_dialogs.AskYesNo = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Quillor"), question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    m_dialogs.Message = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Quillor"), text); };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbScripts.setObjectName(QStringLiteral("lbScripts"));
    lbScripts.setMinimumSize(420, 260);
    // The list is a member and also becomes a child widget through the layout. Members are
    // destroyed before the QWidget base, so it has left the child list before the base deletes its
    // children.
    top->addWidget(&lbScripts, 1);
    auto* buttons = new QVBoxLayout;
    // One row for a button, in the order they stand in the window. The lambdas drop the bool
    // results and let RunList take its default null result.
    const struct {
        const char* Name;
        const char* Caption;
        std::function<void()> Run;
    } kButtons[] = {
        {"btnNew", "New list", [this] { NewList(); }},
        {"btnOpen", "Open list", [this] { OpenList(); }},
        {"btnSave", "Save list", [this] { SaveList(); }},
        {"btnSaveAs", "Save list as", [this] { SaveListAs(); }},
        {"btnAdd", "Add script", [this] { AddScripts(); }},
        {"btnRemove", "Remove script", [this] { RemoveScript(); }},
        {"btnSort", "Sort list", [this] { SortList(); }},
        {"btnOpenScript", "Open script", [this] { OpenScript(); }},
        {"btnOpenAll", "Open all scripts", [this] { OpenAllScripts(); }},
        {"btnFromTabs", "Create list editor", [this] { CreateFromTabs(); }},
        {"btnErase", "Erase script", [this] { EraseScript(); }},
        {"btnClose", "Close", [this] { close(); }},
        {"btnRun", "Run list", [this] { RunList(); }},
    };
    for (const auto& entry : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.Caption), this);
        button->setObjectName(QString::fromUtf8(entry.Name));
        buttons->addWidget(button);
        // The connection keeps its own copy of Run, so the local table may end with the
        // constructor.
        connect(button, &QPushButton::clicked, this, entry.Run);
    }
    buttons->addStretch();
    connect(&lbScripts, &QListWidget::itemDoubleClicked, this, [this] { OpenScript(); });
    top->addLayout(buttons);
    layout->addLayout(top);
    rgOutput.setObjectName(QStringLiteral("rgOutput"));
    // The order of the captions is the numbering: the index is cast to TListOutput for a run and
    // stored in the settings, so a caption moved or inserted would change what stored values mean.
    layout->addWidget(RadioColumns(
        QStringLiteral("Output"),
        {QStringLiteral("Default printer"), QStringLiteral("PDF file"), QStringLiteral("PDF/A file"),
         QStringLiteral("BMP file"), QStringLiteral("JPEG file"), QStringLiteral("PNG file"), QStringLiteral("GIF file"),
         QStringLiteral("TIFF file"), QStringLiteral("TIFF file (CMYK)"), QStringLiteral("No output")},
        4, rgOutput));
    rgNumber.setObjectName(QStringLiteral("rgNumber"));
    layout->addWidget(RadioColumns(QStringLiteral("Filename number"),
                                           {QStringLiteral("Use card number"), QStringLiteral("Use card count")}, 2,
                                           rgNumber));

    SetOutputIndex(IniReadInt(kListSection, QStringLiteral("output_scriptlist"), 0));
    if (QAbstractButton* number = rgNumber.button(qBound(0, IniReadInt(kListSection, QStringLiteral("output_scriptcount"), 0), 1)))
        number->setChecked(true);
    // Taken from the buttons after clamping, not from the settings. A stored 14 shows as 9 and is
    // remembered as 9, so the destructor sees no change and writes nothing.
    m_readOutput = OutputIndex();
    m_readCount = int(UseCardCount());
}

// The radio buttons can still be read here, because child widgets are deleted later, by the
// QWidget base.
TfrmScriptList::~TfrmScriptList()
{
    // Every run of the program makes the window, batch runs too: the file
    // is only written when the choices changed.
    if (OutputIndex() != m_readOutput)
        IniWriteInt(kListSection, QStringLiteral("output_scriptlist"), OutputIndex());
    if (int(UseCardCount()) != m_readCount)
        IniWriteInt(kListSection, QStringLiteral("output_scriptcount"), UseCardCount() ? 1 : 0);
}

QStringList TfrmScriptList::Lines() const
{
    QStringList lines;
    for (int i = 0; i < lbScripts.count(); ++i)
        lines << lbScripts.item(i)->text();
    return lines;
}

// checkedId is -1 while no button is checked; that reads as 0, the default printer.
int TfrmScriptList::OutputIndex() const
{
    return qMax(0, rgOutput.checkedId());
}

// An index out of range goes to the nearest end: -3 checks button 0 and 14 checks button 9.
void TfrmScriptList::SetOutputIndex(int index)
{
    if (QAbstractButton* button = rgOutput.button(qBound(0, index, 9)))
        button->setChecked(true);
}

bool TfrmScriptList::UseCardCount() const
{
    return rgNumber.checkedId() == 1;
}

void TfrmScriptList::SetListFile(const QString& file)
{
    m_listFile = file;
    setWindowTitle(file);
}

// Filling the widget does not set the modified flag, so the caller states it: false for lines just
// read from a file, true for lines sorted or collected from tabs.
void TfrmScriptList::SetLines(const QStringList& lines, bool modified)
{
    lbScripts.clear();
    lbScripts.addItems(lines);
    m_modified = modified;
}

// Uses the same ScriptListPaths and the same folder rule as RunList, so opening or erasing a line
// reaches the file that a run would load. A list without a file is resolved against the current
// directory.
QString TfrmScriptList::FullPath(const QString& line) const
{
    const QString folder = m_listFile.isEmpty() ? QDir::currentPath() : QFileInfo(m_listFile).absolutePath();
    return ScriptListPaths({line}, folder).value(0);
}

// A list widget can keep a current item that is no longer selected, so both are tested. An empty
// result means that nothing is selected.
QString TfrmScriptList::SelectedScript() const
{
    const QListWidgetItem* item = lbScripts.currentItem();
    return item && item->isSelected() ? FullPath(item->text()) : QString();
}

void TfrmScriptList::Message(const QString& text)
{
    // Calling an empty std::function throws, hence the test here and before the other dialog
    // functions.
    if (m_dialogs.Message)
        m_dialogs.Message(text);
}

// True lets the caller go on: nothing to save, saved, or answered No. Cancel gives false, and so
// does a Yes whose save fails or is cancelled in the file dialog, so the lines are not lost. With
// no AskSave installed the answer is No.
bool TfrmScriptList::SaveQuestion()
{
    if (!m_modified)
        return true;
    const QMessageBox::StandardButton answer =
        m_dialogs.AskSave ? m_dialogs.AskSave(QStringLiteral("Do you want to save changes?")) : QMessageBox::No;
    if (answer == QMessageBox::Yes)
        return SaveList();
    return answer == QMessageBox::No;
}

void TfrmScriptList::NewList()
{
    if (!SaveQuestion())
        return;
    // A new list has no file yet: "Save list" asks for a name rather than
    // writing the empty list over the file the old list came from.
    SetListFile(QString());
    SetLines({}, false);
}

void TfrmScriptList::OpenList()
{
    if (!SaveQuestion())
        return;
    const QString file = m_dialogs.OpenList ? m_dialogs.OpenList() : QString();
    if (!file.isEmpty() && !LoadListFile(file))
        Message(QStringLiteral("File not found <") + file + QLatin1Char('>'));
}

// The text is read before anything is changed, so a failed read leaves the former lines, file name
// and modified flag in place.
bool TfrmScriptList::LoadListFile(const QString& file)
{
    QString text;
    if (!ReadTextFile(file, text))
        return false;
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trimming also takes off a carriage return left by the split. "a.qlr\r\n\r\nb.qlr\n" splits
    // into four pieces, of which the two blank ones are removed below.
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    SetListFile(file);
    SetLines(lines, false);
    return true;
}

// Asks for a name only when the list has none. The file name and the modified flag change after
// the write has succeeded, so a failure leaves the list still marked as unsaved.
bool TfrmScriptList::SaveList()
{
    QString file = m_listFile;
    if (file.isEmpty())
        file = m_dialogs.SaveList ? m_dialogs.SaveList() : QString();
    if (file.isEmpty())
        return false;
    const QStringList lines = Lines();
    QString error;
    // The last line gets its line end too, while an empty list gives an empty file instead of one
    // blank line.
    if (!WriteTextFile(file, lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), &error)) {
        Message(error.isEmpty() ? QStringLiteral("Unable to create <") + file + QLatin1Char('>') : error);
        return false;
    }
    SetListFile(file);
    m_modified = false;
    return true;
}

// Clearing m_listFile makes SaveList ask for a name. The field is set directly, so the title keeps
// the old name until SetListFile runs on success, and a failure only has to put the field back.
bool TfrmScriptList::SaveListAs()
{
    const QString previous = m_listFile;
    m_listFile.clear();
    if (SaveList())
        return true;
    m_listFile = previous;
    return false;
}

void TfrmScriptList::AddScripts()
{
    QStringList files = m_dialogs.AddScripts ? m_dialogs.AddScripts() : QStringList();
    if (files.isEmpty())
        return;
    // Only the newly chosen files are sorted; they follow the lines already there, and duplicates
    // are kept.
    files.sort();
    lbScripts.addItems(files);
    MarkModified();
}

void TfrmScriptList::RemoveScript()
{
    const int row = lbScripts.currentRow();
    if (row < 0 || !lbScripts.item(row)->isSelected())
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lbScripts.takeItem(row);
    MarkModified();
}

void TfrmScriptList::SortList()
{
    QStringList lines = Lines();
    std::sort(lines.begin(), lines.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    SetLines(lines, true);
}

void TfrmScriptList::OpenScript()
{
    const QString script = SelectedScript();
    // Tested before ConfirmSave, so a missing file raises no question about the current tab.
    if (script.isEmpty() || !QFileInfo(script).isFile())
        return;
    // The current tab's unsaved work is asked about before it is replaced.
    if (!m_main.ConfirmSave(true, false))
        return;
    m_main.LoadScript(script);
    close();
}

// Scripts that are missing on disk are passed over without a message, and the window closes only
// if at least one was opened. No ConfirmSave is needed, since AddTab comes before each load.
void TfrmScriptList::OpenAllScripts()
{
    bool opened = false;
    for (const QString& line : Lines()) {
        const QString script = FullPath(line);
        if (!QFileInfo(script).isFile())
            continue;
        m_main.AddTab();
        m_main.LoadScript(script);
        opened = true;
    }
    if (opened)
        close();
}

void TfrmScriptList::CreateFromTabs()
{
    if (!SaveQuestion())
        return;
    QStringList names;
    for (int i = 0; i < m_main.TabCount(); ++i) {
        const QString name = m_main.Tab(i).Session().Deck().Script().FileName;
        // A tab never saved has no file to list.
        if (!name.isEmpty())
            names << name;
    }
    SetLines(names, true);
}

// A non-empty script comes from the current item, so row is valid whenever the tests below are
// passed.
void TfrmScriptList::EraseScript()
{
    const int row = lbScripts.currentRow();
    const QString script = SelectedScript();
    if (script.isEmpty())
        return;
    if (!QFileInfo::exists(script)) {
        Message(QStringLiteral("File not found <") + script + QLatin1Char('>'));
        return;
    }
    // With no AskYesNo installed nothing is erased, whereas SaveQuestion goes on without its
    // function.
    if (!m_dialogs.AskYesNo || !m_dialogs.AskYesNo(QStringLiteral("Do you want to erase <") + script + QStringLiteral(">?")))
        return;
    delete lbScripts.takeItem(row);
    MarkModified();
    if (!QFile::remove(script))
        Message(QStringLiteral("Unable to erase <") + script + QLatin1Char('>'));
}

// False means only that the save question stopped the run. A run that ended early still returns
// true, and its outcome is in *result.
bool TfrmScriptList::RunList(TScriptListRun* result)
{
    if (!SaveQuestion())
        return false;
    const QString folder = m_listFile.isEmpty() ? QDir::currentPath() : QFileInfo(m_listFile).absolutePath();
    // The lines come from the widget, not from the file, so edits run even when the user chose not
    // to save them.
    const TScriptListRun run = RunPaths(ScriptListPaths(Lines(), folder), TListOutput(OutputIndex()), UseCardCount());
    Message(run.Message);
    if (result)
        *result = run;
    return true;
}

// If the file cannot be read, the window keeps its former lines but none of them runs: RunPaths
// gets no paths, and ListRead tells the caller why.
TScriptListRun TfrmScriptList::RunListFileShown(const QString& listFile, TListOutput output, bool numberByCount)
{
    // The output and numbering come with the run: the window's own choices,
    // kept in the settings, stay as the user left them.
    const bool read = LoadListFile(listFile);
    show();
    // The lines just shown are the list: the file is not read again.
    const QStringList paths = read ? ScriptListPaths(Lines(), QFileInfo(listFile).absolutePath()) : QStringList();
    TScriptListRun run = RunPaths(paths, output, numberByCount);
    run.ListRead = read;
    Message(run.Message);
    return run;
}

TScriptListRun TfrmScriptList::RunPaths(const QStringList& paths, TListOutput output, bool numberByCount)
{
    hide();
    // Each script gets a tab of its own, so no open work is replaced.
    const TListSessionFor newTab = [this](const QString&) -> TScriptSession& {
        m_main.pcEditChange();
        return m_main.AddTab().Session();
    };
    TScriptListRun run;
    {
        // The guard also fires when RunScriptList throws, so the window does not stay hidden. Its
        // block ends before the log entry, and so before the callers show their message over the
        // window.
        const auto showAgain = qScopeGuard([this] {
            m_main.pcEditChange();
            m_main.UpdateDeckActions();
            show();
        });
        run = RunScriptList(paths, output, newTab, numberByCount);
    }
    m_main.Log().Add(run.Message);
    return run;
}

namespace {

// The window as a /LIST run reaches it through the host.
class TScriptListWindowView : public TScriptListView {
public:
    explicit TScriptListWindowView(TfrmScriptList& window) : m_window(&window) {}
    std::optional<TScriptListRun> RunShown(const QString& listFile, TListOutput output, bool numberByCount) override
    {
        if (!m_window)
            return std::nullopt;
        return m_window->RunListFileShown(listFile, output, numberByCount);
    }

private:
    // Turns null by itself when the window is deleted along with the main window, and RunShown
    // then answers nullopt. The host holds this view separately from the window.
    QPointer<TfrmScriptList> m_window;
};

} // namespace

// Closing only hides the window. After No, the lines and the modified flag are still there the
// next time it is shown.
void TfrmScriptList::closeEvent(QCloseEvent* event)
{
    if (SaveQuestion())
        event->accept();
    else
        event->ignore();
}

void WireScriptListActions(TfrmMain& main)
{
    auto* window = new TfrmScriptList(main);
    CurrentHost().InstallWindow<TScriptListView>(std::make_unique<TScriptListWindowView>(*window));
    auto* action = new QAction(QStringLiteral("Script &list"), &main);
    action->setObjectName(QStringLiteral("actScriptList"));
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_L));
    // The action is put in no menu here; adding it to the main window is what makes its shortcut
    // work.
    main.addAction(action);
    // With the window as context object the connection ends when the window is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(action, &QAction::triggered, window, [&main, window] {
        if (!main.ConfirmSave(true, true))
            return;
        window->show();
        // show does nothing for a window that is already open behind others, so it is also raised
        // and activated.
        window->raise();
        window->activateWindow();
    });
}
