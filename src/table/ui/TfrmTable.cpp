/*
 * Runs the table's window: the view, a column of buttons and option controls beside it and a
 * status line below. The code works on Model(), which is the open session's model or, without a
 * session, the idle one held here; OpenTable and LeaveSession switch between them and carry the
 * options across. Options go from the settings to the model in ReadSettings, from the model to the
 * controls in ShowOptions, and back to the model in TakeOptions when a control changes. Buttons
 * and shortcuts share the same actions.
 */
#include "table/ui/TfrmTable.h"

#include "editors/TSelectionFrame.h"
#include "platform/BmpFile.h"
#include "platform/FileHelpers.h"
#include "platform/IniAccess.h"
#include "platform/PngFile.h"
#include "store/TDMData.h"
#include "table/TTableRunService.h"
#include "table/ui/TTableGraphicsView.h"
#include "table/ui/TTableScene.h"
#include "table/ui/TfrmCardList.h"
#include "toolkit/NumberText.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Serves both as the settings section and as the name under which the window's placement is saved.
const QString kSection = QStringLiteral("form_tab");

// The options kept in the settings: key, the option, its default.
struct TOptionKey {
    const char* Key;
    bool TTableOptions::*Option;
    bool Default;
};

// The order is tied to the boxes arrays in ShowOptions and TakeOptions, which pair with these rows
// by index. A new row needs its check box at the same position in both.
const TOptionKey kOptionKeys[] = {
    {"table_rot", &TTableOptions::Rotate, false},
    {"table_pos_rnd", &TTableOptions::RandomPosition, false},
    {"table_rot_rnd", &TTableOptions::RandomRotation, false},
    {"table_ali", &TTableOptions::AlignToGrid, false},
    {"table_canvas", &TTableOptions::ShowCanvas, false},
    {"table_canvas_prop", &TTableOptions::CanvasProportional, false},
    {"table_aut", &TTableOptions::AutoSelect, false},
    {"table_tag", &TTableOptions::ShowTags, false},
    {"table_brf", &TTableOptions::BringToFront, true},
    {"table_stk", &TTableOptions::MoveStacks, false},
    {"table_hhn", &TTableOptions::HideHandles, false},
};

} // namespace

TfrmTable::TfrmTable(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Virtual Table"));
    resize(1000, 800);
    // The scene has to exist before CreateWidgets, which hands it to the view, and it starts out
    // on the idle model.
    m_scene = std::make_unique<TTableScene>(m_idle);
    m_scene->OnStatus = [this](const QString& text) { sbTable->setText(text); };
    CreateWidgets();
    // Needs the panel and layout from CreateWidgets, which it looks up by object name.
    CreateActions();
    ReadSettings();
    // Follows ReadSettings, so that the controls take the stored values and not the other way
    // round.
    ShowOptions();
    timTags = new QTimer(this);
    timTags->setObjectName(QStringLiteral("timTags"));
    // The tags are refreshed twice a second, but only while the window is visible: showEvent
    // starts the timer and hideEvent stops it.
    timTags->setInterval(500);
    connect(timTags, &QTimer::timeout, this, &TfrmTable::UpdateTags);
    // Held in a callable member, so the dialog can be replaced. A name without an extension gets
    // one: "table" becomes "table.png", "table.bmp" stays. Cancelling returns an empty name.
    AskImageFile = [](QWidget* parent) {
        QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Save image"), QString(),
                                                    QStringLiteral("PNG files (*.png);;Bitmaps (*.bmp)"));
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".png");
        return name;
    };
}

TfrmTable::~TfrmTable()
{
    // Written first, while Model() still gives the table that was shown.
    WriteSettings();
    if (SavePlacement)
        SavePlacement(*this, kSection);
    LeaveSession();
    // Members are destroyed before the child widgets, so the view would otherwise outlive the
    // scene if the scene is still set.
    imgView->setScene(nullptr);
}

// Fetch the model anew after anything that may open or leave a session; a reference kept across
// that belongs to the table shown before.
TTableModel& TfrmTable::Model()
{
    return m_session ? m_session->Model() : m_idle;
}

const TTableModel& TfrmTable::Model() const
{
    return m_session ? m_session->Model() : m_idle;
}

void TfrmTable::SetHandleSize(int pixels)
{
    m_scene->Frame().SetHandleSize(pixels);
}

QAction* TfrmTable::Action(const QString& name) const
{
    // Searches by object name and gives null for a name no action has.
    return findChild<QAction*>(name);
}

QString TfrmTable::StatusText() const
{
    return sbTable->text();
}

// ---- Widgets ----

void TfrmTable::CreateWidgets()
{
    imgView = new TTableGraphicsView(*m_scene, this);
    imgView->ShowDescription = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    imgView->Played = [this] { Played(); };

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnRight"));
    panel->setFixedWidth(190);
    auto* right = new QVBoxLayout(panel);
    right->setContentsMargins(4, 4, 4, 4);
    right->setSpacing(3);
    right->setObjectName(QStringLiteral("layButtons"));

    auto* drawRow = new QHBoxLayout;
    drawRow->addWidget(new QLabel(QStringLiteral("Draw"), panel));
    spnDraw = new QSpinBox(panel);
    spnDraw->setObjectName(QStringLiteral("spnDraw"));
    spnDraw->setRange(1, 1000);
    drawRow->addWidget(spnDraw);
    right->addLayout(drawRow);

    auto* position = new QGroupBox(QStringLiteral("Position"), panel);
    position->setObjectName(QStringLiteral("rgPosition"));
    auto* positions = new QGridLayout(position);
    rgPosition = new QButtonGroup(this);
    // The index becomes the button's id, and the id is what is stored as DrawPosition, so
    // reordering these names would change the meaning of saved settings.
    const char* places[] = {"Right", "Bottom", "Left", "Up"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QLatin1String(places[i]), position);
        button->setObjectName(QStringLiteral("rb") + QLatin1String(places[i]));
        rgPosition->addButton(button, i);
        positions->addWidget(button, i / 2, i % 2);
    }
    right->addWidget(position);

    // Makes a check box, stores it in the member passed by reference and adds it to the column, so
    // the order of the calls below is the order on screen.
    const auto box = [&](QCheckBox*& field, const char* name, const char* caption) {
        field = new QCheckBox(QLatin1String(caption), panel);
        field->setObjectName(QLatin1String(name));
        right->addWidget(field);
        // Connected as the box is made, so it runs before slots connected later. The canvas boxes
        // rely on this: DrawBackground must find the new option already in the model.
        connect(field, &QCheckBox::toggled, this, [this] { TakeOptions(); });
    };
    box(chkRotate, "chkRotate", "Rotate");
    box(chkPosRnd, "chkPosRnd", "Position+-");
    trkPosRnd = new QSlider(Qt::Horizontal, panel);
    trkPosRnd->setObjectName(QStringLiteral("trkPosRnd"));
    trkPosRnd->setRange(0, 100);
    right->addWidget(trkPosRnd);
    box(chkRotRnd, "chkRotRnd", "Rotate rand.");
    box(chkAlign, "chkAlign", "Align to grid");
    box(chkCanvas, "chkCanvas", "Show canvas");
    box(chkCanvasProp, "chkCanvasProp", "Proportional");
    box(chkAutoSelect, "chkAutoSelect", "Auto select");
    box(chkTags, "chkTags", "Show tags");
    box(chkFront, "chkFront", "Bring to front");
    box(chkStacks, "chkStacks", "Move stacks");
    box(chkHideHandles, "chkHideHandles", "Hide handles");
    connect(spnDraw, &QSpinBox::valueChanged, this, [this] { TakeOptions(); });
    connect(rgPosition, &QButtonGroup::idToggled, this, [this] { TakeOptions(); });
    connect(trkPosRnd, &QSlider::valueChanged, this, [this] { TakeOptions(); });
    // Both canvas boxes redraw at once.
    for (QCheckBox* canvas : {chkCanvas, chkCanvasProp})
        connect(canvas, &QCheckBox::toggled, this, [this] { Model().DrawBackground(); });
    connect(chkHideHandles, &QCheckBox::toggled, this,
            [this](bool hidden) { m_scene->Frame().SetHandlesHidden(hidden); });

    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom"), panel));
    trkZoom = new QSlider(Qt::Horizontal, panel);
    trkZoom->setObjectName(QStringLiteral("trkZoom"));
    // The slider counts in tenths, so 2 to 100 means 0.2 to 10, the same limits the wheel keeps.
    trkZoom->setRange(2, 100);
    trkZoom->setValue(10);
    zoomRow->addWidget(trkZoom);
    right->addLayout(zoomRow);
    connect(trkZoom, &QSlider::valueChanged, this, [this](int position) { imgView->SetScale(position / 10.0); });
    imgView->ZoomedByWheel = [this](double scale) {
        // Unblocked, the slider would send its rounded position back as the scale: a wheel zoom of
        // 1.21 becomes position 12 and the view would jump to 1.2.
        const QSignalBlocker quiet(trkZoom);
        trkZoom->setValue(RoundHalfEvenInt(scale * 10));
    };

    btnPreview = new QPushButton(QStringLiteral("Card preview"), panel);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setCheckable(true);
    btnPreview->setChecked(true);
    // The window only passes the button's state on; with no callback set, the button merely
    // toggles.
    connect(btnPreview, &QPushButton::toggled, this, [this](bool shown) {
        if (ShowPreview)
            ShowPreview(shown);
    });

    sbTable = new QLabel(this);
    sbTable->setObjectName(QStringLiteral("sbTable"));
    sbTable->setFrameShape(QFrame::StyledPanel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(imgView, 1);
    body->addWidget(panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(sbTable);
}

// Makes a named action with its shortcut and slot. The name matters: Action finds actions by it,
// and CreateActions derives button names from it. A null hint leaves the tool tip to Qt, which
// falls back on the caption.
QAction* TfrmTable::AddAction(const char* name, const char* caption, const QKeySequence& keys, const char* hint,
                              void (TfrmTable::*slot)())
{
    auto* action = new QAction(QLatin1String(caption), this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (hint)
        action->setToolTip(QLatin1String(hint));
    // A shortcut works only once its action belongs to a widget, and this is what makes actions
    // without a button reachable by key.
    addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void TfrmTable::CreateActions()
{
    using K = QKeySequence;
    // Button tells whether the loop below makes a button for the action. "1:1" gets its own
    // further down, and the double click is left to its key.
    struct TButtonRow {
        QAction* Action;
        bool Button;
    };
    // The order of the rows is the order of the buttons from the top.
    const TButtonRow rows[] = {
        {AddAction("actResetTable", "Reset table", K(Qt::CTRL | Qt::Key_T), "Reset all the objects on the table",
                   &TfrmTable::actResetTableExecute),
         true},
        {AddAction("actResetDecks", "Reset all decks", K(Qt::CTRL | Qt::Key_A), "Reset all the decks on the table",
                   &TfrmTable::actResetDecksExecute),
         true},
        {AddAction("actResetDeck", "Reset deck", K(Qt::CTRL | Qt::Key_R), "Reset the current deck",
                   &TfrmTable::actResetDeckExecute),
         true},
        {AddAction("actDisplayDeck", "Display deck", K(Qt::CTRL | Qt::Key_V),
                   "Place all the cards from a deck on the table", &TfrmTable::actDisplayDeckExecute),
         true},
        {AddAction("actSelectCard", "Select a card", K(Qt::CTRL | Qt::Key_S), "Select a single card from a deck",
                   &TfrmTable::actSelectCardExecute),
         true},
        {AddAction("actDuplicateToken", "Duplicate token", K(Qt::CTRL | Qt::Key_D), nullptr,
                   &TfrmTable::actDuplicateTokenExecute),
         true},
        {AddAction("actDelete", "Delete", K(Qt::Key_Delete), nullptr, &TfrmTable::actDeleteExecute), true},
        {AddAction("actSaveImage", "Save image", K(Qt::CTRL | Qt::Key_I), nullptr, &TfrmTable::actSaveImageExecute),
         true},
        {AddAction("actTokenMapSave", "Save token map", K(), nullptr, &TfrmTable::actTokenMapSaveExecute), true},
        {AddAction("actTokenMapAdd", "Add token map", K(), nullptr, &TfrmTable::actTokenMapAddExecute), true},
        {AddAction("actClose", "Close", K(), nullptr, &TfrmTable::actCloseExecute), true},
        {AddAction("actViewAll", "1:1", K(), nullptr, &TfrmTable::actViewAllExecute), false},
        {AddAction("actDblClick", "Double click", K(Qt::Key_Insert), nullptr, &TfrmTable::actDblClickExecute), false},
    };
    auto* right = findChild<QVBoxLayout*>(QStringLiteral("layButtons"));
    QWidget* panel = findChild<QWidget*>(QStringLiteral("pnRight"));
    int at = 0;
    for (const TButtonRow& row : rows) {
        if (!row.Button)
            continue;
        auto* button = new QPushButton(row.Action->text(), panel);
        // Swaps the prefix: "actDelete" gives "btnDelete".
        button->setObjectName(QStringLiteral("btn") + row.Action->objectName().mid(3));
        button->setToolTip(row.Action->toolTip().isEmpty()
                               ? row.Action->shortcut().toString(QKeySequence::NativeText)
                               : row.Action->toolTip() + QStringLiteral(" (")
                                   + row.Action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        // A click then leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, row.Action, &QAction::trigger);
        // The option controls are already in the layout; inserting at 0, 1, 2 and so on puts the
        // buttons above them in table order.
        right->insertWidget(at++, button);
    }
    auto* one = new QPushButton(QStringLiteral("1:1"), panel);
    one->setObjectName(QStringLiteral("btnViewAll"));
    one->setFocusPolicy(Qt::NoFocus);
    connect(one, &QPushButton::clicked, Action(QStringLiteral("actViewAll")), &QAction::trigger);
    right->addWidget(one);
    // Created in CreateWidgets but placed only now, so that it ends up below the "1:1" button.
    right->addWidget(btnPreview);
    right->addStretch(1);
}

// ---- Settings and options ----

void TfrmTable::ReadSettings()
{
    TTableOptions& options = Model().Options();
    // Held to the range of the spin box: a stored 0 becomes 1 and 5000 becomes 1000.
    options.CardsPerDoubleClick = qBound(1, IniReadInt(kSection, QStringLiteral("table_ndr"), 1), 1000);
    // Held to 0 to 3, the ids of the position buttons.
    options.DrawPosition = quint8(qBound(0, IniReadInt(kSection, QStringLiteral("table_pos"), 0), 3));
    for (const TOptionKey& key : kOptionKeys)
        options.*key.Option = IniReadBool(kSection, QLatin1String(key.Key), key.Default);
    Model().SetJitter(IniReadInt(kSection, QStringLiteral("table_pos_trk"), 0));
}

void TfrmTable::WriteSettings() const
{
    const TTableOptions& options = Model().Options();
    IniWriteInt(kSection, QStringLiteral("table_ndr"), options.CardsPerDoubleClick);
    IniWriteInt(kSection, QStringLiteral("table_pos"), options.DrawPosition);
    for (const TOptionKey& key : kOptionKeys)
        IniWriteBool(kSection, QLatin1String(key.Key), options.*key.Option);
    IniWriteInt(kSection, QStringLiteral("table_pos_trk"), Model().Jitter());
}

void TfrmTable::ShowOptions()
{
    // Setting a control emits its change signal, which runs TakeOptions. Without this flag the
    // first changed control would copy the others, still showing old values, over the model's
    // options.
    m_showing = true;
    const TTableOptions& options = Model().Options();
    spnDraw->setValue(options.CardsPerDoubleClick);
    // An id without a button gives null, and the choice shown then stays.
    if (QAbstractButton* place = rgPosition->button(options.DrawPosition))
        place->setChecked(true);
    QCheckBox* const boxes[] = {chkRotate, chkPosRnd,  chkRotRnd, chkAlign,  chkCanvas,     chkCanvasProp,
                                chkAutoSelect, chkTags, chkFront,  chkStacks, chkHideHandles};
    // Pairs box i with row i of kOptionKeys.
    for (size_t i = 0; i < std::size(kOptionKeys); ++i)
        boxes[i]->setChecked(options.*kOptionKeys[i].Option);
    trkPosRnd->setValue(Model().Jitter());
    trkPosRnd->setEnabled(options.RandomPosition);
    chkCanvasProp->setEnabled(options.ShowCanvas);
    // Set directly as well, because a box that already has the right state emits no signal.
    m_scene->Frame().SetHandlesHidden(options.HideHandles);
    m_showing = false;
}

void TfrmTable::TakeOptions()
{
    if (m_showing)
        return;
    // Every option is read again whichever control changed, so one slot serves them all and
    // repeated calls do no harm.
    TTableOptions& options = Model().Options();
    options.CardsPerDoubleClick = spnDraw->value();
    // With no button checked the id is -1, and the stored position is kept.
    if (rgPosition->checkedId() >= 0)
        options.DrawPosition = quint8(rgPosition->checkedId());
    QCheckBox* const boxes[] = {chkRotate, chkPosRnd,  chkRotRnd, chkAlign,  chkCanvas,     chkCanvasProp,
                                chkAutoSelect, chkTags, chkFront,  chkStacks, chkHideHandles};
    for (size_t i = 0; i < std::size(kOptionKeys); ++i)
        options.*kOptionKeys[i].Option = boxes[i]->isChecked();
    Model().SetJitter(trkPosRnd->value());
    trkPosRnd->setEnabled(options.RandomPosition);
    chkCanvasProp->setEnabled(options.ShowCanvas);
}

void TfrmTable::UpdateGeometry()
{
    // Changes a copy and hands it back whole, so the fields not set here keep their values.
    TTableGeometry geometry = Model().Geometry();
    geometry.ViewWidth = imgView->width();
    geometry.ViewHeight = imgView->height();
    geometry.ScrollBar = imgView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Model().SetGeometry(geometry);
}

// ---- The window ----

void TfrmTable::OpenTable(TTableSession& session)
{
    // Opening the session already shown skips the switch and only refreshes and raises the window.
    if (&session != m_session) {
        // The options of the table shown go over to the one opened.
        const TTableOptions options = Model().Options();
        const int jitter = Model().Jitter();
        // From here until m_session is set, Model() gives the idle table, which is why options and
        // jitter were copied by value first.
        LeaveSession();
        m_session = &session;
        session.Attach(*this);
        session.Model().Options() = options;
        session.Model().SetJitter(jitter);
        // Comes after the options are in place, since switching the scene rebuilds its items from
        // this model at once.
        m_scene->SetModel(session.Model());
    }
    session.TakeScriptEntries();
    session.SetShown(true);
    show();
    raise();
    activateWindow();
    // Earlier resizes went to whichever model was shown then, so this one needs the view's
    // measures before it is redrawn.
    UpdateGeometry();
    ShowOptions();
    Model().RedrawTable();
    UpdateTags();
}

void TfrmTable::LeaveSession()
{
    // Makes the call harmless when no session is open, as in the destructor of a window never
    // used.
    if (!m_session)
        return;
    TTableSession& session = *m_session;
    // The idle model takes the options over, so they survive the session and can pass to the next
    // one opened.
    m_idle.Options() = session.Model().Options();
    m_idle.SetJitter(session.Model().Jitter());
    // The scene must stop observing the session's model before the session is detached and
    // possibly closed.
    m_scene->SetModel(m_idle);
    session.SetShown(false);
    session.Detach(*this);
    m_session = nullptr;
}

void TfrmTable::SessionClosing(TTableSession& session)
{
    // Sessions other than the one shown do not concern the window.
    if (&session != m_session)
        return;
    // Done before hide, so hideEvent finds no session and does not call one that is closing.
    LeaveSession();
    m_idle.Clear();
    hide();
}

void TfrmTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opening has set this already, but a window closed and shown again by other means needs it
    // here.
    if (m_session)
        m_session->SetShown(true);
    timTags->start();
}

void TfrmTable::hideEvent(QHideEvent* event)
{
    timTags->stop();
    // A table closed (not minimised) takes the entries of the next
    // validation again.
    if (m_session && !event->spontaneous())
        m_session->SetShown(false);
    QWidget::hideEvent(event);
}

void TfrmTable::closeEvent(QCloseEvent* event)
{
    // Closing empties the table but keeps the session attached; OpenTable with the same session
    // then goes straight to its refresh.
    Model().Clear();
    QWidget::closeEvent(event);
}

void TfrmTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateGeometry();
}

void TfrmTable::UpdateTags()
{
    m_scene->ShowTagCorners(Model().TagCorners(), imgView->size());
}

// Called after the mouse, wheel or key has played. The selection is read afresh, since the play
// may have changed it, and an object that is no card is not reported.
void TfrmTable::Played()
{
    // A card let go is shown in the main window's preview.
    if (m_session && CardLocated && Model().Selected() >= 0 && Model().Object(Model().Selected()).IsCard())
        CardLocated(*m_session);
}

// ---- Actions ----

void TfrmTable::actResetTableExecute()
{
    Model().ResetTable();
}

void TfrmTable::actResetDecksExecute()
{
    Model().ResetAllDecks();
}

void TfrmTable::actResetDeckExecute()
{
    Model().ResetSelectedDeck();
}

void TfrmTable::actDisplayDeckExecute()
{
    Model().DisplayDeck();
}

void TfrmTable::actSelectCardExecute()
{
    const int selected = Model().Selected();
    if (selected < 0 || !Model().Object(selected).IsDeck()) {
        Model().SetStatus(QStringLiteral("You must select a deck"));
        return;
    }
    // A copy, so the numbers listed do not depend on the model while the list runs its own event
    // loop.
    const std::vector<int> stack = Model().Object(selected).Stack;
    if (stack.empty()) {
        Model().SetStatus(QStringLiteral("This deck is empty"));
        return;
    }
    // Pictures and card size come from the session, so the idle table has nothing to list.
    if (!m_session)
        return;
    // The list shows the session's cards while it is open; the tab cannot
    // close meanwhile (the list is modal).
    TTableSession& session = *m_session;
    TfrmCardList list(this);
    if (LoadPlacement)
        LoadPlacement(list, QStringLiteral("form_crd"), 600, 400);
    const QSize card = session.Run().CardPixels();
    // Cards of 500 x 700 pixels give icons of 200 x 280; a width of 0 would divide by zero and
    // gives 200 x 300. This has to precede AddCard, which draws at the icon size.
    list.SetIconSize(QSize(200, card.width() > 0 ? RoundHalfEvenInt(200.0 * card.height() / card.width()) : 300));
    // The digits of the stack's size: 54 cards give width 2, so card 7 is captioned "Card 07".
    const int width = int(QString::number(stack.size()).size());
    for (int number : stack) {
        // Cards the store does not hold are not listed.
        if (session.Store().HasCard(number))
            list.AddCard(session.Store().Card(number), number, width);
    }
    list.exec();
    if (SavePlacement)
        SavePlacement(list, QStringLiteral("form_crd"));
    // Stays empty when the list was closed without a choice. Otherwise the padded digits are read
    // as decimal, "00000012" as 12.
    if (!list.Selection().isEmpty())
        Model().TakeCard(list.Selection().toInt());
}

void TfrmTable::actDuplicateTokenExecute()
{
    Model().DuplicateToken();
}

void TfrmTable::actDeleteExecute()
{
    // Checked first, so that the question is not asked with nothing to delete.
    if (Model().Selected() < 0) {
        Model().SetStatus(QStringLiteral("You must select an object"));
        return;
    }
    if (QMessageBox::question(this, windowTitle(), QStringLiteral("Do you want to delete this object?"))
        == QMessageBox::Yes)
        Model().DeleteSelected();
}

void TfrmTable::actViewAllExecute()
{
    // Set directly rather than through the slider, which may already stand at 10 for a scale near
    // 1: two notches down from 1.2 give about 0.99. Moving it to 10 would then emit nothing.
    imgView->SetScale(1);
    const QSignalBlocker quiet(trkZoom);
    trkZoom->setValue(10);
}

void TfrmTable::actSaveImageExecute()
{
    // A missing callback counts as a cancelled dialog.
    const QString file = AskImageFile ? AskImageFile(this) : QString();
    if (file.isEmpty())
        return;
    // With nothing selected the scene hides its frame, which would otherwise be in the picture. It
    // comes after the name check, so cancelling keeps the selection.
    Model().Select(-1);
    // Takes what the viewport shows at the current zoom and scroll position, not the whole table,
    // and drops the alpha channel.
    const QImage picture = imgView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString error;
    bool written = false;
    // The extension is compared in lower case, so "TABLE.PNG" is written as PNG too.
    if (LowerFileExt(file) == QLatin1String(".png")) {
        TPngOptions options;
        options.Level = 9;
        written = WritePng(picture, file, options, &error);
    } else {
        written = WriteBmp(picture, file, 0, &error);
    }
    if (!written)
        QMessageBox::warning(this, windowTitle(), error);
}

void TfrmTable::actTokenMapSaveExecute()
{
    // Saving and adding share one model method and differ only in the flag; the text it returns is
    // shown as it is.
    QMessageBox::information(this, windowTitle(), Model().SaveTokenMap(false));
}

void TfrmTable::actTokenMapAddExecute()
{
    QMessageBox::information(this, windowTitle(), Model().SaveTokenMap(true));
}

void TfrmTable::actCloseExecute()
{
    // Goes through closeEvent, so the action empties the table just as the window's close button
    // does.
    close();
}

void TfrmTable::actDblClickExecute()
{
    // The same pair of calls as a plain double click in the view, so the preview follows the key
    // as well.
    Model().DoubleClick();
    Played();
}
