/*
 * Lets the user choose an RGB colour with bars, edits, names, random values or a pixel of the
 * screen. The red, green and blue bars hold the current colour; no separate field does. These
 * inputs end in SetComponent, which sets one bar and its edit, then refreshes the swatch, the
 * saturation and brightness bars, the name list and the selection of an attached editor. Blocked
 * signals and m_updating keep such refreshes from counting as user input. PickColor runs the
 * dialog once and returns the result as text.
 */
#include "app/insert/TfrmColor.h"

#include "deck/ColorCensus.h"
#include "images/ColorMath.h"
#include "platform/IniAccess.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NamedColors.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The position is the component index used by SetComponent, trbColor and edtColor, so the order
// must stay red, green, blue.
const char* const kComponentNames[3] = {"Red", "Green", "Blue"};

QSlider* ColorBar(QWidget* parent, const QString& name, int maximum)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(0, maximum);
    bar->setTickInterval(4);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

// Reading the screen needs a platform that lets a program do it (X11).
bool ScreenReadable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

TfrmColor::TfrmColor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Choose a color"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const QString name = QLatin1String(kComponentNames[i]);
        trbColor[i] = ColorBar(this, QStringLiteral("trb") + name, 255);
        edtColor[i] = new QLineEdit(QStringLiteral("0"), this);
        edtColor[i]->setObjectName(QStringLiteral("edt") + name);
        edtColor[i]->setMaximumWidth(50);
        // Lets eventFilter see the double click that gives the component a random value.
        edtColor[i]->installEventFilter(this);
        grid->addWidget(new QLabel(name, this), i, 0);
        grid->addWidget(trbColor[i], i, 1);
        grid->addWidget(edtColor[i], i, 2);
        connect(trbColor[i], &QSlider::valueChanged, this, [this, i](int value) { SetComponent(i, value); });
        // Typing emits textEdited but setText does not, so the text that SetComponent writes back
        // does not come in here again.
        connect(edtColor[i], &QLineEdit::textEdited, this, [this, i](const QString& text) { EditChanged(i, text); });
    }
    trbSaturation = ColorBar(this, QStringLiteral("trbSaturation"), 100);
    trbBrightness = ColorBar(this, QStringLiteral("trbBrightness"), 100);
    grid->addWidget(new QLabel(QStringLiteral("Saturation"), this), 3, 0);
    grid->addWidget(trbSaturation, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Brightness"), this), 4, 0);
    grid->addWidget(trbBrightness, 4, 1);
    connect(trbSaturation, &QSlider::valueChanged, this, &TfrmColor::SaturationMoved);
    connect(trbBrightness, &QSlider::valueChanged, this, &TfrmColor::BrightnessMoved);

    shaColor = new QFrame(this);
    shaColor->setObjectName(QStringLiteral("shaColor"));
    shaColor->setMinimumSize(120, 60);
    shaColor->setFrameShape(QFrame::Box);
    shaColor->setAutoFillBackground(true);
    shaColor->setToolTip(QStringLiteral("Click for a random color"));
    shaColor->installEventFilter(this);
    labColor = new QLabel(this);
    labColor->setObjectName(QStringLiteral("labColor"));
    labColor->setTextInteractionFlags(Qt::TextSelectableByMouse);

    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("Filter"));
    lboColor = new QListWidget(this);
    lboColor->setObjectName(QStringLiteral("lboColor"));
    connect(edtFilter, &QLineEdit::textChanged, this, &TfrmColor::SetFilter);
    connect(lboColor, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseName(item->text()); });
    // Activation covers the Enter key. Where a single click also activates, ChooseName runs twice
    // with the same name and the same result.
    connect(lboColor, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { ChooseName(item->text()); });

    actPicker = new QAction(QStringLiteral("Pick"), this);
    actPicker->setObjectName(QStringLiteral("actPicker"));
    actPicker->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(actPicker);
    if (!ScreenReadable()) {
        actPicker->setEnabled(false);
        actPicker->setToolTip(QStringLiteral("The screen cannot be read on this display system (")
                              + QGuiApplication::platformName() + QStringLiteral(")"));
    }
    connect(actPicker, &QAction::triggered, this, &TfrmColor::StartPicker);
    auto* pick = new QPushButton(QStringLiteral("Pick"), this);
    pick->setObjectName(QStringLiteral("btnPicker"));
    pick->setEnabled(actPicker->isEnabled());
    pick->setToolTip(actPicker->toolTip().isEmpty() ? QStringLiteral("Pick a color from the screen (Ctrl+P)")
                                                    : actPicker->toolTip());
    connect(pick, &QPushButton::clicked, actPicker, &QAction::trigger);
    timPicker = new QTimer(this);
    timPicker->setObjectName(QStringLiteral("timPicker"));
    timPicker->setInterval(100);
    connect(timPicker, &QTimer::timeout, this, &TfrmColor::PickScreenPixel);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* confirm = buttons->addButton(QStringLiteral("Confirm"), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_confirmed = true;
        accept();
    });
    // Escape and the window's close button reach reject() without passing here; m_confirmed then
    // keeps its initial false.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_confirmed = false;
        reject();
    });

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    auto* swatchRow = new QHBoxLayout;
    swatchRow->addWidget(shaColor);
    auto* swatchSide = new QVBoxLayout;
    swatchSide->addWidget(labColor);
    swatchSide->addWidget(pick);
    swatchSide->addStretch();
    swatchRow->addLayout(swatchSide);
    left->addLayout(swatchRow);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(edtFilter);
    right->addWidget(lboColor);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addWidget(buttons);
    resize(620, 380);

    // Calls RefreshName, which uses the bars, the label and the list, so all of them must exist by
    // now. m_editor is still null, so nothing is written into a script.
    SetFilter(QString());
    RefreshSwatch();
    RefreshName();
    // Only the position is kept between uses.
    const int left0 = IniReadInt(QStringLiteral("form_col"), QStringLiteral("win_left"), -1);
    const int top0 = IniReadInt(QStringLiteral("form_col"), QStringLiteral("win_top"), -1);
    // -1 stands for a position that was not saved, so the window is moved when both values are 0
    // or more.
    if (left0 >= 0 && top0 >= 0)
        move(left0, top0);
}

// Saves the position after confirming and cancelling alike. x() and y() include the window frame,
// as move() in the constructor does, so the two fit together.
TfrmColor::~TfrmColor()
{
    StopPicker();
    IniWriteInt(QStringLiteral("form_col"), QStringLiteral("win_left"), x());
    IniWriteInt(QStringLiteral("form_col"), QStringLiteral("win_top"), y());
}

void TfrmColor::SetColorText(const QString& text)
{
    const TColor colour = text.size() < 7 ? 0 : HexToColor(text);
    // Each call refreshes everything, so an attached editor gets the steps in between: from black,
    // "#102030" is written as "#000030", "#002030" and then "#102030".
    SetComponent(2, ColorBlue(colour));
    SetComponent(1, ColorGreen(colour));
    SetComponent(0, ColorRed(colour));
}

TColor TfrmColor::Color() const
{
    return MakeColor(trbColor[0]->value(), trbColor[1]->value(), trbColor[2]->value());
}

QString TfrmColor::ColorText() const
{
    return ColorToHex(Color());
}

void TfrmColor::SetComponent(int index, int value)
{
    // The bars cannot leave 0 to 255 but typed numbers can: 300 becomes 255, -5 becomes 0, and the
    // edit then shows the clamped number. The index is not checked and must be 0 to 2.
    value = qBound(0, value, 255);
    {
        // Without the blocker setValue would emit valueChanged, which calls SetComponent again and
        // would write to the editor twice for one change.
        const QSignalBlocker blockBar(trbColor[index]);
        trbColor[index]->setValue(value);
    }
    edtColor[index]->setText(QString::number(value));
    // While this is set, HsbBarMoved does not turn its bars back into RGB, which could replace the
    // exact colour with a rounded one.
    m_updating = true;
    RefreshSwatch();
    RefreshName();
    m_updating = false;
}

// Text that is not a whole number, such as an emptied edit or "12a", leaves the colour alone and
// the text as typed, so the user can go on. A valid number is written back in plain form: "007"
// turns into "7".
void TfrmColor::EditChanged(int index, const QString& text)
{
    bool whole = false;
    const int value = text.trimmed().toInt(&whole);
    if (whole)
        SetComponent(index, value);
}

void TfrmColor::RefreshSwatch()
{
    const TColor colour = Color();
    QPalette palette = shaColor->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    shaColor->setPalette(palette);
    // The bars follow the colour without moving it again.
    const QSignalBlocker blockSaturation(trbSaturation);
    // Both blockers last to the end of the method and so cover both setValue calls. The
    // constructor calls this method without m_updating set, where the blockers alone keep
    // HsbBarMoved out.
    const QSignalBlocker blockBrightness(trbBrightness);
    trbSaturation->setValue(ColorSaturation(colour));
    trbBrightness->setValue(ColorBrightness(colour));
}

void TfrmColor::RefreshName()
{
    const QString text = ColorText();
    labColor->setText(text);
    const QString name = NamedColorName(text);
    const QList<QListWidgetItem*> shown = name.isEmpty() ? QList<QListWidgetItem*>()
                                                         : lboColor->findItems(name, Qt::MatchExactly);
    // Only rows that passed the filter can be found, so a hidden name clears the mark just as an
    // unnamed colour does. Marking a row does not choose it, since ChooseName is connected to
    // clicks and activation.
    if (shown.isEmpty()) {
        lboColor->clearSelection();
        lboColor->setCurrentRow(-1);
    } else {
        lboColor->setCurrentItem(shown.first());
        lboColor->scrollToItem(shown.first());
    }
    if (m_editor && m_editor->hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        m_editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        m_editor->replaceSelectedText(text);
        // Selects the new text again so that the next change replaces it; with no selection left,
        // the test above would stop further writing. The text has no line break and so ends on
        // lineFrom, even if the old selection spanned lines: seven characters from index 4 give 4
        // to 11.
        m_editor->setSelection(lineFrom, indexFrom, lineFrom, indexFrom + int(text.toUtf8().size()));
    }
}

void TfrmColor::SaturationMoved(int value)
{
    HsbBarMoved(trbSaturation, value);
}

void TfrmColor::BrightnessMoved(int value)
{
    HsbBarMoved(trbBrightness, value);
}

// Replaces saturation or brightness and takes the hue and the other value from the RGB bars. They
// are worked out anew at each move, not remembered from an earlier one.
void TfrmColor::HsbBarMoved(QSlider* bar, int value)
{
    THsb hsb = RGBToHSB(Color());
    (bar == trbSaturation ? hsb.Saturation : hsb.Brightness) = value;
    // The whole result is computed before the first SetComponent, because each of those calls
    // resets the saturation and brightness bars from a colour that is only partly changed.
    const TRgbTriple rgb = HSBToRGB(hsb);
    if (!m_updating) {
        SetComponent(0, rgb.R);
        SetComponent(1, rgb.G);
        SetComponent(2, rgb.B);
    }
    // The bar stays where the user put it.
    const QSignalBlocker block(bar);
    // SetComponent has just set this bar from whole-number RGB values, which may give a
    // neighbouring number. The blocker keeps the correction from starting another move.
    bar->setValue(value);
}

void TfrmColor::SetFilter(const QString& text)
{
    lboColor->clear();
    for (const TDefaultColor& row : NamedColorTable()) {
        const QString name = QString::fromUtf16(row.Name);
        if (text.isEmpty() || name.contains(text, Qt::CaseInsensitive))
            lboColor->addItem(name);
    }
    // Clearing the list dropped the mark on the current colour's name; this sets it again if the
    // name passed the filter.
    RefreshName();
}

void TfrmColor::ChooseName(const QString& name)
{
    const QString value = NamedColorValue(name);
    if (!value.isEmpty())
        SetColorText(value);
}

void TfrmColor::RandomComponent(int index)
{
    // bounded(256) excludes its limit, so the value is 0 to 255.
    SetComponent(index, int(QRandomGenerator::global()->bounded(256)));
}

void TfrmColor::RandomColor()
{
    for (int i = 0; i < 3; ++i)
        RandomComponent(i);
}

// Takes two gestures from the watched controls and swallows them by returning true: a double click
// in an edit, and a mouse button released on the swatch. A double click on the swatch contains two
// releases and so draws two random colours.
bool TfrmColor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 3; ++i)
            if (watched == edtColor[i]) {
                RandomComponent(i);
                return true;
            }
    }
    if (watched == shaColor && event->type() == QEvent::MouseButtonRelease) {
        RandomColor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmColor::StartPicker()
{
    if (!actPicker->isEnabled())
        return;
    timPicker->start();
    // A second start while picking must not connect again, since m_deactivation holds a single
    // handle and StopPicker could cut just that one.
    if (!m_deactivation)
        m_deactivation = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                StopPicker();
        });
}

void TfrmColor::StopPicker()
{
    timPicker->stop();
    if (m_deactivation)
        disconnect(m_deactivation);
    // The emptied handle makes the next StartPicker connect anew, and a repeated StopPicker finds
    // nothing to disconnect.
    m_deactivation = {};
}

bool TfrmColor::Picking() const
{
    return timPicker->isActive();
}

void TfrmColor::changeEvent(QEvent* event)
{
    // The event also comes when the dialog gains the focus, hence the second test. A click in
    // another window thus ends the picking, and the bars keep the last colour read.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        StopPicker();
    QDialog::changeEvent(event);
}

void TfrmColor::PickScreenPixel()
{
    const QPoint at = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        return;
    // The mouse position counts from the desktop's origin, grabWindow from the screen's own
    // corner. With the mouse at 2000,300 on a screen that starts at 1920,0, the pixel read is
    // 80,300.
    const QPoint local = at - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull())
        return;
    const QColor colour = pixel.pixelColor(0, 0);
    SetComponent(2, colour.blue());
    SetComponent(1, colour.green());
    SetComponent(0, colour.red());
}

// An empty result means cancelled, which differs from black, "#000000". Text already written into
// the editor's selection is not taken back here. The dialog's destructor saves its position on
// return.
QString PickColor(const QString& start, QsciScintilla* editor, QWidget* parent)
{
    TfrmColor dialog(parent);
    dialog.SetColorText(start);
    dialog.SetEditor(editor);
    dialog.exec();
    return dialog.Confirmed() ? dialog.ColorText() : QString();
}
