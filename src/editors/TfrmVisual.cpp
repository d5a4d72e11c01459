/*
 * Builds the visual editor's window and keeps its command list, layered work area and option boxes
 * in step with a model that has the window as its observer. Changes go to the model first; rows
 * and layers are then refreshed from the model's objects, with the list row equal to the object's
 * index and the layer key equal to its id. Pictures come from a renderer working on m_drawDeck,
 * which LoadVisualSection sets up once a deck and an engine are there; without it no object is
 * drawn. Card units become pixels through the scale ScaleWorkArea stores in the model's card.
 * Closing runs through one flag, m_closeSettled, so the question about saving is settled once.
 */
#include "editors/TfrmVisual.h"

#include "deck/TDeck.h"
#include "editors/TLayeredView.h"
#include "engine/TEngine.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "shell/VisualOptions.h"
#include "text/html/HtmlImages.h"
#include "text/html/HtmlKeys.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"
#include "visual/VisualRenderer.h"
#include "visual/VisualToolPictures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Layers of the work image that are no object.
constexpr int kGridLayer = -10;
constexpr int kHRulerLayer = -11;
constexpr int kVRulerLayer = -12;
// Objects stack at their index plus one, so these numbers, 65535 for the grid and 65533 for the
// rulers, lie far beyond what a list of usual length reaches.
constexpr double kGridStacking = 0xFFFF;
constexpr double kRulerStacking = 0xFFFD;
// Rows of buttons the tool box's height is shared among.
constexpr int kPaletteRows = 21;

const QString kSection = QStringLiteral("form_vis");

// White made transparent: the grid's and the rulers' background.
QImage WhiteTransparent(int width, int height)
{
    // An image without width or height would be null and could not be painted on, hence at least 1
    // by 1. The fill is needed because a new image's pixels are not initialised.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QString StepsText(double steps)
{
    return FloatToDotStr(steps);
}

// The command list's rows: the check box, the tool's picture 24 pixels wide
// in the 24-pixel row, and the text from 25 pixels on (from 1 without a
// picture) at 8 points.
class TCommandRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The row is painted in two passes: the style draws the background and the check box, then the
    // picture and the text go on top at fixed distances. With the check box ending at 15, the
    // picture starts at 18 and the text at 43, or at 19 without a picture.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The background and the check box as the style draws them.
        QStyleOptionViewItem bare = opt;
        // Text and picture are taken out of this copy only; opt keeps them for the second pass.
        bare.text.clear();
        bare.icon = QIcon();
        bare.features &= ~QStyleOptionViewItem::HasDecoration;
        style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
        int left = opt.rect.left();
        if (opt.features & QStyleOptionViewItem::HasCheckIndicator)
            left = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget).right() + 3;
        int textLeft = left + 1;
        if (!opt.icon.isNull()) {
            opt.icon.paint(painter, QRect(left, opt.rect.top(), 24, opt.rect.height()));
            textLeft = left + 25;
        }
        QFont font = opt.font;
        font.setPointSize(8);
        painter->save();
        painter->setFont(font);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text(textLeft, opt.rect.top(), opt.rect.right() - textLeft, opt.rect.height());
        // Text too long for the row ends in an ellipsis rather than running past the edge.
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(opt.text, Qt::ElideRight, text.width()));
        painter->restore();
    }

    // The height is fixed to match the 24 pixels the picture is painted in; only the width comes
    // from the base class.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 24);
    }
};
} // namespace

// The order matters: the buttons look up their actions while the widgets are built, the options
// are read into boxes that must exist, and the keys file sets shortcuts on the actions and reports
// in labKeys. The model comes first because reading the options writes to its card.
TfrmVisual::TfrmVisual(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVisual"));
    setWindowTitle(QStringLiteral("Visual editor"));
    setModal(true);
    resize(1180, 820);
    m_model = std::make_unique<TVisualModel>(TVisualCard());
    m_model->SetObserver(this);
    // Read before the palette is built, since ToolIcon and the height of the tool buttons depend
    // on it.
    m_imgButtons = OpenSettings().ReadBool(QStringLiteral("main"), QStringLiteral("img_buttons"), true);
    CreateActions();
    CreateWidgets();
    WireCommands();
    BuildToolPalette();
    ReadOptions();
    LoadKeysFile();
    UpdateCardLabel();
}

TfrmVisual::~TfrmVisual()
{
    // Written only when changed: every write replaces the settings file.
    if (cboVisualUpdate->isChecked() != m_visualUpdateRead)
        IniWriteBool(kSection, QStringLiteral("vis_update"), cboVisualUpdate->isChecked());
    // The model must not report to a window that is being taken down.
    m_model->SetObserver(nullptr);
    // The renderer was built on the drawing deck and goes while that deck is still there.
    m_renderer.reset();
}

// ---- Widgets ----

void TfrmVisual::CreateWidgets()
{
    // Expects CreateActions to have run: the buttons made below take their caption, enabled state
    // and click from an action found by name.
    auto* root = new QHBoxLayout(this);

    // The tool palette: two columns of tool buttons.
    scbTools = new QScrollArea(this);
    scbTools->setObjectName(QStringLiteral("scbTools"));
    scbTools->setWidgetResizable(true);
    scbTools->setFixedWidth(210);
    scbTools->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolBox = new QWidget;
    scbTools->setWidget(m_toolBox);
    scbTools->viewport()->installEventFilter(this);
    root->addWidget(scbTools);

    // The work area and, below it, the card and the view's options.
    auto* middle = new QVBoxLayout;
    m_view = new TLayeredView(this);
    m_view->setObjectName(QStringLiteral("imWork"));
    middle->addWidget(m_view, 1);
    const auto button = [this](const char* action, const char* name) {
        auto* tool = new QToolButton(this);
        tool->setObjectName(QLatin1String(name));
        tool->setDefaultAction(Action(QLatin1String(action)));
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return tool;
    };
    auto* cards = new QHBoxLayout;
    labCard = new QLabel(this);
    labCard->setObjectName(QStringLiteral("labCard"));
    labCard->setMinimumWidth(70);
    labCard->setAlignment(Qt::AlignCenter);
    cards->addWidget(button("actFirst", "btnFirst"));
    cards->addWidget(button("actPrior", "btnPrior"));
    cards->addWidget(labCard);
    cards->addWidget(button("actNext", "btnNext"));
    cards->addWidget(button("actLast", "btnLast"));
    cards->addWidget(button("actCardAdd", "btnCardAdd"));
    cards->addWidget(button("actCardDel", "btnCardDel"));
    cards->addSpacing(12);
    // The nudge buttons: a click nudges once; held, the move timer repeats
    // (left button every 100 ms, right button every 10 ms).
    tmrMove = new QTimer(this);
    // A direction of 0 means no button is held, so a late tick moves nothing.
    connect(tmrMove, &QTimer::timeout, this, [this] {
        if (m_moveDirection != 0)
            NudgeSelected(m_moveDirection);
    });
    const std::pair<const char*, const char*> moves[] = {
        {"actObjectLeft", "btnMoveLeft"}, {"actObjectUp", "btnMoveUp"}, {"actObjectDown", "btnMoveDown"},
        {"actObjectRight", "btnMoveRight"}};
    for (const auto& [action, name] : moves) {
        QToolButton* move = button(action, name);
        // The filter sees press and release but lets them through, so a short click still triggers
        // the button's own action once.
        move->installEventFilter(this);
        cards->addWidget(move);
    }
    cards->addSpacing(12);
    cards->addWidget(button("actViewAll", "btnViewAll"));
    trbZoom = new QSlider(Qt::Horizontal, this);
    trbZoom->setObjectName(QStringLiteral("trbZoom"));
    // The slider counts in tenths: 2 to 100 stands for a zoom of 0.2 to 10, and the starting 10
    // for 1.
    trbZoom->setRange(2, 100);
    // Set before the signal is connected, so building the window does not call SetZoom.
    trbZoom->setValue(10);
    trbZoom->setMaximumWidth(160);
    connect(trbZoom, &QSlider::valueChanged, this, [this](int position) { SetZoom(position / 10.0); });
    cards->addWidget(trbZoom);
    cards->addStretch(1);
    middle->addLayout(cards);
    auto* options = new QHBoxLayout;
    const auto box = [this](QCheckBox*& field, const char* name, const char* caption, QBoxLayout* row) {
        field = new QCheckBox(QLatin1String(caption), this);
        field->setObjectName(QLatin1String(name));
        row->addWidget(field);
    };
    box(cboHRuler, "cboHRuler", "H Ruler", options);
    box(cboVRuler, "cboVRuler", "V Ruler", options);
    box(cboShowGrid, "cboShowGrid", "Show grid", options);
    const auto steps = [this, options](QLineEdit*& field, const char* name, const char* caption) {
        auto* label = new QLabel(QLatin1String(caption), this);
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setMaximumWidth(60);
        label->setBuddy(field);
        options->addWidget(label);
        options->addWidget(field);
    };
    steps(edtStepHGrid, "edtStepHGrid", "H steps");
    steps(edtStepVGrid, "edtStepVGrid", "V steps");
    box(cboSnapPosi, "cboSnapPosi", "Snap grid", options);
    box(cboSnapPosiAll, "cboSnapPosiAll", "", options);
    cboSnapPosiAll->setToolTip(QStringLiteral("Always snap grid"));
    box(cboSnapSize, "cboSnapSize", "Size grid", options);
    box(cboSnapSizeAll, "cboSnapSizeAll", "", options);
    cboSnapSizeAll->setToolTip(QStringLiteral("Always size grid"));
    box(cboVisualUpdate, "cboVisualUpdate", "Real-time update", options);
    options->addStretch(1);
    middle->addLayout(options);
    labKeys = new QLabel(this);
    labKeys->setObjectName(QStringLiteral("labKeys"));
    labKeys->setWordWrap(true);
    labKeys->setVisible(false);
    middle->addWidget(labKeys);
    root->addLayout(middle, 1);

    // The command list and the window's buttons.
    auto* right = new QVBoxLayout;
    m_tabs = new QTabWidget(this);
    auto* commandsTab = new QWidget;
    auto* commandsLayout = new QVBoxLayout(commandsTab);
    commandsLayout->setContentsMargins(2, 2, 2, 2);
    // Added while empty: the tab shown first is laid out as it is added,
    // which for a full page is the whole window's layout work ahead of time.
    m_tabs->addTab(commandsTab, QStringLiteral("Commands"));
    CreatePanels(commandsLayout);
    m_commands = new QListWidget(commandsTab);
    m_commands->setObjectName(QStringLiteral("clbCommands"));
    // Rows are dragged within the list to change the drawing order.
    m_commands->setDragDropMode(QAbstractItemView::InternalMove);
    // Without this a drag could copy the row, and the list would no longer match the model row for
    // row.
    m_commands->setDefaultDropAction(Qt::MoveAction);
    m_commands->setUniformItemSizes(true);
    // The right button is kept for eventFilter, which opens the row's object when it is released.
    m_commands->setContextMenuPolicy(Qt::PreventContextMenu);
    m_commands->setItemDelegate(new TCommandRowDelegate(m_commands));
    m_commands->viewport()->installEventFilter(this);
    commandsLayout->addWidget(m_commands, 1);
    CreateCommandButtons(commandsLayout);
    // The commands tab is already at index 0; ApplyCardVisibility takes index 1 for the frames.
    CreateFramesTab();
    right->addWidget(m_tabs, 1);
    auto* buttons = new QGridLayout;
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    confirm->setToolTip(QStringLiteral("Confirm (") + Action(QStringLiteral("actConfirm"))->shortcut().toString()
                        + QLatin1Char(')'));
    connect(confirm, &QPushButton::clicked, Action(QStringLiteral("actConfirm")), &QAction::trigger);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, Action(QStringLiteral("actCancel")), &QAction::trigger);
    auto* keys = new QPushButton(QStringLiteral("SK"), this);
    keys->setObjectName(QStringLiteral("btnSaveKeys"));
    keys->setToolTip(QStringLiteral("Save the keys' file"));
    connect(keys, &QPushButton::clicked, this, [this] { SaveKeysFile(); });
    buttons->addWidget(button("actTileWindows", "btnTileWindows"), 0, 0);
    buttons->addWidget(keys, 0, 1);
    buttons->addWidget(confirm, 1, 0);
    buttons->addWidget(cancel, 1, 1);
    right->addLayout(buttons);
    root->addLayout(right);
    m_tabs->setMinimumWidth(260);

    connect(cboShowGrid, &QCheckBox::toggled, this, [this] { ShowViewLayers(); });
    connect(cboHRuler, &QCheckBox::toggled, this, [this] { ShowViewLayers(); });
    connect(cboVRuler, &QCheckBox::toggled, this, [this] { ShowViewLayers(); });
    connect(edtStepHGrid, &QLineEdit::editingFinished, this, [this] { StepsEdited(edtStepHGrid); });
    connect(edtStepVGrid, &QLineEdit::editingFinished, this, [this] { StepsEdited(edtStepVGrid); });
    // For the double click that eventFilter turns into suggested steps.
    edtStepHGrid->installEventFilter(this);
    edtStepVGrid->installEventFilter(this);
    connect(cboSnapPosi, &QCheckBox::toggled, this, [this] { m_model->SetSnapDefaults(cboSnapPosi->isChecked(), cboSnapSize->isChecked()); });
    connect(cboSnapSize, &QCheckBox::toggled, this, [this] { m_model->SetSnapDefaults(cboSnapPosi->isChecked(), cboSnapSize->isChecked()); });
    connect(m_view, &TLayeredView::LayerPressed, this,
            [this](int key, Qt::MouseButton button, Qt::KeyboardModifiers) { ObjectPressed(key, button); });
    // A press on the selection frame is passed on as a press on what it surrounds. Objects go by
    // their id and frames by their index added to kFrameLayerKeyBase, so one number can name
    // either.
    connect(m_view, &TLayeredView::SelectionPressed, this, [this](Qt::MouseButton button) {
        if (SelectedObject() != 0)
            ObjectPressed(SelectedObject(), button);
        else if (SelectedFrame() >= 0)
            ObjectPressed(kFrameLayerKeyBase + SelectedFrame(), button);
    });
    // Clicking beside the objects also forgets pressed buttons, so no half-finished press remains.
    connect(m_view, &TLayeredView::BackgroundPressed, this, [this](Qt::MouseButton) {
        ClearSelection();
        m_leftPress = m_rightPress = false;
    });
    connect(m_view, &TLayeredView::Released, this, [this](Qt::MouseButton button) { WorkReleased(button); });
    connect(m_view, &TLayeredView::Wheel, this,
            [this](int delta, Qt::KeyboardModifiers modifiers) { WorkWheel(delta, modifiers); });
    connect(m_commands, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_commands->row(item);
        // The row is used as an index into the model's objects, so one outside their range is
        // ignored.
        if (row < 0 || row >= int(m_model->Objects().size()))
            return;
        const TVisualObject& object = m_model->Objects()[size_t(row)];
        // Clicking the row of the object already selected does not select it again.
        if (object.Id != SelectedObject())
            SelectObject(object.Id);
        // The boxes take over the clicked object's own snap settings. A box that changes also runs
        // its toggled handler, so these settings become the model's snap defaults too.
        m_filling = true;
        cboSnapPosi->setChecked(object.SnapPosition);
        cboSnapSize->setChecked(object.SnapSize);
        m_filling = false;
    });
    // The proposed rectangle is passed by reference, so SelectionResizing can correct it before
    // the frame takes it.
    m_view->SelectionFrame().SetResizing([this](const QRectF& old, QRectF& proposed, TDragState state, Qt::KeyboardModifiers modifiers) {
        SelectionResizing(old, proposed, state, modifiers);
    });
}

void TfrmVisual::CreateActions()
{
    // VisualActions and m_keys.Shortcuts run in parallel: entry k of one belongs to entry k of the
    // other, here and in the keys file's methods.
    for (size_t k = 0; k < VisualActions().size(); ++k) {
        const TVisualActionInfo& info = VisualActions()[k];
        auto* action = new QAction(QLatin1String(info.Caption), this);
        action->setObjectName(QLatin1String(info.Name));
        action->setShortcut(m_keys.Shortcuts[k]);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_actions[action->objectName()] = action;
    }
    // Looks the action up without a null check, so a name wired here has to be in VisualActions.
    const auto wire = [this](const char* name, auto slot) {
        QAction* action = Action(QLatin1String(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    wire("actConfirm", [this] { actConfirmExecute(); });
    wire("actCancel", [this] { actCancelExecute(); });
    wire("actFirst", [this] { SetCurrentCard(1); });
    // No range check here: on the first card this would ask for card 0, but UpdateCardLabel
    // disables the action there, as it does "actNext" on the last card.
    wire("actPrior", [this] { SetCurrentCard(CurrentCard() - 1); });
    wire("actNext", [this] { SetCurrentCard(CurrentCard() + 1); });
    wire("actLast", [this] { SetCurrentCard(CardCount()); });
    // Disabled below until SetTileWindows supplies the function that gives the window's place.
    wire("actTileWindows", [this] {
        if (m_tile)
            setGeometry(m_tile());
    });
    Action(QStringLiteral("actTileWindows"))->setEnabled(false);
    Action(QStringLiteral("actCmdMovePUp"))->setText(QStringLiteral("-") + QString::number(10));
    Action(QStringLiteral("actCmdMovePDown"))->setText(QStringLiteral("+") + QString::number(10));
}

// Gives null for an unknown name. Many callers use the result at once, so renaming an action means
// changing the names they pass as well.
QAction* TfrmVisual::Action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found != m_actions.end() ? found->second : nullptr;
}

// Null for a row without a button, such as the COMMENT tool that BuildToolPalette leaves out.
QToolButton* TfrmVisual::ToolButton(int toolRow) const
{
    const auto found = m_toolButtons.find(toolRow);
    return found != m_toolButtons.end() ? found->second : nullptr;
}

// Makes one button per tool row, keyed by the row's number, so that a click adds an object of that
// row and ToolButton can find it again.
void TfrmVisual::BuildToolPalette()
{
    for (int row = 0; row < VisualToolCount; ++row) {
        const TVisualTools& tool = VisualToolRow(row);
        if (tool.Directive == QLatin1String("COMMENT"))
            continue;
        auto* button = new QToolButton(m_toolBox);
        button->setObjectName(QStringLiteral("btnTool") + tool.Directive.toString());
        button->setText(tool.Caption.toString());
        if (const QIcon icon = ToolIcon(row); !icon.isNull()) {
            button->setIcon(icon);
            button->setIconSize(QSize(24, 24));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        button->setToolTip(tool.Directive.toString());
        button->setProperty("toolRow", row);
        // The row is captured by value, as the loop's variable is gone when the click comes.
        connect(button, &QToolButton::clicked, this, [this, row] { AddToolObject(row); });
        m_toolButtons[row] = button;
    }
    LayoutToolPalette();
}

// Icons are made on first use and kept by tool row, as the palette and the command list share
// them. With pictures switched off an empty icon is returned and nothing is stored.
QIcon TfrmVisual::ToolIcon(int toolRow)
{
    if (!m_imgButtons)
        return {};
    const auto found = m_toolIcons.find(toolRow);
    if (found != m_toolIcons.end())
        return found->second;
    const QImage picture = VisualToolPicture(toolRow, 24);
    const QIcon icon = picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
    // An empty icon is stored as well, so a tool without a picture is not looked up again.
    m_toolIcons[toolRow] = icon;
    return icon;
}

void TfrmVisual::LayoutToolPalette()
{
    // Two columns filled row by row, the box's height shared by 21 rows.
    const int width = scbTools->viewport()->width() / 2;
    // Room for a picture 24 pixels high when the buttons carry one.
    const int height = std::max(m_imgButtons ? 28 : 22, scbTools->viewport()->height() / kPaletteRows);
    // Even positions go left, odd ones right: the button at index 5 lies in the right column, two
    // rows down.
    int index = 0;
    for (auto& [row, button] : m_toolButtons) {
        button->setGeometry((index % 2) * width, (index / 2) * height, width, height);
        ++index;
    }
    // An odd count is rounded up to a full row: 7 buttons need (7 + 1) / 2 = 4 rows. When that
    // exceeds the viewport, the scroll area scrolls.
    m_toolBox->setMinimumHeight(((index + 1) / 2) * height);
}

// Serves the palette's viewport, the step boxes, the move and alignment buttons and the command
// list. Returning true keeps the event from the widget; where it goes on to the base class, the
// widget still handles it itself.
bool TfrmVisual::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scbTools->viewport() && event->type() == QEvent::Resize)
        LayoutToolPalette();
    // Double-clicking a step box: 100 across; down, the steps that make
    // square cells.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == edtStepHGrid || watched == edtStepVGrid)) {
        if (watched == edtStepHGrid) {
            edtStepHGrid->setText(QStringLiteral("100"));
        } else {
            double across = 0;
            const TVisualCard& card = m_model->Card();
            // On a card 6 wide and 9 high, 100 steps across give 100 x 9 / 6 = 150 down, so a cell
            // measures 0.06 both ways. Without a readable number or a card width the box keeps its
            // text.
            if (TryDotStrToFloat(edtStepHGrid->text().trimmed(), across) && card.Width > 0)
                edtStepVGrid->setText(FloatToDotStr(across * card.Height / card.Width));
        }
        // Setting a text from code does not send editingFinished, so the edit is reported by hand.
        StepsEdited(static_cast<QLineEdit*>(watched));
        return true;
    }
    // A move button held: the timer nudges until it is let go.
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    auto* move = qobject_cast<QToolButton*>(watched);
    // The cast gives null for a watched object that is no tool button; the name's prefix then
    // picks the move buttons out of the rest.
    if ((press || release) && move && move->objectName().startsWith(QLatin1String("btnMove"))) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress
            && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
            static const std::map<QString, int> kDirections = {
                {QStringLiteral("btnMoveUp"), 1}, {QStringLiteral("btnMoveRight"), 2},
                {QStringLiteral("btnMoveDown"), 3}, {QStringLiteral("btnMoveLeft"), 4}};
            // The lookup throws for a name not in the table, so a new button with the "btnMove"
            // prefix needs an entry here. The number is what NudgeSelected gets at each tick.
            m_moveDirection = kDirections.at(move->objectName());
            tmrMove->start(mouse->button() == Qt::LeftButton ? 100 : 10);
        } else if (event->type() == QEvent::MouseButtonRelease
                   && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
            // Letting go of either button ends the repeat, even while the other is still down.
            m_moveDirection = 0;
            tmrMove->stop();
        }
    }
    // Releasing the right button on an alignment button stretches the
    // object to the card's edges.
    if (const QVariant align = watched->property("alignCaption"); align.isValid() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The button is recognised by its "alignCaption" property, whose text names the alignment;
        // the second argument asks for the stretching.
        AlignCurrent(align.toString(), true);
        return true;
    }
    // Releasing the right button on a row: that row, modified.
    if (watched == m_commands->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (QListWidgetItem* item = m_commands->itemAt(mouse->position().toPoint())) {
                m_commands->setCurrentItem(item);
                actObjectModExecute();
            }
            // Consumed over the empty part of the list too, where there is no row to open.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Settings ----

void TfrmVisual::ReadOptions()
{
    // The settings file read once for all of them.
    const TIniFile ini = OpenSettings();
    cboHRuler->setChecked(ReadVisualSwitch(ini, "vis_show_hruler"));
    cboVRuler->setChecked(ReadVisualSwitch(ini, "vis_show_vruler"));
    cboShowGrid->setChecked(ReadVisualSwitch(ini, "vis_show_grid"));
    cboSnapPosi->setChecked(ReadVisualSwitch(ini, "vis_snap_posi"));
    cboSnapSize->setChecked(ReadVisualSwitch(ini, "vis_snap_size"));
    cboSnapPosiAll->setChecked(ReadVisualSwitch(ini, "vis_snap_posi_all"));
    cboSnapSizeAll->setChecked(ReadVisualSwitch(ini, "vis_snap_size_all"));
    edtStepHGrid->setText(StepsText(ReadVisualHSteps(ini)));
    edtStepVGrid->setText(StepsText(ReadVisualVSteps(ini)));
    // The steps go into the card through HSteps and VSteps, so a stored value that the grid
    // refuses arrives as 100.
    ChangeCard([this](TVisualCard& card) {
        card.HSteps = HSteps();
        card.VSteps = VSteps();
    });
    // What was read is remembered for the destructor, which writes the switch back only when it
    // differs.
    m_visualUpdateRead = ini.ReadBool(kSection, QStringLiteral("vis_update"), true);
    cboVisualUpdate->setChecked(m_visualUpdateRead);
    m_view->SelectionFrame().SetHandleSize(ini.ReadInteger(QStringLiteral("main"), QStringLiteral("handle_size_vs"), 3));
}

namespace {

// A step box's number; 100 for a box that holds none (or none yet), or
// one the grid cannot take.
double StepsOf(const QLineEdit* box)
{
    // The checks stop at the first that fails, so a box not created yet is never read.
    double value = 0;
    return box && TryDotStrToFloat(box->text().trimmed(), value) && GridStepsRefusal(box->text()).isEmpty() ? value
                                                                                                              : 100;
}

} // namespace

double TfrmVisual::HSteps() const
{
    return StepsOf(edtStepHGrid);
}

double TfrmVisual::VSteps() const
{
    return StepsOf(edtStepVGrid);
}

// Stores the view's options and records whether the window counts as confirmed. The "vis_update"
// switch is not among them, as the destructor handles it however the window closes.
void TfrmVisual::SaveOptions(bool confirmed)
{
    IniWriteBool(kSection, QStringLiteral("vis_show_hruler"), cboHRuler->isChecked());
    IniWriteBool(kSection, QStringLiteral("vis_show_vruler"), cboVRuler->isChecked());
    IniWriteBool(kSection, QStringLiteral("vis_show_grid"), cboShowGrid->isChecked());
    // Taken from HSteps and VSteps rather than the boxes' text, so an unusable entry is stored as
    // 100.
    IniWriteFloat(kSection, QStringLiteral("vis_steph_grid"), HSteps());
    IniWriteFloat(kSection, QStringLiteral("vis_stepv_grid"), VSteps());
    IniWriteBool(kSection, QStringLiteral("vis_snap_posi"), cboSnapPosi->isChecked());
    IniWriteBool(kSection, QStringLiteral("vis_snap_size"), cboSnapSize->isChecked());
    IniWriteBool(kSection, QStringLiteral("vis_snap_posi_all"), cboSnapPosiAll->isChecked());
    IniWriteBool(kSection, QStringLiteral("vis_snap_size_all"), cboSnapSizeAll->isChecked());
    m_confirmed = confirmed;
}

// Without a readable file m_keys keeps the shortcuts it had, and these are set on the actions
// again. Problems found while reading are listed one per line below the work area; the label stays
// hidden when there are none.
void TfrmVisual::LoadKeysFile()
{
    QString text;
    const QString file = VisualKeysFileToRead();
    if (QFileInfo::exists(file) && ReadTextFile(file, text))
        m_keys.Read(text);
    for (size_t k = 0; k < VisualActions().size(); ++k)
        if (QAction* action = Action(QLatin1String(VisualActions()[k].Name)))
            action->setShortcut(m_keys.Shortcuts[k]);
    labKeys->setText(m_keys.Problems.join(QLatin1Char('\n')));
    labKeys->setVisible(!m_keys.Problems.isEmpty());
}

// The shortcuts are collected from the actions into m_keys and then written as text. An existing
// file is replaced only after a plain "Yes"; any other answer leaves both the file and m_keys
// untouched.
void TfrmVisual::SaveKeysFile()
{
    const QString file = VisualKeysFileToWrite();
    if (QFileInfo::exists(file)
        && Ask(QStringLiteral("Do you want to overwrite the keys' file?"), QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    for (size_t k = 0; k < VisualActions().size(); ++k)
        if (QAction* action = Action(QLatin1String(VisualActions()[k].Name)))
            m_keys.Shortcuts[k] = action->shortcut();
    // A failed write shows the writer's message and returns before the news that the file was
    // saved.
    QString error;
    if (!WriteTextFile(file, m_keys.Text(), &error)) {
        Say(error);
        return;
    }
    Say(QStringLiteral("File saved <") + kVisualKeysFileName + QLatin1Char('>'));
}

// ---- Questions ----

QMessageBox::StandardButton TfrmVisual::Ask(const QString& question, QMessageBox::StandardButtons buttons)
{
    // A function set in m_ask answers in place of the message box, so a question need not stop for
    // the user. Say works the same way with m_say.
    if (m_ask)
        return m_ask(question, buttons);
    return QMessageBox::question(this, windowTitle(), question, buttons);
}

void TfrmVisual::Say(const QString& text)
{
    if (m_say)
        m_say(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

// An empty function disables the action again.
void TfrmVisual::SetTileWindows(std::function<QRect()> tile)
{
    m_tile = std::move(tile);
    Action(QStringLiteral("actTileWindows"))->setEnabled(bool(m_tile));
}

// ---- Cards ----

QString TfrmVisual::DrawnFrom(const TVisualObject& object)
{
    // Joins the fields a picture is drawn from into one text that can be compared. The separator
    // keeps field borders apart: "ab" and "c" must not give the same text as "a" and "bc".
    return QStringList{object.Params, object.Data, object.DataLabel, object.RangeLabel, object.RangeValue,
                       object.RangeText}
        .join(QChar(1));
}

// The change is made on a copy that goes back whole through SetCard, so the model learns of it in
// one step however many fields were touched.
void TfrmVisual::ChangeCard(const std::function<void(TVisualCard&)>& change)
{
    TVisualCard card = m_model->Card();
    change(card);
    m_model->SetCard(card);
}

// A null deck is remembered, but the card keeps its last facts. Nothing is drawn here: the
// renderer for the new deck is made by LoadVisualSection.
void TfrmVisual::SetDeck(TDeck* deck)
{
    m_deck = deck;
    if (!deck)
        return;
    // The deck's facts; what the window decides (its scale, the grid) kept.
    const TVisualCard was = m_model->Card();
    TVisualCard card = VisualCardOf(*deck);
    card.WorkWidth = was.WorkWidth;
    card.WorkHeight = was.WorkHeight;
    card.HSteps = was.HSteps;
    card.VSteps = was.VSteps;
    m_model->SetCard(card);
}

void TfrmVisual::SetCardWidth(double width)
{
    ChangeCard([width](TVisualCard& card) { card.Width = width; });
}

void TfrmVisual::SetCardHeight(double height)
{
    ChangeCard([height](TVisualCard& card) { card.Height = height; });
}

// A count below 1 becomes 1, so there is always a card to show.
void TfrmVisual::SetCardCount(int count)
{
    ChangeCard([count](TVisualCard& card) { card.CardCount = std::max(1, count); });
}

// Only the model is told; CardsChanged is what brings the label and the layers up to date.
void TfrmVisual::SetCurrentCard(int card)
{
    m_model->SetCurrentCard(card);
}

// The label is updated even without a renderer. Visibility is applied at each call, but pictures
// that depend on the card are redrawn only when the card differs from the one last shown.
void TfrmVisual::CardsChanged()
{
    UpdateCardLabel();
    if (!m_renderer)
        return;
    ApplyCardVisibility();
    if (m_shownCard != CurrentCard()) {
        m_shownCard = CurrentCard();
        // Set before the redraw, which works out its values on the drawing deck and would
        // otherwise use the previous card's number.
        m_drawDeck->Run.Counters.CardNumber = m_shownCard;
        RerenderCardDependent();
    }
}

// The four actions are disabled where they lead nowhere. With a single card, 1 is both first and
// last, so all four are off.
void TfrmVisual::UpdateCardLabel()
{
    const int current = CurrentCard();
    const int count = CardCount();
    labCard->setText(QString::number(current) + QStringLiteral(" / ") + QString::number(count));
    Action(QStringLiteral("actFirst"))->setEnabled(current != 1);
    Action(QStringLiteral("actPrior"))->setEnabled(current != 1);
    Action(QStringLiteral("actNext"))->setEnabled(current != count);
    Action(QStringLiteral("actLast"))->setEnabled(current != count);
}

// Puts the current card's state on both sides: the check mark of the row and the visibility of the
// layer. A layer takes the mouse only while it is shown, not locked and the frames tab is not in
// front.
void TfrmVisual::ApplyCardVisibility()
{
    // The old value is kept and put back at the end, so a caller that had already set the flag
    // finds it still set.
    const bool filling = std::exchange(m_filling, true);
    const bool framesTab = m_tabs->currentIndex() == 1;
    for (const TVisualObject& object : m_model->Objects()) {
        const bool shown = m_model->ShownOnCard(object, CurrentCard());
        // The list may not have the row yet, in which case only the layer is treated.
        if (QListWidgetItem* item = m_commands->item(object.Index))
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        if (m_view->HasLayer(object.Id)) {
            m_view->SetLayerVisible(object.Id, shown);
            m_view->SetLayerMouse(object.Id, shown && !object.Locked && !framesTab);
        }
    }
    m_filling = filling;
    // A selection frame must not stay around an object the current card hides.
    if (SelectedObject() != 0 && !m_view->LayerVisible(SelectedObject()))
        ClearSelection();
}

// ---- The work area ----

QSizeF TfrmVisual::Work() const
{
    const TVisualCard& card = m_model->Card();
    return QSizeF(card.WorkWidth, card.WorkHeight);
}

QSizeF TfrmVisual::WorkSize() const
{
    return Work();
}

// Forces the layout of a window not shown yet, so that ScaleWorkArea finds the view's real size
// instead of scaling again at the first showing.
void TfrmVisual::LayOut()
{
    ensurePolished();
    if (layout())
        layout()->activate();
}

// A size of zero is replaced by 6 by 9 before scaling, because ScaleWorkArea divides by the card's
// sides. The label boxes are then filled from the card's label names.
void TfrmVisual::PrepareWorkArea()
{
    ChangeCard([](TVisualCard& card) {
        if (card.Width == 0)
            card.Width = 6;
        if (card.Height == 0)
            card.Height = 9;
    });
    ScaleWorkArea();
    const QStringList& labels = m_model->Card().LabelNames;
    // Both boxes are emptied first, or a second call would add the names again.
    cboLabNam->clear();
    cboLabRng->clear();
    cboLabNam->addItems(labels);
    cboLabRng->addItems(labels);
    edtRangeValue->clear();
}

// Picks the pixels the card is worked on at, stores them in the model's card and marks the grid
// and rulers for redrawing. Objects keep their old pictures, so a caller that has already drawn
// some must render them again, as showEvent does.
void TfrmVisual::ScaleWorkArea()
{
    // The view's room without scroll bars, which follows from the view's
    // own size: a window laid out before it shows has it already.
    const QSize viewSize = m_view->maximumViewportSize();
    m_scaledFor = viewSize;
    const int scrollBar = m_view->verticalScrollBar()->sizeHint().width();
    const double cardWidth = m_model->Card().Width;
    const double cardHeight = m_model->Card().Height;
    double width = 0;
    double height = 0;
    // A card that fits is shown at 100 pixels per unit: 6 by 9 becomes 600 by 900. Otherwise its
    // longer side is fitted to the view.
    if (cardWidth * 100 < viewSize.width() && cardHeight * 100 < viewSize.height()) {
        width = RoundHalfEvenInt(cardWidth * 100);
        height = RoundHalfEvenInt(cardHeight * 100);
    } else if (cardWidth > cardHeight) {
        width = std::max(100, RoundUp(double(viewSize.width() - scrollBar)) / 100 * 100);
        height = RoundHalfEvenInt(width * cardHeight / cardWidth);
    } else {
        // The integer division cuts to whole hundreds: a view 820 high with a scroll bar of 15
        // leaves 805, which gives 800, and a card of 6 by 9 is then 800 x 6 / 9, rounded to 533,
        // wide. The side never falls below 100.
        height = std::max(100, RoundUp(double(viewSize.height() - scrollBar)) / 100 * 100);
        width = RoundHalfEvenInt(height * cardWidth / cardHeight);
    }
    ChangeCard([width, height](TVisualCard& card) {
        card.WorkWidth = width;
        card.WorkHeight = height;
    });
    m_view->SetCardSize(Work());
    // Ruler pictures are made for one scale; cleared here, they are made anew when next shown.
    // RedrawGrid does the same for the grid.
    m_rulerDrawn[0] = m_rulerDrawn[1] = false;
    RedrawGrid();
}

void TfrmVisual::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window laid out only now, at its first showing (not by LayOut
    // before), gets the scale of the view it has: the objects are drawn
    // again at it.
    if (m_model->Card().Width > 0 && m_view->maximumViewportSize() != m_scaledFor) {
        ScaleWorkArea();
        for (const TVisualObject& object : m_model->Objects())
            RenderObject(object.Id);
        // Frames are drawn in work pixels as well and have to follow the new scale with the
        // objects.
        RenderFrames();
    }
}

// Carries the steps of the boxes into the card and marks the grid's picture as out of date. The
// rulers do not depend on the steps and stay.
void TfrmVisual::RedrawGrid()
{
    const double hSteps = HSteps();
    const double vSteps = VSteps();
    ChangeCard([hSteps, vSteps](TVisualCard& card) {
        card.HSteps = hSteps;
        card.VSteps = vSteps;
    });
    // The picture is made when the grid is shown: most openings never show it.
    m_gridDrawn = false;
    ShowViewLayers();
}

void TfrmVisual::DrawGrid()
{
    // Rounded up, so a fraction of a pixel at the right or lower edge is still covered.
    const int w = RoundUp(Work().width());
    const int h = RoundUp(Work().height());
    m_view->SetLayer(kGridLayer, VisualGridPicture(w, h, HSteps(), VSteps()), QRectF(0, 0, w, h), kGridStacking, 1,
                     false);
    m_gridDrawn = true;
}

// Draws three sets of ticks, at tenths, halves and whole units, with longer lines for the larger
// steps and a number at each whole one. For a width of 6 on 600 pixels the first ticks fall at 600
// / 60 - 1 = 9, 600 / 12 - 1 = 49 and 600 / 6 - 1 = 99.
void TfrmVisual::DrawRuler(bool horizontal)
{
    // Both rulers take their thickness from the height, so they match. A height of 900 gives 45,
    // and ticks 11, 15 and 22 pixels long.
    const int thickness = RoundUp(Work().height() / 20);
    const double length = horizontal ? m_model->Card().Width : m_model->Card().Height;
    const double pixels = horizontal ? Work().width() : Work().height();
    const int extent = RoundUp(pixels);
    QImage ruler = horizontal ? WhiteTransparent(extent, thickness) : WhiteTransparent(thickness, extent);
    QPainter painter(&ruler);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const auto tick = [&](int at, int size) {
        if (horizontal)
            painter.drawLine(at, 0, at, size - 1);
        else
            painter.drawLine(0, at, size - 1, at);
    };
    // A side of zero leaves the ruler blank, as the positions below divide by the length.
    if (length > 0) {
        for (int q = 1; q <= int(std::trunc(length * 10)); ++q)
            tick(RoundHalfEvenInt(pixels * q / (length * 10)) - 1, thickness / 4);
        for (int q = 1; q <= int(std::trunc(length * 2)); ++q)
            tick(RoundHalfEvenInt(pixels * q / (length * 2)) - 1, thickness / 3);
        for (int q = 1; q <= int(std::trunc(length)); ++q) {
            const int at = RoundHalfEvenInt(pixels * q / length) - 1;
            tick(at, thickness / 2);
            const QPoint label = horizontal ? QPoint(at - thickness / 20, thickness / 2)
                                            : QPoint(thickness / 2, at - thickness / 10);
            painter.drawText(QRect(label, QSize(40, 20)), Qt::AlignLeft | Qt::AlignTop, QString::number(q));
        }
    }
    // The painter has to let go of the image before it is moved into the layer.
    painter.end();
    // The size is read now because the next statement moves the image away.
    const QRectF place(QPointF(0, 0), ruler.size());
    m_view->SetLayer(horizontal ? kHRulerLayer : kVRulerLayer, std::move(ruler), place, kRulerStacking, 1, false);
    m_rulerDrawn[horizontal ? 0 : 1] = true;
}

// Called on each toggle and after a change of scale or steps. While the work area has no size
// nothing is drawn, and the pictures stay marked as missing for a later call.
void TfrmVisual::ShowViewLayers()
{
    // Each picture is made the first time it shows at the work area's scale.
    const bool scaled = !Work().isEmpty();
    if (scaled && cboShowGrid->isChecked() && !m_gridDrawn)
        DrawGrid();
    if (scaled && cboHRuler->isChecked() && !m_rulerDrawn[0])
        DrawRuler(true);
    if (scaled && cboVRuler->isChecked() && !m_rulerDrawn[1])
        DrawRuler(false);
    m_view->SetLayerVisible(kGridLayer, cboShowGrid->isChecked());
    m_view->SetLayerVisible(kHRulerLayer, cboHRuler->isChecked());
    m_view->SetLayerVisible(kVRulerLayer, cboVRuler->isChecked());
}

// ---- The section ----

void TfrmVisual::LoadVisualSection(const QString& text)
{
    // Made before the model reads the section, as layers drawn during the reading need the
    // renderer. Without a deck or an engine the section is still read.
    if (m_deck && m_engine)
        MakeRenderer();
    m_model->SetSnapDefaults(cboSnapPosi->isChecked(), cboSnapSize->isChecked());
    // A closing line break leaves an empty last piece, which is dropped, and carriage returns are
    // cut off: "a\r\nb\r\n" gives the two lines "a" and "b". Other empty lines are kept.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // These notes are kept by object id and describe the previous section's objects, so they go
    // before new ones are read.
    m_drawnAt.clear();
    m_half.clear();
    // Noted before the reading, so CardsChanged does not take the current card for a new one and
    // redraw.
    m_shownCard = CurrentCard();
    // The rows, the layers and the frames follow the model's reading.
    m_model->Load(lines);
    m_model->Placement().Reset();
    ApplyCardVisibility();
    // Comes last, so the freshly opened section starts with no object or frame selected and empty
    // boxes.
    ClearSelection();
}

void TfrmVisual::MakeRenderer()
{
    m_drawDeck = VisualEditorDeck(*m_deck);
    // The drawing deck needs the current card's number before the first picture is made from it.
    m_drawDeck->Run.Counters.CardNumber = CurrentCard();
    // The HTML definitions renamed away in the wizard are the deck's no more.
    const auto& dropped = m_model->DroppedDefinitions();
    for (const auto& [tool, name] : dropped) {
        // A tool that is neither the font nor the image is treated as a key.
        if (tool == kToolHtmlFont)
            m_drawDeck->Run.HtmlFonts.Delete(name);
        else if (tool == kToolHtmlImage)
            DeleteHtmlImage(m_drawDeck->Run.HtmlImages, name);
        else
            DeleteHtmlKey(m_drawDeck->Run.HtmlKeys, name, true);
    }
    // Records how many dropped definitions this deck already reflects.
    m_droppedDrawn = dropped.size();
    m_renderer = std::make_unique<TVisualRenderer>(*m_engine, *m_drawDeck);
    // Conditions and braces are worked out on the drawing deck.
    TCardRun* run = &m_drawDeck->Run;
    // The card holds a pointer into the drawing deck, so it has to be set again whenever that deck
    // is replaced.
    ChangeCard([run](TVisualCard& card) { card.Run = run; });
}

bool TfrmVisual::RealTimeUpdate() const
{
    return cboVisualUpdate->isChecked();
}

QString TfrmVisual::SaveVisualSection() const
{
    return m_model->SaveVisualSection();
}

// Adds the row at the end of the list. RefreshRow and ApplyCardVisibility find rows by the
// object's index, so objects must be appended in the model's order.
void TfrmVisual::AppendRow(const TVisualObject& object)
{
    const bool filling = std::exchange(m_filling, true);
    // Made whole before the list takes it: one change to the list.
    auto* item = new QListWidgetItem(object.RowText(false));
    item->setIcon(ToolIcon(object.ToolType));
    // Drag is allowed but dropping onto a row is not, so a dragged row lands between others and
    // never replaces one.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setSizeHint(QSize(0, 24));
    item->setCheckState(m_model->ShownOnCard(object, CurrentCard()) ? Qt::Checked : Qt::Unchecked);
    m_commands->addItem(item);
    m_filling = filling;
}

// Changes the text only; picture and check mark stay. An object without a row yet is passed over.
void TfrmVisual::RefreshRow(const TVisualObject& object)
{
    const bool filling = std::exchange(m_filling, true);
    if (QListWidgetItem* item = m_commands->item(object.Index))
        item->setText(object.RowText(false));
    m_filling = filling;
}

// Converts card units to work pixels. On a card of 6 by 9 at 600 by 900 the scale is 100 both
// ways. An object without a rectangle, or a card without a size, gives an empty place.
QRectF TfrmVisual::ObjectPlace(const TVisualObject& object) const
{
    const TVisualCard& card = m_model->Card();
    if (!object.Rect || card.Width == 0 || card.Height == 0)
        return {};
    const double sx = card.WorkWidth / card.Width;
    const double sy = card.WorkHeight / card.Height;
    const TVisualRect& r = *object.Rect;
    // A negative size is turned round: top 2 and height -1 at scale 100 become top 100 and height
    // 100.
    return QRectF(r.Left * sx, r.Top * sy, r.Width * sx, r.Height * sy).normalized();
}

// Replaces the object's layer with a fresh picture and notes what it was drawn from. When the
// renderer gives no layer, the previous one stays as it was.
void TfrmVisual::RenderObject(int id)
{
    const TVisualObject* object = m_model->Object(id);
    if (!object || !m_renderer)
        return;
    std::optional<TVisualLayer> layer = m_renderer->RenderObject(*m_model, id);
    if (!layer)
        return;
    // Fetched again, as the renderer was handed the model and the earlier pointer is not relied on
    // past that call.
    object = m_model->Object(id);
    const bool shown = m_model->ShownOnCard(*object, CurrentCard());
    // Objects stack in the command list's order, above the card.
    const auto half = m_half.find(id);
    if (half != m_half.end() && half->second) {
        // Shown half see-through, its key colour too.
        QImage opaque(layer->Image.size(), QImage::Format_ARGB32_Premultiplied);
        // The picture is laid on a solid near-white ground first, so its transparent parts are
        // blended at one half too instead of staying invisible.
        opaque.fill(QColor(0xFE, 0xFE, 0xFE));
        QPainter painter(&opaque);
        painter.drawImage(0, 0, layer->Image);
        painter.end();
        m_view->SetLayer(id, std::move(opaque), layer->Location, object->Index + 1, 0.5, shown && !object->Locked);
    } else {
        m_view->SetLayer(id, std::move(layer->Image), layer->Location, object->Index + 1, layer->Opacity, shown && !object->Locked);
    }
    m_view->SetLayerVisible(id, shown);
    // Keeps the object's place, the picture's location and the source text together, so a later
    // change can be compared with what is on screen.
    m_drawnAt[id] = TDrawn{ObjectPlace(*object), layer->Location, DrawnFrom(*object)};
    // The selection frame follows the object's own rectangle, which may differ from where its
    // picture lies.
    if (id == SelectedObject())
        m_view->ShowSelection(ObjectPlace(*object));
}

void TfrmVisual::RerenderCardDependent()
{
    if (!m_renderer)
        return;
    for (int id : TVisualRenderer::CardDependent(*m_model))
        RenderObject(id);
}

// The snap boxes are handed over first, so the model has the current defaults when it creates the
// object.
void TfrmVisual::AddToolObject(int toolRow)
{
    m_model->SetSnapDefaults(cboSnapPosi->isChecked(), cboSnapSize->isChecked());
    // Its row and its layer follow from the model's news.
    const int id = m_model->AddToolObject(toolRow);
    const TVisualObject* object = m_model->Object(id);
    if (!object)
        return;
    // A locked object, or one that got no layer, cannot carry a selection frame; only its row
    // becomes current.
    if (m_view->HasLayer(id) && !object->Locked)
        SelectObject(id);
    else
        m_commands->setCurrentRow(object->Index);
}

// ---- Selection and the selection frame ----

void TfrmVisual::SelectObject(int id)
{
    // An id the model does not know leaves the present selection alone.
    const TVisualObject* object = m_model->Object(id);
    if (!object)
        return;
    if (object->Locked || !m_view->HasLayer(id) || !m_view->LayerVisible(id)) {
        // A row without a layer to select: the row is current, its boxes shown.
        if (SelectedObject() != 0 || SelectedFrame() >= 0)
            ClearSelection();
        m_commands->setCurrentRow(object->Index);
        ShowObjectBoxes(object);
        return;
    }
    // The model is told first; the frame, the row and the boxes then show what it holds.
    m_model->Select(id);
    m_view->ShowSelection(ObjectPlace(*object));
    m_commands->setCurrentRow(object->Index);
    ShowObjectBoxes(object);
}

// Objects and frames are selected separately in the model, so both are cleared; -1 stands for no
// frame and no row, and a null object empties the boxes.
void TfrmVisual::ClearSelection()
{
    m_model->ClearSelection();
    m_model->SelectFrame(-1);
    m_view->HideSelection();
    m_commands->setCurrentRow(-1);
    ShowObjectBoxes(nullptr);
}

// ---- Confirm, Cancel and closing ----

void TfrmVisual::actConfirmExecute()
{
    // The options are stored and the closing marked as settled before accept, so no question about
    // saving follows.
    SaveOptions(true);
    m_closeSettled = true;
    accept();
}

// Asks only when the model has changes; any answer but "Yes" keeps the window open with nothing
// altered.
void TfrmVisual::actCancelExecute()
{
    if (m_model->Modified()
        && Ask(QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_confirmed = false;
    m_closeSettled = true;
    reject();
}

// Escape arrives here without an answer yet and is sent through close, so closeEvent can ask. Once
// that is settled, the base class's closing calls reject again, and this time it goes through.
// Without the flag the two would call each other endlessly.
void TfrmVisual::reject()
{
    if (!m_closeSettled) {
        close();
        return;
    }
    QDialog::reject();
}

// "Cancel" ignores the event and leaves the flag unset, so the next attempt asks again. With "Yes"
// or "No" the base class ends the dialog through reject, so m_confirmed, not the dialog's result
// code, tells the two apart.
void TfrmVisual::closeEvent(QCloseEvent* event)
{
    if (!m_closeSettled) {
        const QMessageBox::StandardButton answer = Ask(QStringLiteral("Do you want to save changes?"),
                                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes)
            SaveOptions(true);
        else
            m_confirmed = false;
        m_closeSettled = true;
    }
    QDialog::closeEvent(event);
}
