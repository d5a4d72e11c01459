/*
 * Shows a linked file's rows in an editable grid, with a memo for the current cell, and passes
 * validation, range and build requests to the main window through the host's functions. A derived
 * window hands its model to AttachModel, brackets loading with BeginLoad and EndLoad, and writes
 * the file in actSaveExecute. Edits reach the model directly or through the sorting proxy; the
 * model's signals then set the modified flag, refresh the memo and, with auto build on, ask for a
 * build. View rows and model rows differ while the grid is sorted, so a row kept across a change
 * of sorting must be held as a model row.
 */
#include "app/linkedit/TLinkEditorWindow.h"

#include "app/FormPlacementIO.h"
#include "platform/IniAccess.h"
#include "platform/OutsideProgram.h"
#include "platform/TIniFile.h"
#include "platform/TempFiles.h"
#include "toolkit/TextFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both kinds of link editor use this one settings section, so the window destroyed last leaves its
// placement, memo height and auto build state for the next one opened.
const QString kLinkEditSection = QStringLiteral("formedit");
constexpr int kLinkEditColumnWidth = 128;

// Cells edited with the column's pick list ("Update lists"), still free to
// take any text.
class TPickListDelegate : public QStyledItemDelegate {
public:
    // The window is the delegate's parent and so deletes it; a view does not take ownership of the
    // delegate it is given.
    explicit TPickListDelegate(TLinkEditorWindow& window) : QStyledItemDelegate(&window), m_window(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The lists are keyed by model column. The proxy reorders rows but not columns, so the
        // view's column number can be used as it is.
        const QStringList list = m_window.PickList(index.column());
        // A column has no list when the model held no rows at the last UpdateLists; the cell then
        // gets the plain editor, and the two methods below tell the cases apart by the editor's
        // type.
        if (list.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(list);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Selected, as a plain cell's text is: a key typed on the cell
            // replaces it.
            box->setEditText(index.data(Qt::EditRole).toString());
            if (box->lineEdit())
                box->lineEdit()->selectAll();
        } else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The combo box's text is taken rather than its selected item, so a value that is not in
        // the list is stored as typed.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TLinkEditorWindow& m_window;
};

// The text an outside editor gets: an RTF document.
QString AsRtfDocument(const QString& text)
{
    // Trimming serves the test alone: text that is already RTF goes out unchanged, with its outer
    // spaces. Other text is wrapped, so Price becomes {\rtf1{Price}}.
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("{\\rtf"), Qt::CaseInsensitive) && t.endsWith(QLatin1Char('}')))
        return text;
    return QStringLiteral("{\\rtf1{") + text + QStringLiteral("}}");
}

} // namespace

TLinkEditorWindow::TLinkEditorWindow(TLinkEditorHost host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_host(std::move(host))
{
    setWindowTitle(QStringLiteral("Edit link file"));
    resize(800, 600);

    auto* layout = new QHBoxLayout(this);
    // Makes one column of buttons. The caption doubles as the object name, by which Button finds
    // them later; a null slot leaves the button to be connected by hand, as the three build
    // buttons are, because their work lies in the host and not in a method here.
    auto column = [&](const QList<QPair<QString, void (TLinkEditorWindow::*)()>>& buttons) {
        auto* box = new QVBoxLayout;
        for (const auto& [caption, slot] : buttons) {
            auto* button = new QPushButton(caption, this);
            button->setObjectName(caption);
            if (slot)
                connect(button, &QPushButton::clicked, this, slot);
            box->addWidget(button);
        }
        return box;
    };
    auto* left = column({
        {QStringLiteral("Validate"), nullptr},
        {QStringLiteral("Build"), nullptr},
        {QStringLiteral("Validate+Build"), nullptr},
        {QStringLiteral("Enable row"), &TLinkEditorWindow::EnableRow},
        {QStringLiteral("Disable row"), &TLinkEditorWindow::DisableRow},
        {QStringLiteral("Enable all rows"), &TLinkEditorWindow::EnableAllRows},
        {QStringLiteral("Disable all rows"), &TLinkEditorWindow::DisableAllRows},
        {QStringLiteral("Enable only curr."), &TLinkEditorWindow::EnableOnlyCurrent},
        {QStringLiteral("Set range curr."), &TLinkEditorWindow::SetRangeCurrent},
    });
    left->addStretch();
    // The column buttons are connected to virtual methods, and a call through a member pointer
    // still dispatches virtually, so a derived editor's override runs.
    auto* right = column({
        {QStringLiteral("Insert record"), &TLinkEditorWindow::InsertRecord},
        {QStringLiteral("Delete record"), &TLinkEditorWindow::DeleteRecord},
        {QStringLiteral("Add column"), &TLinkEditorWindow::AddColumn},
        {QStringLiteral("Delete column"), &TLinkEditorWindow::DeleteColumn},
        {QStringLiteral("Rename column"), &TLinkEditorWindow::RenameColumn},
        {QStringLiteral("Update lists"), &TLinkEditorWindow::UpdateLists},
        {QStringLiteral("Hide editor"), &TLinkEditorWindow::ToggleEditor},
        {QStringLiteral("RTF Editor"), &TLinkEditorWindow::RtfEditor},
    });
    m_autoBuild = new QCheckBox(QStringLiteral("Auto build"), this);
    right->addWidget(m_autoBuild);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    right->addWidget(close);
    right->addStretch();
    // The build buttons run the main window's actions.
    connect(Button(QStringLiteral("Validate")), &QPushButton::clicked, this, [this] {
        if (m_host.Validate)
            m_host.Validate();
    });
    connect(Button(QStringLiteral("Build")), &QPushButton::clicked, this, [this] {
        if (m_host.Build)
            m_host.Build();
    });
    connect(Button(QStringLiteral("Validate+Build")), &QPushButton::clicked, this, [this] {
        if (m_host.ValidateAndBuild)
            m_host.ValidateAndBuild();
    });
    m_setRange = Button(QStringLiteral("Set range curr."));
    m_hideEditor = Button(QStringLiteral("Hide editor"));

    auto* centre = new QVBoxLayout;
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_grid = new QTableView(m_splitter);
    // Sorting happens in this proxy and leaves the model's own row order alone. Current index,
    // memo and navigator all work in the proxy's rows.
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_grid->setModel(m_proxy);
    m_grid->setItemDelegate(new TPickListDelegate(*this));
    // Double click is left out of the edit triggers because it builds the current card.
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->horizontalHeader()->setDefaultSectionSize(kLinkEditColumnWidth);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->installEventFilter(this);
    m_memo = new QPlainTextEdit(m_splitter);
    m_memo->installEventFilter(this);
    centre->addWidget(m_splitter, 1);
    auto* navigator = new QHBoxLayout;
    // Adds a navigator button. Its object name may equal a push button's caption without harm,
    // since Button looks for QPushButton and these are QToolButton.
    auto navigate = [&](const QString& caption, const QString& tip, auto slot) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolTip(tip);
        b->setObjectName(tip);
        connect(b, &QToolButton::clicked, this, slot);
        navigator->addWidget(b);
    };
    navigate(QStringLiteral("|<"), QStringLiteral("First"), [this] { SetCurrentRow(0, m_grid->currentIndex().column()); });
    // Without a current row CurrentRow is -1: Prior then goes to max(0, -2) = 0 and Next to row 0.
    // In an empty grid the row asked for is outside the range, and SetCurrentRow ignores it.
    navigate(QStringLiteral("<"), QStringLiteral("Prior"),
             [this] { SetCurrentRow(std::max(0, CurrentRow() - 1), m_grid->currentIndex().column()); });
    navigate(QStringLiteral(">"), QStringLiteral("Next"), [this] {
        SetCurrentRow(std::min(m_proxy->rowCount() - 1, CurrentRow() + 1), m_grid->currentIndex().column());
    });
    navigate(QStringLiteral(">|"), QStringLiteral("Last"),
             [this] { SetCurrentRow(m_proxy->rowCount() - 1, m_grid->currentIndex().column()); });
    navigate(QStringLiteral("+"), QStringLiteral("Insert"), [this] { InsertRecord(); });
    navigate(QStringLiteral("-"), QStringLiteral("Delete"), [this] { DeleteRecord(); });
    navigate(QStringLiteral("^"), QStringLiteral("Edit"), [this] { m_grid->edit(m_grid->currentIndex()); });
    // Moving the focus to the grid takes it from an open cell editor, which commits its text.
    navigate(QStringLiteral("\u2713"), QStringLiteral("Post"), [this] { m_grid->setFocus(); });
    navigate(QStringLiteral("x"), QStringLiteral("Cancel"), [this] {
        m_grid->closePersistentEditor(m_grid->currentIndex());
        m_grid->reset();
    });
    navigator->addStretch();
    centre->addLayout(navigator);

    layout->addLayout(left);
    layout->addLayout(centre, 1);
    layout->addLayout(right);

    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TLinkEditorWindow::SortByColumn);
    connect(m_grid, &QTableView::doubleClicked, this, &TLinkEditorWindow::BuildCurrentCard);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TLinkEditorWindow::MemoChanged);

    // Settings of the window, read as it opens.
    LoadFormPlacement(*this, kLinkEditSection, 800, 600, false);
    const TIniFile ini = OpenSettings();
    m_memoVisible = ini.ReadBool(kLinkEditSection, QStringLiteral("edit_cell"), true);
    const int memoHeight = ini.ReadInteger(kLinkEditSection, QStringLiteral("dbm_height"), 90);
    m_autoBuild->setChecked(ini.ReadBool(kLinkEditSection, QStringLiteral("edit_auto"), false));
    // Needs the window's height, so it follows the placement. A window 600 high with a memo of 90
    // gives the grid 510; the grid asks for at least 100 however tall the stored memo is.
    m_splitter->setSizes({std::max(100, height() - memoHeight), memoHeight});
    m_memo->setVisible(m_memoVisible);
    m_hideEditor->setText(m_memoVisible ? QStringLiteral("Hide editor") : QStringLiteral("Show editor"));
}

// Closing only hides the window, so the settings are written here, when it is destroyed. A memo
// height of zero is stored as 90, so that the memo does not come back without any height.
TLinkEditorWindow::~TLinkEditorWindow()
{
    SaveFormPlacement(*this, kLinkEditSection);
    TIniFile ini = OpenSettings();
    ini.WriteBool(kLinkEditSection, QStringLiteral("edit_cell"), m_memoVisible);
    ini.WriteInteger(kLinkEditSection, QStringLiteral("dbm_height"), m_memo->height() > 0 ? m_memo->height() : 90);
    ini.WriteBool(kLinkEditSection, QStringLiteral("edit_auto"), m_autoBuild->isChecked());
    ini.UpdateFile();
}

// Looks up the object name, not the text shown. The captions of the range and hide buttons change
// while the window is in use, but they are still found under their first captions. Null when there
// is no such button.
QPushButton* TLinkEditorWindow::Button(const QString& caption) const
{
    return findChild<QPushButton*>(caption);
}

// Call this after the proxy has been set on the grid, as the constructor does, because the
// selection model connected below belongs to that pairing. A model reset is not among the signals
// watched, so replacing the whole content does not by itself mark the window as modified.
void TLinkEditorWindow::AttachModel(QAbstractItemModel* model)
{
    m_proxy->setSourceModel(model);
    auto changed = [this] {
        if (!m_loading)
            SetModified(true);
    };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    // An edit asks for a build only when it starts at the current cell. The signal carries model
    // indexes, so the grid's current index is mapped to the model before the two are compared.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (!m_loading && m_autoBuild->isChecked() && from == m_proxy->mapToSource(m_grid->currentIndex()))
            RequestBuild();
    });
    // The memo shows the current cell as it now stands, also after the
    // cell was typed over in the grid.
    connect(m_proxy, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // This signal comes from the proxy, so its range can be compared directly with the
                // grid's current index. A change may cover a block of cells; the memo is refreshed
                // when the current cell lies inside it.
                const QModelIndex current = m_grid->currentIndex();
                if (current.isValid() && current.row() >= from.row() && current.row() <= to.row()
                    && current.column() >= from.column() && current.column() <= to.column())
                    RefreshMemo();
            });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        CellChanged();
        if (current.isValid())
            m_setRange->setText(QStringLiteral("Set range ") + QString::number(current.row() + 1));
    });
}

// Ends what BeginLoad started. The flag is cleared first, so from here on changes to the model
// count as the user's. CellChanged is called outright as well, because an empty grid gives no
// change of current cell and the memo would keep its old text.
void TLinkEditorWindow::EndLoad()
{
    m_loading = false;
    UpdateLists();
    m_grid->horizontalHeader()->setDefaultSectionSize(kLinkEditColumnWidth);
    if (m_proxy->rowCount() > 0)
        SetCurrentRow(0);
    CellChanged();
}

// Clearing the flag, as after a save, leaves the deck's own mark alone; only setting it is passed
// on to the host.
void TLinkEditorWindow::SetModified(bool modified)
{
    m_modified = modified;
    if (modified && m_host.MarkDeckModified)
        m_host.MarkDeckModified();
}

int TLinkEditorWindow::CurrentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

// Rows outside the view are ignored, so callers may pass -1 or the result of a failed mapping. A
// column of -1, which an invalid current index gives, becomes 0.
void TLinkEditorWindow::SetCurrentRow(int row, int column)
{
    if (row < 0 || row >= m_proxy->rowCount())
        return;
    m_grid->setCurrentIndex(m_proxy->index(row, std::max(0, column)));
}

// Gives -1 for a view row that does not exist, since the invalid index maps to an invalid one.
int TLinkEditorWindow::SourceRow(int viewRow) const
{
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

QString TLinkEditorWindow::FirstCell(int viewRow) const
{
    return m_proxy->index(viewRow, 0).data(Qt::EditRole).toString();
}

void TLinkEditorWindow::SetFirstCell(int viewRow, const QString& text)
{
    m_proxy->setData(m_proxy->index(viewRow, 0), text);
}

// Column -1 returns the proxy to the model's order. Forgetting the sort column makes the next
// click on any title start with ascending again.
void TLinkEditorWindow::Unsort()
{
    m_sortColumn = -1;
    m_proxy->sort(-1);
    m_proxy->invalidate();
}

// Switches all rows, or with only >= 0 leaves just that model row on, whatever enabled says.
// Switching off puts one semicolon before the first cell and switching on takes one away: A17
// becomes ;A17 and back. Rows already in the wanted state are not touched.
void TLinkEditorWindow::SetRowsEnabled(bool enabled, int only)
{
    const int current = CurrentRow();
    // Held as a model row because the view row means another record once the sorting is gone.
    const int sourceCurrent = current >= 0 ? SourceRow(current) : -1;
    // Must come before the loop: in a grid sorted by the first column, writing a semicolon would
    // move the row while the loop is counting through the rows.
    Unsort();
    const bool autoBuild = m_autoBuild->isChecked();
    // Auto build is off during the loop, so that changing the current row's first cell does not
    // ask for a build; the user's choice is put back before the file is saved.
    m_autoBuild->setChecked(false);
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const bool on = only < 0 ? enabled : SourceRow(row) == only;
        const QString first = FirstCell(row);
        if (on && first.startsWith(QLatin1Char(';')))
            SetFirstCell(row, first.mid(1));
        else if (!on && !first.startsWith(QLatin1Char(';')))
            SetFirstCell(row, QLatin1Char(';') + first);
    }
    m_autoBuild->setChecked(autoBuild);
    actSaveExecute();
    if (sourceCurrent >= 0)
        SetCurrentRow(m_proxy->mapFromSource(m_proxy->sourceModel()->index(sourceCurrent, 0)).row());
}

void TLinkEditorWindow::SetCurrentRowEnabled(bool enabled)
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // The same record is followed through the unsorting by its model row. If the sorted view shows
    // model row 7 at the top, view row 0 becomes view row 7, and it is that row which is switched
    // and made current again.
    const int source = SourceRow(row);
    Unsort();
    const int view = m_proxy->mapFromSource(m_proxy->sourceModel()->index(source, 0)).row();
    const QString first = FirstCell(view);
    if (enabled && first.startsWith(QLatin1Char(';')))
        SetFirstCell(view, first.mid(1));
    else if (!enabled && !first.startsWith(QLatin1Char(';')))
        SetFirstCell(view, QLatin1Char(';') + first);
    actSaveExecute();
    SetCurrentRow(view);
}

void TLinkEditorWindow::EnableRow() { SetCurrentRowEnabled(true); }
void TLinkEditorWindow::DisableRow() { SetCurrentRowEnabled(false); }
void TLinkEditorWindow::EnableAllRows() { SetRowsEnabled(true); }
void TLinkEditorWindow::DisableAllRows() { SetRowsEnabled(false); }

// Passes the model row, since SetRowsEnabled drops the sorting before it compares rows.
void TLinkEditorWindow::EnableOnlyCurrent()
{
    const int row = CurrentRow();
    if (row >= 0)
        SetRowsEnabled(false, SourceRow(row));
}

// Cards count from 1 in the order shown, so view row 4 asks for card 5.
void TLinkEditorWindow::SetRangeCurrent()
{
    const int row = CurrentRow();
    if (row >= 0 && m_host.SetRange)
        m_host.SetRange(row + 1);
}

// The new row goes in above the current one, or at the end when there is none. It is inserted in
// the model and mapped back to the view, because a sorted view may show it elsewhere.
void TLinkEditorWindow::InsertRecord()
{
    const int row = CurrentRow();
    const int at = row >= 0 ? SourceRow(row) : m_proxy->sourceModel()->rowCount();
    if (!m_proxy->sourceModel()->insertRows(at, 1)) {
        m_host.Tell(RowRefusal());
        return;
    }
    SetCurrentRow(m_proxy->mapFromSource(m_proxy->sourceModel()->index(at, 0)).row());
    m_grid->setFocus();
}

// Without an answer from the host the question counts as No and the row stays.
void TLinkEditorWindow::DeleteRecord()
{
    const int row = CurrentRow();
    if (row < 0 || !m_host.Ask(QStringLiteral("Delete record?")))
        return;
    if (!m_proxy->sourceModel()->removeRows(SourceRow(row), 1))
        m_host.Tell(RowRefusal());
}

// By default the column buttons do nothing; an editor that can change its columns overrides these.
void TLinkEditorWindow::AddColumn() {}
void TLinkEditorWindow::DeleteColumn() {}
void TLinkEditorWindow::RenameColumn() {}

// Collects each column's distinct values, sorted: L, S, L gives L, S. The lists are a snapshot,
// taken after loading and when the button is pressed, so a value typed since then is not offered
// until the next update. Clearing first drops the lists of columns that no longer exist.
void TLinkEditorWindow::UpdateLists()
{
    m_pickLists.clear();
    const QAbstractItemModel* model = m_proxy->sourceModel();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        QStringList values;
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->index(r, c).data(Qt::EditRole).toString();
        values.removeDuplicates();
        values.sort();
        m_pickLists[c] = values;
    }
}

void TLinkEditorWindow::ToggleEditor()
{
    m_memoVisible = !m_memoVisible;
    m_memo->setVisible(m_memoVisible);
    m_hideEditor->setText(m_memoVisible ? QStringLiteral("Hide editor") : QStringLiteral("Show editor"));
}

// Without a current cell the text is empty and the memo is cleared.
void TLinkEditorWindow::RefreshMemo()
{
    const QString text = m_grid->currentIndex().data(Qt::EditRole).toString();
    // Text typed into the memo itself is already there (and keeps its caret).
    if (m_memo->toPlainText() == text)
        return;
    // setPlainText emits textChanged, which runs MemoChanged; the flag keeps that from writing the
    // text back into the model as if the user had typed it.
    m_memoFilling = true;
    m_memo->setPlainText(text);
    m_memoFilling = false;
}

void TLinkEditorWindow::CellChanged()
{
    RefreshMemo();
    const int column = m_grid->currentIndex().column();
    // Leaving a column with auto build on builds the card.
    if (m_lastColumn >= 0 && column != m_lastColumn && m_autoBuild->isChecked() && m_modified)
        RequestBuild();
    m_lastColumn = column;
}

// Each change typed goes straight into the current cell. The model's signal leads back to
// RefreshMemo, which finds the same text and stops there, so the two do not call each other
// without end.
void TLinkEditorWindow::MemoChanged()
{
    if (m_memoFilling || !m_grid->currentIndex().isValid())
        return;
    m_proxy->setData(m_grid->currentIndex(), m_memo->toPlainText());
}

void TLinkEditorWindow::RequestBuild()
{
    // A cell's edit is committed from inside its editor's key or focus
    // event, which closes and deletes the editor: building there (which
    // moves the focus and runs the validation's events) would work on an
    // editor that is gone. The build waits until that event is over, and
    // Enter with the cell's change asks for one build, not two.
    if (m_buildQueued)
        return;
    m_buildQueued = true;
    // The window is the timer's context object, so a build still waiting is dropped if the window
    // is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the build, so that a request raised while it runs queues a further one
        // instead of being lost.
        m_buildQueued = false;
        BuildCurrentCard();
    });
}

void TLinkEditorWindow::BuildCurrentCard()
{
    // Taken before validation, so the range is the card that was current when the build began.
    // With no current row the range is left as it stands, and validation and build still run.
    const int row = CurrentRow();
    // A pending grid edit is posted first.
    m_grid->setFocus();
    if (m_host.Validate)
        m_host.Validate();
    if (row >= 0 && m_host.SetRange)
        m_host.SetRange(row + 1);
    if (m_host.Build)
        m_host.Build();
}

// A new column starts ascending and the same one again turns the order: clicks on 2, 2, 2, 3 give
// ascending, descending, ascending, ascending. A new order counts as a change, although no cell
// differs.
void TLinkEditorWindow::SortByColumn(int column)
{
    if (!CanSort())
        return;
    m_sortDescending = column == m_sortColumn && !m_sortDescending;
    m_sortColumn = column;
    m_proxy->sort(column, m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    SetModified(true);
}

void TLinkEditorWindow::RtfEditor()
{
    const QModelIndex current = m_grid->currentIndex();
    const QString program = m_host.EditorRtf ? m_host.EditorRtf() : QString();
    if (program.isEmpty() || !current.isValid()) {
        // No outside editor: the cell is edited as plain text in the memo.
        if (!m_memoVisible)
            ToggleEditor();
        m_memo->setFocus();
        return;
    }
    if (!QFileInfo(program).isFile()) {
        m_host.Tell(QStringLiteral("Editor RTF not found <") + program + QLatin1Char('>'));
        return;
    }
    // The process number in the name keeps two running copies of the program from sharing the
    // file.
    const QString file = TempPath(QString::number(QCoreApplication::applicationPid()) + QStringLiteral("temp.rtf"));
    QString error;
    if (!WriteTextFile(file, AsRtfDocument(current.data(Qt::EditRole).toString()), &error)) {
        m_host.Tell(error);
        return;
    }
    TProgramRun run;
    run.Program = program;
    run.Arguments = {file};
    const TProgramResult result = RunProgram(run);
    QString text;
    // After a failed run the cell keeps its text; the temporary file is removed in either case.
    if (!result.Succeeded()) {
        m_host.Tell(result.Message.isEmpty() ? QStringLiteral("Editor RTF failed <") + program + QLatin1Char('>')
                                             : result.Message);
    } else if (ReadTextFile(file, text)) {
        // Line breaks in RTF source carry no meaning, so dropping them keeps the cell on one line
        // without changing the formatted text.
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        m_proxy->setData(current, text);
        CellChanged();
    }
    QFile::remove(file);
}

// A read stamp without a valid time means there is nothing to compare with, and writing is allowed
// without a question. Otherwise the file's present stamp must equal the one taken at reading, or
// the user must agree; with no askYesNo the answer is No.
bool MayOverwriteLinkFile(const QString& fileName, const TLinkFileStamp& read,
                          const std::function<bool(const QString&)>& askYesNo,
                          const std::function<void(const QString&)>& log)
{
    if (!read.Modified.isValid() || TLinkFileStamp::Of(fileName) == read)
        return true;
    if (askYesNo && askYesNo(QStringLiteral("The file <") + fileName +
                             QStringLiteral("> was changed by another program since it was opened. Overwrite it?")))
        return true;
    if (log)
        log(QStringLiteral("Not saved: <") + fileName + QStringLiteral("> was changed by another program"));
    return false;
}

// Compares with the stamp from the last NoteFileState. A derived editor has to call that after its
// own writes too, or they would look like another program's.
bool TLinkEditorWindow::MayOverwrite()
{
    return MayOverwriteLinkFile(m_fileName, m_stamp, m_host.AskYesNo, m_host.Log);
}

// The close is refused and the window hidden instead, so it keeps its data and current cell for
// the next time it is shown.
void TLinkEditorWindow::closeEvent(QCloseEvent* event)
{
    if (m_modified)
        actSaveExecute();
    hide();
    event->ignore();
}

bool TLinkEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_grid) {
        // Enter may also commit a changed cell, which asks for a build by itself; RequestBuild
        // joins the two requests. The key is not consumed here and still reaches the grid.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_autoBuild->isChecked())
            RequestBuild();
        if (m_grid->currentIndex().isValid())
            m_setRange->setText(QStringLiteral("Set range ") + QString::number(m_grid->currentIndex().row() + 1));
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_memo)
        RtfEditor();
    return QWidget::eventFilter(watched, event);
}
