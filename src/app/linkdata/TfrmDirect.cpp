/*
 * Shows the linked file's row behind the current card as labelled edits and writes changes back
 * through TDirectData. BuildEdits loads the file and creates the edits, RefreshEdits fills them
 * from the row of m_card, and EditChange carries typing into the data in memory. From there a
 * change is either saved after a typing pause and built, or held in m_pending until SavePending
 * runs. SaveNow is the one place that writes the file. The file, sheet and LINKMULTI field must be
 * set before BuildEdits, which reads all three.
 */
#include "app/linkdata/TfrmDirect.h"

#include "app/FormPlacementIO.h"
#include "app/linkedit/TLinkEditorWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Both the fixed height of the button panel and the basis for centring the buttons in
// LayoutButtons.
const int kDirectTopPanelHeight = 41;
// The constructor loads the placement under this key and the destructor saves it, so both must use
// the same one.
const QString kDirectPlacement = QStringLiteral("form_dir");

} // namespace

TfrmDirect::TfrmDirect(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDirect"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_top = new QWidget(this);
    m_top->setFixedHeight(kDirectTopPanelHeight);
    m_add = new QPushButton(QStringLiteral("Add card"), m_top);
    m_add->setObjectName(QStringLiteral("btnCardAdd"));
    m_delete = new QPushButton(QStringLiteral("Delete card"), m_top);
    m_delete->setObjectName(QStringLiteral("btnCardDel"));
    layout->addWidget(m_top);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("labNote"));
    m_note->setWordWrap(true);
    m_note->setContentsMargins(10, 4, 10, 4);
    m_note->hide();
    layout->addWidget(m_note);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setTracking(true);
    // The scroll area takes ownership in setWidget. It does not resize the content itself, so
    // LayoutEdits does, and the event filter on the viewport tells when the available width has
    // changed.
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    // With auto build, typing saves and builds once it pauses.
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(1000);
    connect(m_pause, &QTimer::timeout, this, &TfrmDirect::EditPauseEnded);
    connect(m_add, &QPushButton::clicked, this, &TfrmDirect::btnCardAddClick);
    connect(m_delete, &QPushButton::clicked, this, &TfrmDirect::btnCardDelClick);
    LoadFormPlacement(*this, kDirectPlacement, 350, 250, false);
    UpdateCaption();
}

TfrmDirect::~TfrmDirect()
{
    // Destroying a window that is still shown does not reach this class's hideEvent, so the
    // application filter is removed here as well.
    if (m_hooked)
        qApp->removeEventFilter(this);
    // A window never shown (a batch run) leaves the stored placement alone.
    if (m_wasShown)
        SaveFormPlacement(*this, kDirectPlacement);
}

void TfrmDirect::SetFileName(const QString& file)
{
    m_file = file;
    UpdateCaption();
}

void TfrmDirect::SetLinkMultiField(const QString& field)
{
    // Kept trimmed and in upper case, so " count " becomes "COUNT" in the caption and in the load.
    m_multiField = field.trimmed().toUpper();
    UpdateCaption();
}

void TfrmDirect::UpdateCaption()
{
    QString caption = QStringLiteral("Edit <") + QFileInfo(m_file).fileName() + QLatin1Char('>');
    if (!m_multiField.isEmpty())
        caption += QStringLiteral(" (LINKMULTI=") + m_multiField + QLatin1Char(')');
    setWindowTitle(caption);
}

// Starts from nothing each time: old edits and loaded data are dropped even if the new load then
// fails. On success no change is pending and the stamp describes the file just read. The edits are
// still empty until RefreshEdits is called.
bool TfrmDirect::BuildEdits(QChar separator, QString* error)
{
    FreeEdits();
    if (m_file.isEmpty() || !QFileInfo(m_file).isFile())
        return false;
    QString problem;
    if (!m_data.Load(m_file, m_sheet, m_multiField, separator, problem)) {
        if (error)
            *error = problem;
        return false;
    }
    // Must come before EditColumns, because a headerless sheet gets its column titles from here.
    m_data.SetCardRows(m_cardRows, m_titles);
    for (const QPair<int, QString>& column : m_data.EditColumns()) {
        auto* label = new QLabel(column.second, m_content);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* edit = new QLineEdit(m_content);
        edit->setObjectName(QStringLiteral("edit") + QString::number(column.first));
        edit->installEventFilter(this);
        // Connected for every change of text, including those made by code, which is why
        // RefreshEdits lowers m_live while it fills the edits.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChange(edit); });
        label->show();
        edit->show();
        m_edits.append({label, edit, column.first});
    }
    // A LINKMULTI field the sheet lacks is dropped.
    if (m_data.MultiField() != m_multiField)
        SetLinkMultiField(m_data.MultiField());
    m_pending = false;
    m_stamp = TLinkFileStamp::Of(m_file);
    m_written = false;
    LayoutEdits();
    return true;
}

void TfrmDirect::FreeEdits()
{
    // A pause still running would otherwise end after the data it was meant to save has been
    // reset.
    m_pause->stop();
    for (const TEditPair& pair : m_edits) {
        delete pair.Label;
        delete pair.Edit;
    }
    m_edits.clear();
    m_data = TDirectData();
}

void TfrmDirect::LayoutEdits()
{
    // Edits stand 30 pixels apart from a top margin of 10, so three give a content height of 100.
    // A viewport 350 wide leaves an edit 240, from 100 to 340; below 130 the edit stays at 20
    // wide.
    const int width = m_scroll->viewport()->width();
    int top = 10;
    for (const TEditPair& pair : m_edits) {
        const int height = pair.Edit->sizeHint().height();
        pair.Edit->setGeometry(100, top, qMax(20, width - 110), height);
        pair.Label->setGeometry(10, top, 80, height);
        top += 30;
    }
    m_content->resize(width, top);
}

void TfrmDirect::LayoutButtons()
{
    const int w = width();
    // Three gaps of 10 are taken off before halving. At a width of 350 each button is 160 wide,
    // the first from 10 to 170 and the second from 180 to 340.
    const int half = (w - 30) / 2;
    const int height = m_add->sizeHint().height();
    const int top = (kDirectTopPanelHeight - height) / 2;
    m_add->setGeometry(10, top, half, height);
    m_delete->setGeometry(20 + half, top, half, height);
}

void TfrmDirect::SetCurrentCard(int card)
{
    // The same number does nothing, so a caller that changed the row behind the current card must
    // call RefreshEdits itself.
    if (card == m_card)
        return;
    m_card = card;
    RefreshEdits();
}

void TfrmDirect::SetCardRows(const QList<int>& rows, const QStringList& titles)
{
    const bool retitled = titles != m_titles;
    m_cardRows = rows;
    m_titles = titles;
    if (m_edits.isEmpty())
        return;
    // Other columns: the edits are made again for them.
    if (retitled) {
        // BuildEdits reloads the data from the file, so a change held only in memory has to be
        // written before it.
        m_pending = m_pending && !SaveNow();
        // Taken after the save above, so it includes that write, and put back because BuildEdits
        // takes a new stamp of its own.
        const TLinkFileStamp stamp = m_stamp;
        BuildEdits(m_data.Separator());
        m_stamp = stamp;
    } else {
        m_data.SetCardRows(rows, titles);
    }
    RefreshEdits();
}

QString TfrmDirect::Note() const
{
    // isVisible is also false while the window itself is hidden, so the note reads as empty then.
    return m_note->isVisible() ? m_note->text() : QString();
}

void TfrmDirect::RefreshEdits()
{
    // While this is false EditChange ignores the textChanged signals from the clear and setText
    // calls below. Without it, showing a card would count as typing, and clearing the edits would
    // pass for emptied cells.
    m_live = false;
    // A card the LINK pass made from no single row of the file (another
    // file, a version, rows folded together): shown as such, not written.
    const bool rowless = m_card != 0 && m_data.KnowsCardRows() && m_data.RowOfCard(m_card) < 0;
    m_note->setText(rowless ? QStringLiteral("Card ") + QString::number(m_card)
                                  + QStringLiteral(" was not made from one row of this file: nothing is written for it.")
                            : QString());
    m_note->setVisible(rowless);
    for (const TEditPair& pair : m_edits) {
        pair.Edit->setEnabled(!rowless);
        if (rowless)
            pair.Edit->clear();
    }
    m_add->setEnabled(!rowless);
    m_delete->setEnabled(!rowless);
    if (m_card != 0) {
        const int row = m_data.RowOfCard(m_card);
        // An edit showing its cell already keeps its caret.
        if (row >= 0)
            for (const TEditPair& pair : m_edits)
                if (const QString cell = m_data.Cell(row, pair.Column); pair.Edit->text() != cell)
                    pair.Edit->setText(cell);
    }
    m_live = true;
}

QLineEdit* TfrmDirect::Edit(const QString& title) const
{
    for (const TEditPair& pair : m_edits)
        if (pair.Label->text() == title)
            return pair.Edit;
    return nullptr;
}

QList<QLineEdit*> TfrmDirect::Edits() const
{
    QList<QLineEdit*> edits;
    for (const TEditPair& pair : m_edits)
        edits << pair.Edit;
    return edits;
}

void TfrmDirect::EditChange(QLineEdit* edit)
{
    if (!m_live)
        return;
    const int row = m_data.RowOfCard(m_card);
    int column = -1;
    for (const TEditPair& pair : m_edits)
        if (pair.Edit == edit)
            column = pair.Column;
    // A card without a row, or a cell that SetCell reports as not set, starts no save and no
    // pause.
    if (row < 0 || !m_data.SetCell(row, column, edit->text()))
        return;
    // Each key only restarts the pause: saving and building here, between
    // two keys, ran the build's events under the typing (a key typed
    // meanwhile landed at a caret put back afterwards) and wrote the file
    // and a new version of its data at every key.
    if (AutoBuildOn && AutoBuildOn()) {
        m_pending = true;
        m_pause->start();
    } else {
        SaveOrDefer();
    }
}

void TfrmDirect::EditPauseEnded()
{
    if (!m_pending)
        return;
    // The edit typed into keeps the keyboard (and its caret) after the build.
    QPointer<QWidget> typing = QApplication::focusWidget();
    SaveOrDefer();
    if (typing && typing->window() == this && QApplication::focusWidget() != typing)
        typing->setFocus();
}

// Returns true only when the file has been written. Permission to overwrite is settled first,
// using the stamp to notice changes by another program. The stamp is then renewed, so this
// window's own write is not taken for someone else's next time.
bool TfrmDirect::SaveNow()
{
    if (!MayOverwriteLinkFile(m_data.FileName(), m_stamp, AskYesNo, Log))
        return false;
    // The copy has to be made before Save, while the file still has its old contents. m_written
    // rises only after a successful save, so after a failed one the next attempt asks for a backup
    // again.
    if (!m_written && KeepBackup)
        KeepBackup(m_data.FileName());
    QString error;
    if (m_data.Save(error)) {
        m_stamp = TLinkFileStamp::Of(m_data.FileName());
        m_written = true;
        return true;
    }
    if (ShowError)
        ShowError(error);
    return false;
}

void TfrmDirect::ShowRefusal()
{
    if (!m_data.Refusal().isEmpty() && ShowError)
        ShowError(m_data.Refusal());
}

// With auto build on, a failed or refused save leaves the change pending and skips the build,
// which would read the old file. With it off, the change waits for SavePending.
void TfrmDirect::SaveOrDefer()
{
    m_pause->stop();
    if (AutoBuildOn && AutoBuildOn()) {
        m_pending = !SaveNow();
        if (!m_pending && RunAutoBuild)
            RunAutoBuild();
    } else {
        m_pending = true;
    }
}

void TfrmDirect::SavePending()
{
    if (!m_pending)
        return;
    m_pause->stop();
    // When the save does not succeed m_pending stays set, so the next loss of focus tries again.
    if (!SaveNow())
        return;
    // Cleared before the build, so that a loss of focus during it finds nothing left to save.
    m_pending = false;
    if (BuildCard)
        BuildCard();
}

void TfrmDirect::EditDblClick(QLineEdit* edit)
{
    QString chosen = ChoosePicture ? ChoosePicture(edit->text())
                                   : QFileDialog::getOpenFileName(this, QString(), edit->text());
    if (chosen.isEmpty())
        return;
    const QString folder = ScriptFolder ? ScriptFolder() : QString();
    // A picture in the script's own folder is entered by name alone: with the folder C:/deck,
    // C:/deck/art.png becomes art.png. Pictures elsewhere keep the path as chosen. The setText
    // below then goes through EditChange like typing.
    if (!folder.isEmpty() && QDir::cleanPath(QFileInfo(chosen).absolutePath()) == QDir::cleanPath(folder))
        chosen = QFileInfo(chosen).fileName();
    edit->setText(chosen);
}

void TfrmDirect::btnCardAddClick()
{
    if (m_data.AddCard(m_card))
        SaveOrDefer();
    else
        ShowRefusal();
}

void TfrmDirect::btnCardDelClick()
{
    // DeleteCard decides which case applies. A lowered count keeps the row and only needs the
    // edits shown afresh, while removing the whole row is confirmed first. Without an AskYesNo
    // callback the answer counts as no.
    switch (m_data.DeleteCard(m_card)) {
    case TDirectData::TDeleteStep::Nothing:
        return;
    case TDirectData::TDeleteStep::CountLowered:
        SaveOrDefer();
        RefreshEdits();
        return;
    case TDirectData::TDeleteStep::Refused:
        ShowRefusal();
        return;
    case TDirectData::TDeleteStep::AskToRemoveRow:
        break;
    }
    if (!AskYesNo || !AskYesNo(QStringLiteral("Are you sure?")))
        return;
    const int card = m_data.RemoveCardRow(m_card);
    if (!m_data.Refusal().isEmpty()) {
        ShowRefusal();
        return;
    }
    SaveOrDefer();
    SetCurrentCard(card);
    // Needed even after SetCurrentCard: the card to show may have the same number as before, now
    // with another row behind it.
    RefreshEdits();
}

bool TfrmDirect::WheelMessage(int delta, Qt::KeyboardModifiers modifiers)
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Accepts whole numbers with an optional minus and percent sign. Ctrl and wheel up turn "12%"
    // into "13%" and "-1" into "0"; "1.5" does not match, so the edits scroll instead.
    static const QRegularExpression number(QStringLiteral("^(-?\\d+)(%?)$"));
    const QRegularExpressionMatch match = edit ? number.match(edit->text()) : QRegularExpressionMatch();
    // It is the edit with the keyboard focus that changes, not the one under the mouse pointer.
    if ((modifiers & Qt::ControlModifier) && Edits().contains(edit) && match.hasMatch() && delta != 0) {
        const qlonglong value = match.captured(1).toLongLong() + (delta > 0 ? 1 : -1);
        edit->setText(QString::number(value) + match.captured(2));
    } else {
        QScrollBar* bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->value() - delta);
    }
    return true;
}

void TfrmDirect::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_wasShown = true;
    if (!m_hooked) {
        // The application-wide filter is in place only while the window is shown, and m_hooked
        // keeps it paired with its removal.
        qApp->installEventFilter(this);
        m_hooked = true;
    }
    LayoutButtons();
}

void TfrmDirect::hideEvent(QHideEvent* event)
{
    if (m_hooked) {
        qApp->removeEventFilter(this);
        m_hooked = false;
    }
    QWidget::hideEvent(event);
}

void TfrmDirect::closeEvent(QCloseEvent* event)
{
    // What was typed last is not lost with the window.
    SavePending();
    FreeEdits();
    hide();
    if (Closed)
        Closed();
    event->accept();
}

void TfrmDirect::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TfrmDirect::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        SavePending();
    QWidget::changeEvent(event);
}

// Serves three installations: the viewport, each edit and, while the window is shown, the whole
// application. Events of other windows therefore pass through as well and must be left to go on.
bool TfrmDirect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        LayoutEdits();
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only what happens over this window: the rest of the program keeps
    // its own wheel.
    const bool ours = widget && widget->window() == this;
    if (ours && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        return WheelMessage(wheel->angleDelta().y(), wheel->modifiers());
    }
    if (ours && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        SavePending();
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const TEditPair& pair : m_edits)
            if (pair.Edit == watched) {
                EditDblClick(pair.Edit);
                // The application filter sees the event before the edit's own filter does.
                // Returning true ends it there, so the picture dialog does not open twice.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmDirect::SetEditPause(int milliseconds)
{
    m_pause->setInterval(milliseconds);
}

bool TfrmDirect::EditPauseRunning() const
{
    return m_pause->isActive();
}
