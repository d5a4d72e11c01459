// The visual editor's editing: the mouse and the keys on the work image
// (drags with the grid, nudges, zoom), the command list and its commands,
// the groups, undo and redo, the cards, the object's label, range and frame
// boxes, the frames tab and the properties dialog. Every change is made by
// the visual model; the window shows what it did.
#include "editors/TfrmVisual.h"

#include "deck/TDeck.h"
#include "editors/TLayeredView.h"
#include "editors/TfrmLabel.h"
#include "editors/TfrmVisualData.h"
#include "shell/VisualOptions.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"
#include "visual/VisualRenderer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Frame layers, stacked above the objects.
constexpr double kFrameLayerStacking = 0xFFF0;
// WorkWheel keeps its scale between these two bounds. On the zoom slider, which counts in tenths,
// they are positions 2 and 100.
constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 10;
constexpr int kRowHeight = 24;

QRectF ToQRect(const TVisualRect& r)
{
    return QRectF(r.Left, r.Top, r.Width, r.Height);
}

// Left, top, width and height are passed in that order, the same as in ToQRect, so a rectangle
// survives the trip to the model and back during a drag.
TVisualRect FromQRect(const QRectF& r)
{
    return TVisualRect{r.left(), r.top(), r.width(), r.height()};
}

} // namespace

// ---- Widgets ----

void TfrmVisual::CreatePanels(QVBoxLayout* layout)
{
    // Every widget made on the page or box it shows in: none moved later.
    QWidget* page = layout->parentWidget();
    // The names given here are plain Latin-1 literals. The button's parent is the box it clears,
    // so it is hidden, shown and destroyed together with that box.
    const auto clear = [](QWidget* box, const char* name) {
        auto* button = new QToolButton(box);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("X"));
        return button;
    };
    // The data label box.
    m_labelBox = new QWidget(page);
    auto* labelRow = new QHBoxLayout(m_labelBox);
    labelRow->setContentsMargins(0, 0, 0, 0);
    // Captioned with the tool's kind of data; it opens the label picker.
    btnLabNam = new QPushButton(m_labelBox);
    btnLabNam->setObjectName(QStringLiteral("btnLabNam"));
    cboLabNam = new QComboBox(m_labelBox);
    cboLabNam->setObjectName(QStringLiteral("cboLabNam"));
    QToolButton* delLabel = clear(m_labelBox, "btnDelLabNam");
    labelRow->addWidget(btnLabNam);
    labelRow->addWidget(cboLabNam, 1);
    labelRow->addWidget(delLabel);
    // The range boxes.
    m_rangeBox = new QWidget(page);
    auto* rangeRow = new QHBoxLayout(m_rangeBox);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->addWidget(new QLabel(QStringLiteral("Range"), m_rangeBox));
    cboLabRng = new QComboBox(m_rangeBox);
    cboLabRng->setObjectName(QStringLiteral("cboLabRng"));
    edtRangeValue = new QLineEdit(m_rangeBox);
    edtRangeValue->setObjectName(QStringLiteral("edtLabRng"));
    edtRangeValue->setToolTip(QStringLiteral("Insert a value (different from 1) to be used"));
    edtRangeValue->setMaximumWidth(50);
    QToolButton* delRange = clear(m_rangeBox, "btnDelLabRng");
    rangeRow->addWidget(cboLabRng, 1);
    rangeRow->addWidget(edtRangeValue);
    rangeRow->addWidget(delRange);
    // The frame box.
    m_frameBox = new QWidget(page);
    auto* frameRow = new QHBoxLayout(m_frameBox);
    frameRow->setContentsMargins(0, 0, 0, 0);
    btnFrame = new QPushButton(QStringLiteral("Frame"), m_frameBox);
    btnFrame->setObjectName(QStringLiteral("btnFrame"));
    frameRow->addWidget(btnFrame);
    cboFrame = new QComboBox(m_frameBox);
    cboFrame->setObjectName(QStringLiteral("cboFrame"));
    QToolButton* delFrame = clear(m_frameBox, "btnDelFrame");
    frameRow->addWidget(cboFrame, 1);
    frameRow->addWidget(delFrame);
    // The boxes start hidden because no object is current yet. ShowObjectBoxes later decides, for
    // each object, which of the three apply.
    for (QWidget* box : {m_labelBox, m_rangeBox, m_frameBox}) {
        layout->addWidget(box);
        box->setVisible(false);
    }
    chkAll = new QCheckBox(QStringLiteral("All"), page);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setToolTip(QStringLiteral("Select all"));
    layout->addWidget(chkAll);

    // Looked up anew at each signal, so a handler works on the row that is current at that moment.
    // The pointer leads into the model's own list; the handlers therefore copy the id first and
    // use nothing but the id once they have asked the model for a change.
    const auto current = [this] { return m_commands->currentRow() >= 0 ? CurrentObject() : nullptr; };
    connect(cboLabNam, &QComboBox::activated, this, [this](int) { DataLabelChosen(); });
    connect(btnLabNam, &QPushButton::clicked, this, [this] { PickDataLabel(); });
    connect(btnFrame, &QPushButton::clicked, this, [this] { PickFrame(); });
    connect(delLabel, &QToolButton::clicked, this, [this, current] {
        // Setting the index from code does not emit activated, so emptying the box does not run
        // DataLabelChosen. The model is told by the explicit call below instead.
        cboLabNam->setCurrentIndex(-1);
        if (const TVisualObject* object = current()) {
            const int id = object->Id;
            m_model->ClearDataLabel(id);
            AfterPanelEdit(id);
        }
    });
    connect(cboLabRng, &QComboBox::activated, this, [this, current](int) {
        // Choosing a range also hands over the value already typed beside it, provided there is
        // one. The label goes first, then the value, and one AfterPanelEdit covers both.
        if (const TVisualObject* object = current(); object && !m_filling) {
            const int id = object->Id;
            m_model->SetRangeLabel(id, cboLabRng->currentText());
            if (!edtRangeValue->text().isEmpty())
                m_model->SetRangeValue(id, edtRangeValue->text());
            AfterPanelEdit(id);
        }
    });
    // textEdited comes from typing alone, not from setText, so filling the box in ShowObjectBoxes
    // does not write the value back to the model. That is why this handler needs no m_filling
    // test.
    connect(edtRangeValue, &QLineEdit::textEdited, this, [this, current](const QString& text) {
        if (const TVisualObject* object = current()) {
            const int id = object->Id;
            m_model->SetRangeValue(id, text);
            AfterPanelEdit(id);
        }
    });
    connect(delRange, &QToolButton::clicked, this, [this, current] {
        cboLabRng->setCurrentIndex(-1);
        edtRangeValue->clear();
        if (const TVisualObject* object = current()) {
            const int id = object->Id;
            m_model->ClearRangeLabel(id);
            AfterPanelEdit(id);
        }
    });
    connect(cboFrame, &QComboBox::activated, this, [this](int) { FrameChosen(); });
    connect(delFrame, &QToolButton::clicked, this, [this, current] {
        cboFrame->setCurrentIndex(-1);
        if (const TVisualObject* object = current()) {
            const int id = object->Id;
            m_model->ClearObjectFrame(id);
            AfterPanelEdit(id);
        }
    });
    // The model takes the whole change in one call, and the rows and layers are then brought into
    // line here. The signal is clicked, so setting the box from code would not run this.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        m_model->SetAllChecks(CurrentCard(), on);
        // Each setCheckState emits itemChanged. Without the flag CheckClicked would run once for
        // every row and send the model changes it already has.
        m_filling = true;
        for (int row = 0; row < m_commands->count(); ++row)
            m_commands->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
        for (const TVisualObject& object : m_model->Objects())
            if (m_view->HasLayer(object.Id)) {
                m_view->SetLayerVisible(object.Id, on);
                // A locked object's layer is shown again but still takes no mouse, the same rule
                // as in CheckClicked and LockCurrent.
                m_view->SetLayerMouse(object.Id, on && !object.Locked);
            }
        if (!on)
            ClearSelection();
        // The hint names what the next click will do, not the state the box is in now.
        chkAll->setToolTip(on ? QStringLiteral("Deselect all") : QStringLiteral("Select all"));
    });
}

void TfrmVisual::CreateCommandButtons(QVBoxLayout* layout)
{
    QWidget* page = layout->parentWidget();
    const auto button = [this, page](const char* action, const char* name) {
        auto* tool = new QToolButton(page);
        tool->setObjectName(QLatin1String(name));
        // The button takes its text, its enabled state and its click from the action. No clicked
        // handler is needed here; what the action does is wired in WireCommands.
        tool->setDefaultAction(Action(QLatin1String(action)));
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return tool;
    };
    const auto row = [layout](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        line->setSpacing(1);
        for (QWidget* widget : widgets)
            line->addWidget(widget);
        layout->addLayout(line);
    };
    row({button("actCmdMoveFirst", "btnCmdMoveFirst"), button("actCmdMovePUp", "btnCmdMovePUp"),
         button("actCmdMoveUp", "btnCmdMoveUp"), button("actCmdMoveDown", "btnCmdMoveDown"),
         button("actCmdMovePDown", "btnCmdMovePDown"), button("actCmdMoveLast", "btnCmdMoveLast")});
    // This button is kept in a member because actGroupAlign opens its menu right under it.
    btnGroupAlign = button("actGroupAlign", "btnGroupAlign");
    row({button("actGroupCycle", "btnGroupCycle"), button("actGroup1", "btnGroup1"), button("actGroup2", "btnGroup2"),
         button("actGroup3", "btnGroup3"), btnGroupAlign, button("actGroupDup", "btnGroupDup"),
         button("actGroupSnap", "btnGroupSnap"), button("actGroupSize", "btnGroupSize")});
    row({button("actGroup1all", "btnGroup1all"), button("actGroup2all", "btnGroup2all"),
         button("actGroup3all", "btnGroup3all"), button("actUndo", "btnUndo"), button("actRedo", "btnRedo")});
    row({button("actObjectMod", "btnObjectMod"), button("actObjectData", "btnObjectData")});
    row({button("actObjectDup", "btnObjectDup"), button("actObjectDel", "btnObjectDel")});
    row({button("actObjectLock", "btnObjectLock"), button("actObjectUnlock", "btnObjectUnlock"),
         button("actObjectTrans", "btnObjectTrans")});
    // Alignment to the card: a click moves, the right button stretches.
    struct TAlign {
        const char* Caption;
        const char* Hint;
    };
    // The order decides the place in a grid four columns wide: entry 3, Cx, lands in row 0, column
    // 3; entry 7, xC, in row 1, column 3; entry 8, BL, starts row 2. Adding an entry in the middle
    // shifts every one after it.
    static const TAlign kAligns[] = {
        {"TL", "Top left"}, {"TC", "Top center"}, {"TR", "Top right"}, {"Cx", "Center vertically"},
        {"CL", "Center left"}, {"CC", "Center"}, {"CR", "Center right"}, {"xC", "Center horizontally"},
        {"BL", "Bottom left"}, {"BC", "Bottom center"}, {"BR", "Bottom right"},
    };
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    int index = 0;
    for (const TAlign& align : kAligns) {
        auto* tool = new QToolButton(page);
        const QString caption = QLatin1String(align.Caption);
        tool->setObjectName(QStringLiteral("btn") + caption);
        tool->setText(caption);
        tool->setToolTip(QLatin1String(align.Hint));
        tool->setProperty("alignCaption", caption);
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tool->installEventFilter(this);
        // The caption is captured by value, since the loop's variables are gone by the time the
        // button is clicked.
        connect(tool, &QToolButton::clicked, this, [this, caption] { AlignCurrent(caption, false); });
        grid->addWidget(tool, index / 4, index % 4);
        ++index;
    }
    layout->addLayout(grid);

    popGroupAlign = new QMenu(this);
    popGroupAlign->setObjectName(QStringLiteral("popGroupAlign"));
    // An empty name stands for a separator between the edges, the centering and the distribution
    // entries.
    for (const char* name : {"actGroupUp", "actGroupRight", "actGroupDown", "actGroupLeft", "", "actGroupCenH",
                             "actGroupCenV", "", "actGroupDisH", "actGroupDisV"}) {
        if (*name == 0)
            popGroupAlign->addSeparator();
        else
            popGroupAlign->addAction(Action(QLatin1String(name)));
    }
}

void TfrmVisual::CreateFramesTab()
{
    // Made without a parent, as addTab below gives it to the tab widget. The widgets on it are its
    // children and go with it.
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* groups = new QHBoxLayout;
    cboGroups = new QComboBox(tab);
    cboGroups->setObjectName(QStringLiteral("cboGroups"));
    auto* delGroup = new QToolButton(tab);
    delGroup->setObjectName(QStringLiteral("btnDelGroup"));
    delGroup->setText(QStringLiteral("X"));
    groups->addWidget(cboGroups, 1);
    groups->addWidget(delGroup);
    layout->addLayout(groups);
    chkChangeFrames = new QCheckBox(QStringLiteral("Change objects' frames"), tab);
    chkChangeFrames->setObjectName(QStringLiteral("chkChangeFrames"));
    layout->addWidget(chkChangeFrames);
    clbFrames = new QListWidget(tab);
    clbFrames->setObjectName(QStringLiteral("clbFrames"));
    layout->addWidget(clbFrames, 1);
    auto* buttons = new QGridLayout;
    int cell = 0;
    for (const auto& [action, name] : {std::pair{"actFrameAdd", "btnFrameAdd"}, std::pair{"actFrameRen", "btnFrameRen"},
                                       std::pair{"actFrameDel", "btnFrameDel"}}) {
        auto* tool = new QToolButton(tab);
        tool->setObjectName(QLatin1String(name));
        tool->setDefaultAction(Action(QLatin1String(action)));
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Two columns: the first two buttons share row 0 and the third starts row 1.
        buttons->addWidget(tool, cell / 2, cell % 2);
        ++cell;
    }
    layout->addLayout(buttons);
    // This has to be the second tab: the tab handler below and RenderFrames both recognise it by
    // index 1.
    m_tabs->addTab(tab, QStringLiteral("Frames"));

    // Each row carries its frame's index in the user role, because FillFrameRows leaves deleted
    // frames out. With frames 0, 1 and 2 and frame 1 deleted, row 1 stands for frame 2.
    connect(clbFrames, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        SelectFrame(item->data(Qt::UserRole).toInt());
    });
    connect(clbFrames, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { Action(QStringLiteral("actFrameRen"))->trigger(); });
    connect(clbFrames, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Rows are also checked from code, when the list is filled or a group is applied; those
        // changes must not select frames or touch layers through this handler.
        if (!m_filling)
            ApplyFrameCheck(clbFrames->row(item));
    });
    connect(cboGroups, &QComboBox::activated, this, [this](int) {
        const std::vector<int> chosen = m_model->ChooseFrameGroup(cboGroups->currentText(), chkChangeFrames->isChecked());
        // Copied at once, before the loop below selects and deselects frames, so the later redraw
        // works on the objects this choice touched.
        const std::vector<int> touched = m_model->Touched();
        for (int row = 0; row < clbFrames->count(); ++row) {
            QListWidgetItem* item = clbFrames->item(row);
            const bool on = std::find(chosen.begin(), chosen.end(), item->data(Qt::UserRole).toInt()) != chosen.end();
            // The flag covers just the setCheckState, and ApplyFrameCheck is then called by hand.
            // That way each row's layer is set exactly once, also for rows whose mark did not
            // change and so would emit nothing.
            m_filling = true;
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            m_filling = false;
            ApplyFrameCheck(row);
        }
        for (int id : touched)
            RenderObject(id);
    });
    connect(delGroup, &QToolButton::clicked, this, [this] {
        cboGroups->setCurrentIndex(-1);
        m_filling = true;
        for (int row = 0; row < clbFrames->count(); ++row)
            clbFrames->item(row)->setCheckState(Qt::Checked);
        m_filling = false;
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        const bool frames = tab == 1;
        // Read before the selection is cleared, so that coming to the frames tab can select the
        // same frame again at the end.
        const int frameRow = clbFrames->currentRow();
        ClearSelection();
        // The two tabs share one work image, so the mouse goes to one kind of layer at a time: to
        // visible, unlocked objects on the first tab, to checked frames on the frames tab.
        for (const TVisualObject& object : m_model->Objects())
            if (m_view->HasLayer(object.Id))
                m_view->SetLayerMouse(object.Id, !frames && !object.Locked && m_view->LayerVisible(object.Id));
        for (int row = 0; row < clbFrames->count(); ++row) {
            const int key = kFrameLayerKeyBase + clbFrames->item(row)->data(Qt::UserRole).toInt();
            const bool shown = frames && clbFrames->item(row)->checkState() == Qt::Checked;
            m_view->SetLayerVisible(key, shown);
            m_view->SetLayerMouse(key, shown);
        }
        if (frames && frameRow >= 0)
            SelectFrame(clbFrames->item(frameRow)->data(Qt::UserRole).toInt());
        else if (!frames)
            clbFrames->setCurrentRow(-1);
    });
}

void TfrmVisual::WireCommands()
{
    // Every command is reached through its action, so a button, a menu entry and a direct trigger
    // all run the same slot. The window is the connection's context, which ends the connection
    // with the window.
    const auto wire = [this](const char* name, auto slot) {
        connect(Action(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    // The directions run clockwise from the top: 1 up, 2 right, 3 down, 4 left.
    wire("actObjectUp", [this] { NudgeSelected(1); });
    wire("actObjectRight", [this] { NudgeSelected(2); });
    wire("actObjectDown", [this] { NudgeSelected(3); });
    wire("actObjectLeft", [this] { NudgeSelected(4); });
    wire("actViewAll", [this] {
        // The slider counts tenths, so 10 is a scale of 1. SetZoom is still called, because
        // setValue reports nothing when the slider already stands at 10, as it does after the
        // wheel has gone from 0.9 to 0.99.
        trbZoom->setValue(10);
        SetZoom(1);
    });
    // click toggles the box and emits clicked just as the mouse would, so the snapClicked slot
    // below stores the new state in the model.
    wire("actSnapPosi", [this] { cboSnapPosi->click(); });
    wire("actSnapSize", [this] { cboSnapSize->click(); });
    // Makes one slot for both boxes: true writes the object's position snap, false its size snap.
    // With nothing selected the click changes the box and leaves the model alone.
    const auto snapClicked = [this](bool position) {
        return [this, position](bool on) {
            if (m_filling || SelectedObject() == 0)
                return;
            m_model->SetSnap(SelectedObject(), position, on);
            RefreshRow(*m_model->Object(SelectedObject()));
        };
    };
    connect(cboSnapPosi, &QCheckBox::clicked, this, snapClicked(true));
    connect(cboSnapSize, &QCheckBox::clicked, this, snapClicked(false));
    wire("actGroupSnap", [this] {
        m_model->SnapObjectsToGrid(SelectedObject(), true);
        ClearSelection();
    });
    wire("actGroupSize", [this] {
        m_model->SnapObjectsToGrid(SelectedObject(), false);
        ClearSelection();
    });
    // The command list's rows.
    const auto moveRow = [this](int by, bool toEnd) {
        return [this, by, toEnd] {
            const int row = m_commands->currentRow();
            const int last = m_commands->count() - 1;
            // Besides ignoring a missing row, this covers the empty list, where last is -1 and
            // std::clamp would be given an upper bound below its lower one.
            if (row < 0)
                return;
            // For the jumps to an end just the sign of the step counts. Page steps stop at the
            // ends: in a list of 12, row 4 moved by -10 goes to 0, and row 8 moved by 10 goes to
            // 11.
            int to = toEnd ? (by < 0 ? 0 : last) : std::clamp(row + by, 0, last);
            MoveCurrentRow(to);
        };
    };
    wire("actCmdMoveFirst", moveRow(-1, true));
    wire("actCmdMovePUp", moveRow(-10, false));
    wire("actCmdMoveUp", moveRow(-1, false));
    wire("actCmdMoveDown", moveRow(1, false));
    wire("actCmdMovePDown", moveRow(10, false));
    wire("actCmdMoveLast", moveRow(1, true));
    wire("actObjectDel", [this] { actObjectDelExecute(); });
    // Nothing is drawn here. A new object has no entry in m_drawnAt, and RowsChanged draws
    // whatever lacks one; duplicating a group works the same way.
    wire("actObjectDup", [this] {
        if (const TVisualObject* object = CurrentObject())
            m_model->DuplicateObject(object->Id);
    });
    wire("actGroupDup", [this] {
        if (const TVisualObject* object = CurrentObject())
            m_model->DuplicateGroup(object->Id);
    });
    wire("actObjectMod", [this] { actObjectModExecute(); });
    wire("actObjectData", [this] { actObjectDataExecute(); });
    wire("actObjectLock", [this] { LockCurrent(true); });
    wire("actObjectUnlock", [this] { LockCurrent(false); });
    wire("actObjectTrans", [this] { actObjectTransExecute(); });
    // Groups.
    wire("actGroupCycle", [this] { GroupCommand([this](int id) { m_model->CycleGroup(id); }); });
    wire("actGroup1", [this] { GroupCommand([this](int id) { m_model->ToggleGroup(id, QStringLiteral("One")); }); });
    wire("actGroup2", [this] { GroupCommand([this](int id) { m_model->ToggleGroup(id, QStringLiteral("Two")); }); });
    wire("actGroup3", [this] { GroupCommand([this](int id) { m_model->ToggleGroup(id, QStringLiteral("Three")); }); });
    // A command on all objects may alter any row, so every row is refreshed, not just the selected
    // one.
    const auto all = [this](const QString& name) {
        return [this, name] {
            m_model->ToggleGroupAll(name);
            for (const TVisualObject& object : m_model->Objects())
                RefreshRow(object);
        };
    };
    wire("actGroup1all", all(QStringLiteral("One")));
    wire("actGroup2all", all(QStringLiteral("Two")));
    wire("actGroup3all", all(QStringLiteral("Three")));
    // The button's lower left corner, turned into screen coordinates, is where the menu opens.
    wire("actGroupAlign", [this] { popGroupAlign->popup(btnGroupAlign->mapToGlobal(QPoint(0, btnGroupAlign->height()))); });
    wire("actGroupUp", [this] { AlignGroup(int(TGroupAlign::Top)); });
    wire("actGroupRight", [this] { AlignGroup(int(TGroupAlign::Right)); });
    wire("actGroupDown", [this] { AlignGroup(int(TGroupAlign::Bottom)); });
    wire("actGroupLeft", [this] { AlignGroup(int(TGroupAlign::Left)); });
    wire("actGroupCenH", [this] { AlignGroup(int(TGroupAlign::CenterH)); });
    wire("actGroupCenV", [this] { AlignGroup(int(TGroupAlign::CenterV)); });
    wire("actGroupDisH", [this] { AlignGroup(int(TGroupAlign::DistributeH)); });
    wire("actGroupDisV", [this] { AlignGroup(int(TGroupAlign::DistributeV)); });
    wire("actUndo", [this] { UndoRedo(true); });
    wire("actRedo", [this] { UndoRedo(false); });
    // Cards.
    wire("actCardAdd", [this] { m_model->AddCards(1); });
    wire("actCardDel", [this] {
        if (CardCount() < 2) {
            Say(QStringLiteral("You can't delete the last card"));
            return;
        }
        // Cards are numbered from 1, so the last card's number equals the count. With three cards
        // and the third one shown, the window goes to card 2 before the deletion; otherwise it
        // would be left on a card that no longer exists.
        if (CurrentCard() == CardCount())
            SetCurrentCard(CurrentCard() - 1);
        m_model->DeleteCard();
    });
    // Frames: the rows and layers follow the model's news.
    wire("actFrameAdd", [this] { m_model->AddFrame(); });
    wire("actFrameRen", [this] {
        QListWidgetItem* item = clbFrames->currentItem();
        if (!item)
            return;
        const int index = item->data(Qt::UserRole).toInt();
        QString name = m_model->Frames()[size_t(index)].Name;
        // When m_askText is set it answers in place of the input dialog. Either way the edited
        // name ends up in the local variable and the result tells whether it was confirmed.
        const bool answered = m_askText ? m_askText(QStringLiteral("Rename frame"), QStringLiteral("Insert new name:"), name)
                                        : [&] {
                                              bool ok = false;
                                              name = QInputDialog::getText(this, QStringLiteral("Rename frame"),
                                                                           QStringLiteral("Insert new name:"),
                                                                           QLineEdit::Normal, name, &ok);
                                              return ok;
                                          }();
        if (answered)
            m_model->RenameFrame(index, name);
        FillFrameRows();
    });
    wire("actFrameDel", [this] {
        QListWidgetItem* item = clbFrames->currentItem();
        if (!item || Ask(QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The index is taken before the model is changed. The deletion can lead to FillFrameRows,
        // which clears the list and destroys the item this pointer refers to.
        const int index = item->data(Qt::UserRole).toInt();
        ClearSelection();
        m_model->DeleteFrame(index);
    });

    connect(m_commands, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { actObjectDataExecute(); });
    connect(m_commands, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { CheckClicked(item); });
    // A row dropped elsewhere in the list: the model takes the new order.
    connect(m_commands->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (m_filling)
                    return;
                // Qt reports the row in front of which the item was dropped, counted before the
                // move. Dragging row 2 to in front of row 5 gives 5, but with row 2 taken out the
                // item ends at 4. Moving up needs no correction: row 5 dropped in front of row 2
                // ends at 2.
                const int to = row > start ? row - 1 : row;
                m_model->MoveRow(start, to);
                m_commands->setCurrentRow(to);
            });
}

// ---- Rows ----

const TVisualObject* TfrmVisual::CurrentObject() const
{
    // Rows and objects stand in the same order, so the row is also the index. The upper bound
    // guards against a list that has more rows than the model has objects. The pointer should not
    // be kept across a change to the model.
    const int row = m_commands->currentRow();
    if (row < 0 || row >= int(m_model->Objects().size()))
        return nullptr;
    return &m_model->Objects()[size_t(row)];
}

void TfrmVisual::RebuildRows()
{
    // Appending checked rows can emit itemChanged, which must not reach CheckClicked while the
    // list is incomplete. Clearing also loses the current row, so a caller that needs it has to
    // set it again.
    m_filling = true;
    m_commands->clear();
    for (const TVisualObject& object : m_model->Objects())
        AppendRow(object);
    m_filling = false;
}

// The first row gets 1 and each later row one more. Frames lie at 0xFFF0, that is 65520, so they
// stay on top as long as the object count is below that.
void TfrmVisual::RestackObjects()
{
    // A later row is drawn above an earlier one.
    for (const TVisualObject& object : m_model->Objects())
        m_view->SetLayerStacking(object.Id, object.Index + 1);
}

void TfrmVisual::MoveCurrentRow(int to)
{
    const int from = m_commands->currentRow();
    // The selection is remembered by object id, since the move changes row numbers. The current
    // row and the selection can be different things: a locked object may be current without being
    // selected.
    const int selected = SelectedObject();
    if (!m_model->MoveRow(from, to))
        return;
    m_commands->setCurrentRow(to);
    if (selected != 0)
        SelectObject(selected);
}

void TfrmVisual::actObjectDelExecute()
{
    const TVisualObject* object = CurrentObject();
    if (!object || Ask(QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The id is copied out first, and the selection is dropped while the object still exists, so
    // the window does not keep a selected object that the model has removed.
    const int id = object->Id;
    ClearSelection();
    m_model->DeleteObject(id);
}

// The three records of a drawn object go together. RowsChanged treats an entry in m_drawnAt as
// proof that a layer exists, so an entry left behind would be taken for an object still on the
// image.
void TfrmVisual::RemoveObjectLayer(int id)
{
    m_view->RemoveLayer(id);
    m_drawnAt.erase(id);
    m_half.erase(id);
}

void TfrmVisual::actObjectModExecute()
{
    const TVisualObject* object = CurrentObject();
    if (!object)
        return;
    // Only an editor made without the main window (in tests) has no wizard.
    if (!m_objectWizard)
        return;
    const int id = object->Id;
    m_model->BeginModify(id);
    // The wizard gets the id, not the pointer, because it may change the object list while it
    // runs. For the same reason the object is looked up again afterwards and may then be missing.
    m_objectWizard(*this, id);
    m_model->EndModify();
    RerenderCardDependent();
    if (const TVisualObject* changed = m_model->Object(id)) {
        RefreshRow(*changed);
        ShowObjectBoxes(changed);
    }
}

// Draws the object with new parameters, then the objects whose pictures depend on it. If the model
// refuses the parameters, nothing is drawn.
void TfrmVisual::RenderObjectFromParameters(int id, const QString& parameters)
{
    if (!m_model->SetParameters(id, parameters))
        return;
    // A definition renamed away must not linger: texts naming it show that
    // it is gone, as the build will.
    if (m_renderer && m_model->DroppedDefinitions().size() != m_droppedDrawn)
        MakeRenderer();
    RenderObject(id);
    // Objects that refer to this one would otherwise keep showing its former values. They are
    // found by its place in the list, so the index is read after the change.
    if (m_renderer)
        for (int dependent : TVisualRenderer::DependentsOf(*m_model, m_model->Object(id)->Index))
            RenderObject(dependent);
}

void TfrmVisual::actObjectDataExecute()
{
    const TVisualObject* object = CurrentObject();
    if (!object)
        return;
    const int id = object->Id;
    // The dialog works on copies: it is filled from the object here, and the model hears of the
    // answers in one SetProperties call. Leaving it without confirming changes nothing.
    TfrmVisualData dialog(this);
    dialog.SetGroupList(m_model->GroupNames());
    dialog.SetComment(TVisualModel::CaptionComment(object->Caption));
    dialog.SetLocked(object->Locked);
    // An object whose position is given by a text cannot have its lock changed in the dialog.
    if (!object->PositionText.isEmpty())
        dialog.DisableLocked();
    dialog.SetGroup(object->Group);
    dialog.SetSnapToGrid(object->SnapPosition);
    dialog.SetSnapToSize(object->SnapSize);
    dialog.SetInline(object->InlineComment);
    RunDialog(dialog);
    if (!dialog.Confirmed())
        return;
    TVisualProperties properties;
    properties.Comment = dialog.Comment();
    properties.Inline = dialog.Inline();
    properties.Locked = dialog.Locked();
    properties.Group = dialog.Group();
    properties.SnapPosition = dialog.SnapToGrid();
    properties.SnapSize = dialog.SnapToSize();
    m_model->SetProperties(id, properties);
    // Looked up again, since the pointer from before the change may no longer be valid, and the
    // new lock state is needed below.
    object = m_model->Object(id);
    if (m_view->HasLayer(id)) {
        const bool shown = m_model->ShownOnCard(*object, CurrentCard());
        m_view->SetLayerMouse(id, shown && !object->Locked);
        if (object->Locked)
            ClearSelection();
        else
            SelectObject(id);
    }
    RefreshRow(*object);
    // Set last so that the list ends on this object in either case, also when it was locked and
    // the selection was cleared.
    m_commands->setCurrentRow(object->Index);
}

void TfrmVisual::LockCurrent(bool locked)
{
    const TVisualObject* object = CurrentObject();
    // A refusal by the model ends the command here, before any layer or row is touched.
    if (!object || !m_model->SetLocked(object->Id, locked))
        return;
    const int id = object->Id;
    object = m_model->Object(id);
    const bool shown = m_model->ShownOnCard(*object, CurrentCard());
    m_view->SetLayerVisible(id, shown);
    // A locked object stays visible but lets the mouse through, so a press reaches what lies
    // beneath it.
    m_view->SetLayerMouse(id, shown && !locked);
    RefreshRow(*object);
    // Locking takes the object out of the selection and leaves just its row current, so it can
    // still be unlocked from there. Unlocking selects it at once.
    if (locked) {
        ClearSelection();
        m_commands->setCurrentRow(object->Index);
    } else {
        SelectObject(id);
    }
}

void TfrmVisual::actObjectTransExecute()
{
    const TVisualObject* object = CurrentObject();
    if (!object || !m_view->HasLayer(object->Id))
        return;
    // The subscript creates a false entry for an object not toggled before, so its first use
    // switches the state on. The entry lasts until RemoveObjectLayer erases it.
    bool& half = m_half[object->Id];
    half = !half;
    RenderObject(object->Id);
}

void TfrmVisual::AlignCurrent(const QString& caption, bool extend)
{
    const TVisualObject* object = CurrentObject();
    if (!object || !m_view->HasLayer(object->Id))
        return;
    const int id = object->Id;
    // An object can be current in the list without being selected on the image. What it was before
    // is restored afterwards: the selection for one, just the row for the other.
    const bool selected = SelectedObject() == id;
    ClearSelection();
    if (extend)
        m_model->ExtendToCard(id, caption);
    else
        m_model->AlignToCard(id, caption);
    if (selected)
        SelectObject(id);
    else
        m_commands->setCurrentRow(m_model->Object(id)->Index);
}

// Runs a group change on the selected object and does nothing without one. The callers pass the
// change as a function of the id, so this test stands in a single place.
void TfrmVisual::GroupCommand(const std::function<void(int id)>& change)
{
    if (SelectedObject() == 0)
        return;
    change(SelectedObject());
}

void TfrmVisual::AlignGroup(int how)
{
    const int id = SelectedObject();
    const TVisualObject* object = m_model->Object(id);
    // Aligning concerns the members of a group, so an object without one is left alone. The
    // selection is dropped for the change and made again, which puts its frame at the object's new
    // place.
    if (!object || object->Group.isEmpty())
        return;
    ClearSelection();
    m_model->AlignGroup(id, TGroupAlign(how));
    SelectObject(id);
}

void TfrmVisual::UndoRedo(bool undo)
{
    // The step may remove or move the selected object, so the selection goes first. The beep tells
    // that there was no step to take.
    ClearSelection();
    if (!(undo ? m_model->Undo() : m_model->Redo()))
        QApplication::beep();
}

// ---- The mouse and the keys ----

void TfrmVisual::ObjectPressed(int key, Qt::MouseButton button)
{
    // The button is kept until WorkReleased, where a left press leads to showing the snap flags
    // and a right press to opening the wizard.
    m_rightPress = button == Qt::RightButton;
    m_leftPress = button == Qt::LeftButton;
    // Objects and frames share one range of layer keys: an object's key is its id, a frame's is
    // the base plus its index. Object ids must therefore stay below the base.
    if (key >= kFrameLayerKeyBase) {
        SelectFrame(key - kFrameLayerKeyBase);
        m_model->BeginFrameDrag(key - kFrameLayerKeyBase);
        return;
    }
    if (key != SelectedObject())
        SelectObject(key);
    // The selection may not have taken the object. The press is then forgotten, so the release
    // neither ends a drag nor opens the wizard for some other object.
    if (SelectedObject() != key) {
        m_leftPress = m_rightPress = false;
        return;
    }
    // Every press is a step, whether a drag follows or not.
    m_model->BeginDrag(key);
}

// The proposed rectangle is question and answer in one: it comes in as the mouse would have it and
// goes out as DragTo allows it. With a frame selected, a move is not passed on as an object's
// move. Outside a drag the proposal stays as it is.
void TfrmVisual::SelectionResizing(const QRectF&, QRectF& proposed, TDragState state, Qt::KeyboardModifiers modifiers)
{
    if (!m_model->Dragging())
        return;
    // The size grid applies if the object asks for it or the box for all objects is checked. The
    // object's own box is passed separately as well, so the model can tell the two cases apart.
    const bool sizeGrid = cboSnapSize->isChecked() || cboSnapSizeAll->isChecked();
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // The layers follow as the model tells which objects moved.
    proposed = ToQRect(m_model->DragTo(FromQRect(proposed), state == TDragState::Move && SelectedFrame() < 0, shift,
                                       sizeGrid, cboSnapSize->isChecked()));
}

void TfrmVisual::WorkReleased(Qt::MouseButton)
{
    if (m_model->Dragging()) {
        // The selected frame is read before the drag is closed, as it decides which rectangle the
        // selection is drawn around afterwards.
        const int frame = SelectedFrame();
        if (const TVisualObject* object = m_model->Object(SelectedObject()); object && m_leftPress)
            ShowObjectSnapFlags(*object);
        m_model->EndDrag(cboSnapPosiAll->isChecked());
        if (frame >= 0)
            m_view->ShowSelection(ToQRect(m_model->FrameWorkRect(frame)));
        else
            ShowSelectionFrame();
    }
    // This waits until the drag has been ended. A right press begins a drag too, and the wizard's
    // BeginModify should not start inside one.
    if (m_rightPress && SelectedObject() != 0)
        actObjectModExecute();
    m_leftPress = m_rightPress = false;
}

void TfrmVisual::ShowObjectSnapFlags(const TVisualObject& object)
{
    m_filling = true;
    cboSnapPosi->setChecked(object.SnapPosition);
    cboSnapSize->setChecked(object.SnapSize);
    m_filling = false;
}

void TfrmVisual::NudgeSelected(int direction)
{
    if (SelectedObject() != 0)
        m_model->Nudge(SelectedObject(), direction);
}

void TfrmVisual::ShowSelectionFrame()
{
    // With no such object, the selection on the image is left as it is.
    if (const TVisualObject* object = m_model->Object(SelectedObject()))
        m_view->ShowSelection(ObjectPlace(*object));
}

// ---- What the model tells ----

void TfrmVisual::ObjectsChanged(const std::vector<int>& ids)
{
    for (int id : ids) {
        FollowObject(id);
        if (const TVisualObject* object = m_model->Object(id))
            RefreshRow(*object);
    }
    // The selection frame follows its object, unless it is being dragged.
    if (!m_model->Dragging())
        ShowSelectionFrame();
}

// Brings rows, layers and stacking in line with a changed object list. Stacking comes last,
// because new layers must exist by then and an insertion or move shifts the index of the objects
// after it.
void TfrmVisual::RowsChanged()
{
    RebuildRows();
    // Layers of objects gone are dropped; new objects are drawn.
    std::vector<int> gone;
    // The ids are gathered first, because RemoveObjectLayer erases from m_drawnAt and that would
    // invalidate the iterator of a loop still walking it.
    for (const auto& [id, drawn] : m_drawnAt)
        if (!m_model->Object(id))
            gone.push_back(id);
    for (int id : gone)
        RemoveObjectLayer(id);
    for (const TVisualObject& object : m_model->Objects())
        if (m_drawnAt.find(object.Id) == m_drawnAt.end())
            RenderObject(object.Id);
    RestackObjects();
}

void TfrmVisual::FramesChanged()
{
    // While a frame is dragged only its layer follows.
    if (!m_model->Dragging())
        FillFrameRows();
    RenderFrames();
}

void TfrmVisual::FollowObject(int id)
{
    const TVisualObject* object = m_model->Object(id);
    const auto drawn = m_drawnAt.find(id);
    // An object that has no drawing on record, or an id the model no longer knows, goes to
    // RenderObject; there is nothing here that could be moved.
    if (!object || drawn == m_drawnAt.end()) {
        RenderObject(id);
        return;
    }
    // While a drag goes on the picture is stretched with its layer; after
    // it, a layer whose size or drawing changed is drawn again.
    const QRectF now = ObjectPlace(*object);
    // Sizes within a hundredth count as equal, so rounding does not cause a redraw: 100 against
    // 100.004 just moves the layer, 100 against 100.5 draws it again.
    const bool resized = std::abs(drawn->second.Place.width() - now.width()) > 0.01
        || std::abs(drawn->second.Place.height() - now.height()) > 0.01;
    if (!m_model->Dragging() && (resized || drawn->second.From != DrawnFrom(*object)))
        RenderObject(id);
    else
        PlaceLayer(id);
}

// Moves the existing picture without drawing it. The layer may be larger than the object's place,
// so both its size and its distance from the place's corner are scaled.
void TfrmVisual::PlaceLayer(int id)
{
    const TVisualObject* object = m_model->Object(id);
    const auto drawn = m_drawnAt.find(id);
    if (!object || drawn == m_drawnAt.end() || !m_view->HasLayer(id))
        return;
    const QRectF& place = drawn->second.Place;
    const QRectF& layer = drawn->second.Layer;
    const QRectF now = ObjectPlace(*object);
    // The picture follows the object's place, scaled with it.
    const double sx = place.width() > 0 ? now.width() / place.width() : 1;
    // An object drawn without height or width has nothing to scale from and keeps the factor 1,
    // which also avoids dividing by zero.
    const double sy = place.height() > 0 ? now.height() / place.height() : 1;
    // Say a place of 100 by 50 at (10, 10) was drawn in a layer of 110 by 60 at (5, 5), so the
    // offset is (-5, -5). If the place is now 200 by 50 at (20, 10), the factors are 2 and 1, and
    // the layer goes to (10, 5) with a size of 220 by 60.
    const QPointF offset = layer.topLeft() - place.topLeft();
    m_view->SetLayerPlace(id, QRectF(now.topLeft() + QPointF(offset.x() * sx, offset.y() * sy),
                                     QSizeF(layer.width() * sx, layer.height() * sy)));
}

void TfrmVisual::WorkWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Ctrl and the wheel step through the cards.
        Action(delta <= 0 ? QStringLiteral("actNext") : QStringLiteral("actPrior"))->trigger();
        return;
    }
    double scale = m_view->Zoom();
    // Each step multiplies or divides by 1.1, so one step in and one out cancel each other except
    // at the bounds. From 9.5 a step in would give 10.45 and stops at 10.
    scale = delta < 0 ? std::max(kMinZoom, scale / 1.1) : std::min(kMaxZoom, scale * 1.1);
    m_view->SetZoom(scale);
    // The slider shows the nearest tenth: a scale of 1.21 gives 12.1 and so position 12. It is
    // left alone when it already stands there.
    const int position = RoundHalfEvenInt(scale * 10);
    if (position != trbZoom->value())
        trbZoom->setValue(position);
}

// Ctrl and the wheel change the card here just as they do over the work image. Without Ctrl the
// event goes on to the dialog as usual.
void TfrmVisual::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        Action(event->angleDelta().y() <= 0 ? QStringLiteral("actNext") : QStringLiteral("actPrior"))->trigger();
        event->accept();
        return;
    }
    QDialog::wheelEvent(event);
}

// Passes the scale on without applying the wheel's bounds and without moving the slider, so a
// caller that wants the slider to agree sets it as well, as actViewAll does.
void TfrmVisual::SetZoom(double scale)
{
    m_view->SetZoom(scale);
}

double TfrmVisual::Zoom() const
{
    return m_view->Zoom();
}

int TfrmVisual::ZoomPosition() const
{
    return trbZoom->value();
}

void TfrmVisual::StepsEdited(QLineEdit* box)
{
    // A grid needs at least some steps, and too fine a grid helps no one.
    const QString refusal = GridStepsRefusal(box->text());
    if (!refusal.isEmpty()) {
        Say(refusal);
        // A refused entry is replaced by the card's current steps. Any box other than edtStepHGrid
        // is taken for the vertical one.
        box->setText(FloatToDotStr(box == edtStepHGrid ? m_model->Card().HSteps : m_model->Card().VSteps));
        return;
    }
    RedrawGrid();
}

// ---- Cards and check marks ----

void TfrmVisual::CheckClicked(QListWidgetItem* item)
{
    // itemChanged also comes from code that refreshes or rebuilds rows. Only a mark set by the
    // user may go on to the model.
    if (m_filling)
        return;
    const int row = m_commands->row(item);
    if (row < 0 || row >= int(m_model->Objects().size()))
        return;
    const int id = m_model->Objects()[size_t(row)].Id;
    const bool on = item->checkState() == Qt::Checked;
    // The model decides what a mark means for this object. It may accept it with no effect on the
    // image, refuse it because a range decides where the object shows, or really change the
    // object's visibility.
    switch (m_model->SetCheck(id, CurrentCard(), on)) {
    case TCheckResult::MarkOnly:
        return;
    case TCheckResult::LabelRange:
    case TCheckResult::LabelRangeCall: {
        const bool call = m_model->Object(id)->RangeText.isEmpty();
        // The refused mark is put back to its former state. The flag keeps that from arriving here
        // as a second click, which would show the message again.
        m_filling = true;
        item->setCheckState(on ? Qt::Unchecked : Qt::Checked);
        m_filling = false;
        Say(QLatin1String(call ? kRangeByLabelRangeMessage : kRangeByLabelMessage));
        return;
    }
    case TCheckResult::Changed:
        break;
    }
    const TVisualObject* object = m_model->Object(id);
    if (m_view->HasLayer(id)) {
        m_view->SetLayerVisible(id, on);
        m_view->SetLayerMouse(id, on && !object->Locked);
    }
    // Checking selects the object; unchecking ends the selection if it was this one, so no frame
    // remains around a hidden object.
    if (on)
        SelectObject(id);
    else if (SelectedObject() == id)
        ClearSelection();
}

// ---- The object's boxes ----

void TfrmVisual::ShowObjectBoxes(const TVisualObject* object)
{
    // Passing null hides all three boxes. The flag stays set while they are filled, so the
    // handlers that test it do not take this for an edit.
    m_filling = true;
    const TVisualTools* tool = object ? &VisualToolRow(object->ToolType) : nullptr;
    const bool label = tool && !tool->MainText.isEmpty();
    m_labelBox->setVisible(label);
    if (label) {
        btnLabNam->setText(tool->MainText.toString());
        // MatchFixedString compares without regard to case. A label that is not in the list gives
        // -1, which leaves the box blank.
        cboLabNam->setCurrentIndex(cboLabNam->findText(object->DataLabel, Qt::MatchFixedString));
    }
    const bool range = object && ToolHasRange(object->ToolType);
    m_rangeBox->setVisible(range);
    if (range) {
        cboLabRng->setCurrentIndex(cboLabRng->findText(object->RangeLabel, Qt::MatchFixedString));
        edtRangeValue->setText(object->RangeValue);
    }
    // An object without geometry has no place on the card that a frame could set, so it gets no
    // frame box.
    const bool frame = object && object->Geometry != TVisualGeometry::None;
    m_frameBox->setVisible(frame);
    if (frame) {
        // FrameOf gives a negative number for an object tied to no frame, and the box then shows
        // no choice.
        const int tied = m_model->FrameOf(*object);
        cboFrame->setCurrentIndex(tied >= 0 ? cboFrame->findText(m_model->Frames()[size_t(tied)].Name) : -1);
    }
    m_filling = false;
}

void TfrmVisual::DataLabelChosen()
{
    const TVisualObject* object = m_commands->currentRow() >= 0 ? CurrentObject() : nullptr;
    if (!object || m_filling)
        return;
    const int id = object->Id;
    m_model->SetDataLabel(id, cboLabNam->currentText());
    AfterPanelEdit(id);
}

void TfrmVisual::FrameChosen()
{
    const TVisualObject* object = m_commands->currentRow() >= 0 ? CurrentObject() : nullptr;
    if (!object || m_filling)
        return;
    const int id = object->Id;
    // The model can refuse the frame, and then nothing else happens. After a change the selection
    // is dropped and made again, so that it is drawn around the object's new place.
    if (m_model->SetObjectFrame(id, cboFrame->currentText())) {
        ClearSelection();
        AfterPanelEdit(id);
        SelectObject(id);
    }
}

// When m_runDialog is set it runs the dialog instead of exec, so the code around a dialog can work
// without showing it. Callers read the answer from the dialog itself.
int TfrmVisual::RunDialog(QDialog& dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void TfrmVisual::PickDataLabel()
{
    TfrmLabel picker(this);
    picker.SetItems(m_model->Card().LabelNames, m_model->Card().LabelValues, false, false);
    picker.SelectItem(cboLabNam->currentText());
    RunDialog(picker);
    // Only a label of the box, and only a change, is applied.
    const int index = cboLabNam->findText(picker.Result());
    if (picker.Result().isEmpty() || index < 0 || index == cboLabNam->currentIndex())
        return;
    cboLabNam->setCurrentIndex(index);
    // Called by hand because setCurrentIndex from code does not emit activated.
    DataLabelChosen();
}

void TfrmVisual::PickFrame()
{
    TfrmLabel picker(this);
    picker.setWindowTitle(QStringLiteral("Insert frame"));
    if (m_deck)
        picker.SetItems(m_deck->Run.GetFrameNames(), m_deck->Run.GetFrameCoordList(), false, true);
    // The picker's entries carry angle brackets while the frame box holds bare names: a frame
    // shown as top is looked for as <top>.
    if (cboFrame->currentIndex() >= 0)
        picker.SelectItem(QLatin1Char('<') + cboFrame->currentText() + QLatin1Char('>'));
    RunDialog(picker);
    // The brackets come off again before the name is looked up in the box. A result without them
    // is used as it stands.
    const QString name = IsAngled(picker.Result()) ? Unangle(picker.Result()) : picker.Result();
    const int index = cboFrame->findText(name);
    if (name.isEmpty() || index < 0 || index == cboFrame->currentIndex())
        return;
    cboFrame->setCurrentIndex(index);
    FrameChosen();
}

void TfrmVisual::AfterPanelEdit(int id)
{
    // The layer was drawn again as the model told; the check mark follows
    // what now decides it.
    if (const TVisualObject* object = m_model->Object(id)) {
        m_filling = true;
        if (QListWidgetItem* item = m_commands->item(object->Index))
            item->setCheckState(m_model->ShownOnCard(*object, CurrentCard()) ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
        // The layer follows the same test as the mark, since a new label or range can make the
        // object appear on the current card or vanish from it.
        if (m_view->HasLayer(id))
            m_view->SetLayerVisible(id, m_model->ShownOnCard(*object, CurrentCard()));
    }
}

// ---- Frames ----

void TfrmVisual::FillFrameRows()
{
    m_filling = true;
    // Taken before the list is cleared, which forgets it.
    const int current = clbFrames->currentRow();
    clbFrames->clear();
    cboFrame->clear();
    const std::vector<TVisualFrame>& frames = m_model->Frames();
    for (size_t k = 0; k < frames.size(); ++k) {
        if (frames[k].Deleted)
            continue;
        auto* item = new QListWidgetItem(frames[k].Name, clbFrames);
        // The frame's own index, not the row number; the two differ as soon as an earlier frame
        // has been deleted.
        item->setData(Qt::UserRole, int(k));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        cboFrame->addItem(frames[k].Name);
    }
    // Keeps the row where possible. If row 4 of five was deleted, four rows remain and row 3
    // becomes current; with no current row before, or an empty list, the result is -1.
    clbFrames->setCurrentRow(std::min(current, clbFrames->count() - 1));
    cboGroups->clear();
    cboGroups->addItems(m_model->FrameGroups());
    // Adding entries to an empty box makes the first one current, which would look as if a group
    // had been chosen.
    cboGroups->setCurrentIndex(-1);
    m_filling = false;
}

void TfrmVisual::RenderFrames()
{
    const std::vector<TVisualFrame>& frames = m_model->Frames();
    const bool framesTab = m_tabs->currentIndex() == 1;
    for (size_t k = 0; k < frames.size(); ++k) {
        const int key = kFrameLayerKeyBase + int(k);
        // Deleted frames keep their slot in the model's list, so the indexes behind the rows and
        // the layer keys stay valid. Just the layer is removed.
        if (frames[k].Deleted) {
            m_view->RemoveLayer(key);
            continue;
        }
        const QRectF place = ToQRect(m_model->FrameWorkRect(int(k)));
        // Sizes are rounded up and kept at one pixel or more, because an image without width or
        // height cannot be painted on: 120.2 by 0 becomes 121 by 1.
        QImage box(std::max(1, int(std::ceil(place.width()))), std::max(1, int(std::ceil(place.height()))),
                   QImage::Format_ARGB32_Premultiplied);
        box.fill(QColor(0, 0xC0, 0));
        QPainter painter(&box);
        painter.setPen(QPen(QColor(0, 0x60, 0), 2));
        // Drawn one pixel inside the edge so that the two pixel wide pen is not cut off.
        painter.drawRect(box.rect().adjusted(1, 1, -1, -1));
        // The painter has to be finished with the image before the image is moved into the layer.
        painter.end();
        // Half see-through, above every object.
        m_view->SetLayer(key, std::move(box), place, kFrameLayerStacking, 0.5, framesTab);
        m_view->SetLayerVisible(key, framesTab);
    }
}

// Selects a frame in the model, on the image and in the list. An index out of range or a deleted
// frame is ignored, so callers may pass one that is out of date.
void TfrmVisual::SelectFrame(int index)
{
    if (index < 0 || index >= int(m_model->Frames().size()) || m_model->Frames()[size_t(index)].Deleted)
        return;
    m_model->SelectFrame(index);
    m_view->ShowSelection(ToQRect(m_model->FrameWorkRect(index)));
    // The row is searched by its stored index. Making it current from code emits no itemClicked,
    // so this does not call itself again.
    for (int row = 0; row < clbFrames->count(); ++row)
        if (clbFrames->item(row)->data(Qt::UserRole).toInt() == index)
            clbFrames->setCurrentRow(row);
}

// Carries one row's mark over to the frame's layer. Checking also selects the frame; unchecking
// clears the selection, so none is left around a hidden frame.
void TfrmVisual::ApplyFrameCheck(int row)
{
    QListWidgetItem* item = clbFrames->item(row);
    if (!item)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    const bool on = item->checkState() == Qt::Checked;
    m_view->SetLayerVisible(kFrameLayerKeyBase + index, on);
    m_view->SetLayerMouse(kFrameLayerKeyBase + index, on);
    if (on)
        SelectFrame(index);
    else
        ClearSelection();
}
