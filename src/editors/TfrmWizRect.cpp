/*
 * Lets the user pick a point or a rectangle on a scaled card. The result lives in m_x, m_y,
 * m_width and m_height, in the unit of m_unit, while pixels exist only in the geometry of m_card
 * and m_rectangle. Input by mouse goes from pixels to values (ClickCard, ReadRectangle); presets
 * and resize steps change the values first and then go back to pixels through PlaceRectangle. Card
 * size, unit and mode must be set before LayoutCard, and the starting values after it, followed by
 * PlaceRectangle.
 */
#include "editors/TfrmWizRect.h"

#include "editors/EditorWidgets.h"

#include "editors/FormPlacementIO.h"
#include "editors/TzubStandardShape.h"
#include "platform/IniAccess.h"
#include "toolkit/Expression.h"
#include "visual/CardPick.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The section holds the window placement as well as the Decimals and ShowCard settings, so the
// constructor and the destructor must use the same one.
const QString kRectSection = QStringLiteral("form_rec");
constexpr int kWorkSide = 516;

} // namespace

TfrmWizRect::TfrmWizRect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizRect"));
    setWindowTitle(QStringLiteral("Pick a point"));
    setMinimumSize(600, 570);

    m_work = new QWidget(this);
    m_work->setObjectName(QStringLiteral("pnWork"));
    m_work->setFixedSize(kWorkSide, kWorkSide);
    m_card = new QWidget(m_work);
    m_card->setObjectName(QStringLiteral("shCard"));
    m_card->setAutoFillBackground(true);
    QPalette white = m_card->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_card->setPalette(white);
    m_card->setStyleSheet(QStringLiteral("#shCard { background: white; border: 1px solid black; }"));
    // The card and the picture on it both need the filter: once the picture is shown it covers the
    // card and receives the clicks itself.
    m_card->installEventFilter(this);
    imgCard = new QLabel(m_card);
    imgCard->setObjectName(QStringLiteral("imgCard"));
    imgCard->setScaledContents(true);
    imgCard->hide();
    imgCard->installEventFilter(this);

    auto* right = new QVBoxLayout;
    const char* names[4] = {"lab1", "lab2", "lab3", "lab4"};
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QLatin1String(names[i]));
        right->addWidget(m_labels[i]);
    }
    tbDecimals = new QSlider(Qt::Horizontal, this);
    tbDecimals->setObjectName(QStringLiteral("tbDecimals"));
    tbDecimals->setRange(0, 3);
    tbDecimals->setTickPosition(QSlider::TicksBelow);
    // A stored value outside the slider's range is pulled back into 0 to 3, and a missing one
    // becomes 2. The signal is connected further down, so setting the value here does not yet call
    // ShowValues.
    tbDecimals->setValue(qBound(0, IniReadInt(kRectSection, QStringLiteral("Decimals"), 2), 3));
    right->addWidget(new QLabel(QStringLiteral("Decimals"), this));
    right->addWidget(tbDecimals);

    auto* presets = new QGridLayout;
    for (int i = 0; i < int(kPickPresets.size()); ++i) {
        const QString caption = kPickPresets[size_t(i)].Caption.toString();
        QPushButton* button = NamedButton(this, QStringLiteral("btnPreset") + QString::number(i), caption);
        connect(button, &QPushButton::clicked, this, [this, i] { ApplyPreset(i); });
        // The first nine presets take a full row each, the rest go three to a row. Index 13, for
        // example, lands in row 9 + 4 / 3 = 10, column 4 % 3 = 1.
        if (i < 9)
            presets->addWidget(button, i, 0, 1, 3);
        else
            presets->addWidget(button, 9 + (i - 9) / 3, (i - 9) % 3);
    }
    right->addLayout(presets);
    auto* sizes = new QHBoxLayout;
    QPushButton* shrink = NamedButton(this, QStringLiteral("btnRectShrink"), QStringLiteral("Shrink"));
    QPushButton* enlarge = NamedButton(this, QStringLiteral("btnRectEnlarge"), QStringLiteral("Enlarge"));
    sizes->addWidget(shrink);
    sizes->addWidget(enlarge);
    right->addLayout(sizes);
    cbShowCard = new QCheckBox(QStringLiteral("Show card"), this);
    cbShowCard->setObjectName(QStringLiteral("cbShowCard"));
    cbShowCard->setChecked(IniReadBool(kRectSection, QStringLiteral("ShowCard"), false));
    right->addWidget(cbShowCard);
    right->addStretch();
    auto* closing = new QHBoxLayout;
    QPushButton* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    QPushButton* confirm = NamedButton(this, QStringLiteral("btnConfirm"), QStringLiteral("Confirm"));
    QPushButton* all = NamedButton(this, QStringLiteral("btnConfirmAll"), QStringLiteral("all"));
    confirm->setDefault(true);
    confirm->setAutoDefault(true);
    closing->addWidget(cancel);
    closing->addWidget(confirm);
    closing->addWidget(all);
    right->addLayout(closing);

    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnRight"));
    side->setLayout(right);
    side->setFixedWidth(250);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_work, 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addWidget(side);

    connect(tbDecimals, &QSlider::valueChanged, this, &TfrmWizRect::ShowValues);
    connect(shrink, &QPushButton::clicked, this, [this] { ResizeByStep(false); });
    connect(enlarge, &QPushButton::clicked, this, [this] { ResizeByStep(true); });
    connect(cbShowCard, &QCheckBox::clicked, this, &TfrmWizRect::ShowCard);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    // Sets the flag before ConfirmAll runs, so the callback already sees Confirmed() as true. The
    // dialog itself closes only after the callback returns.
    connect(all, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        if (ConfirmAll)
            ConfirmAll();
        accept();
    });

    LoadFormPlacement(*this, kRectSection, 780, 570, false);
    // The wheel sizes the rectangle for as long as the picker is open; the
    // wizard's own handling comes back when it closes.
    qApp->installEventFilter(this);
}

// The filter sits on the whole application, so it is taken off first, before the settings are
// written from the widgets, which still exist at this point.
TfrmWizRect::~TfrmWizRect()
{
    qApp->removeEventFilter(this);
    SaveFormPlacement(*this, kRectSection);
    IniWriteInt(kRectSection, QStringLiteral("Decimals"), tbDecimals->value());
    IniWriteBool(kRectSection, QStringLiteral("ShowCard"), cbShowCard->isChecked());
}

int TfrmWizRect::Decimals() const
{
    return tbDecimals->value();
}

void TfrmWizRect::SetDecimals(int decimals)
{
    tbDecimals->setValue(decimals);
}

// Only stores the mode and changes the title. The rectangle shape is made by LayoutCard, so the
// mode has to be known before that call.
void TfrmWizRect::SetMode(TMode mode)
{
    m_mode = mode;
    setWindowTitle(mode == RectangleMode ? QStringLiteral("Pick a rectangle") : QStringLiteral("Pick a point"));
}

// Scales the card into the work area and, in rectangle mode, puts the rectangle in its middle.
// This overwrites all four values through ReadRectangle, so values set earlier are lost in that
// mode.
void TfrmWizRect::LayoutCard()
{
    const QSize size = PickCardShapeSize(m_work->height(), m_cardWidth, m_cardHeight);
    m_card->setGeometry(8, 8, size.width(), size.height());
    imgCard->setGeometry(0, 0, size.width(), size.height());
    if (m_mode == RectangleMode) {
        // The shape is made once and reused when the card is laid out again, which also keeps the
        // signal from being connected twice.
        if (!m_rectangle) {
            m_rectangle = new TzubStandardShape(m_card);
            m_rectangle->setObjectName(QStringLiteral("shRect"));
            m_rectangle->SetLineColour(Qt::black);
            // The shape emits clicked on every release of the left button, also after a drag, so
            // the values and labels follow when the drag ends and not during it.
            connect(m_rectangle, &TzubStandardShape::clicked, this, &TfrmWizRect::ReadRectangle);
        }
        // A quarter in from the left and top at half the card's size: a card 400 pixels wide gives
        // left 100 and width 200.
        m_rectangle->SetBounds(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2);
        m_rectangle->show();
        ReadRectangle();
    }
    ShowCard();
    ShowValues();
}

// Like the other three setters, changes the value and its label but leaves the rectangle where it
// is. Call PlaceRectangle once after the last of them.
void TfrmWizRect::SetX(double x)
{
    m_x = x;
    ShowValues();
}

void TfrmWizRect::SetY(double y)
{
    m_y = y;
    ShowValues();
}

void TfrmWizRect::SetWidth(double width)
{
    m_width = width;
    ShowValues();
}

void TfrmWizRect::SetHeight(double height)
{
    m_height = height;
    ShowValues();
}

// Converts against the card's current pixel size, so LayoutCard must have run. The values are not
// read back afterwards: SetBounds may raise a position to 0 or a size to its minimum, and the
// values still keep what was asked for.
void TfrmWizRect::PlaceRectangle()
{
    if (!m_rectangle)
        return;
    const int w = m_card->width();
    const int h = m_card->height();
    m_rectangle->SetBounds(PickValueToPixels(w, m_x, m_unit, m_cardWidth), PickValueToPixels(h, m_y, m_unit, m_cardHeight),
                           PickValueToPixels(w, m_width, m_unit, m_cardWidth),
                           PickValueToPixels(h, m_height, m_unit, m_cardHeight));
}

// The reverse of PlaceRectangle. Whole pixels are converted, so the values are only as fine as the
// card's scale on screen.
void TfrmWizRect::ReadRectangle()
{
    if (!m_rectangle)
        return;
    const QRect r = m_rectangle->geometry();
    const int w = m_card->width();
    const int h = m_card->height();
    m_x = PickPixelsToValue(w, r.left(), m_unit, m_cardWidth);
    m_y = PickPixelsToValue(h, r.top(), m_unit, m_cardHeight);
    m_width = PickPixelsToValue(w, r.width(), m_unit, m_cardWidth);
    m_height = PickPixelsToValue(h, r.height(), m_unit, m_cardHeight);
    ShowValues();
}

void TfrmWizRect::ClickCard(const QPoint& at)
{
    m_x = PickPixelsToValue(m_card->width(), at.x(), m_unit, m_cardWidth);
    m_y = PickPixelsToValue(m_card->height(), at.y(), m_unit, m_cardHeight);
    ShowValues();
}

void TfrmWizRect::ApplyPreset(int index)
{
    if (index < 0 || index >= int(kPickPresets.size()))
        return;
    const TPickPreset& preset = kPickPresets[size_t(index)];
    // Presets are fractions of the card, so they fit any card size: with a card 8 units wide, an X
    // of 0.25 gives 2.
    const double w = CmToUnit(m_unit, m_cardWidth);
    const double h = CmToUnit(m_unit, m_cardHeight);
    m_x = w * preset.X;
    m_y = h * preset.Y;
    m_width = w * preset.Width;
    m_height = h * preset.Height;
    ShowValues();
    if (m_mode == RectangleMode)
        PlaceRectangle();
}

// Grows or shrinks around the centre: each side moves by one step, so the size changes by two.
// With a step of 0.1, X = 1 and W = 2 become 0.9 and 2.2, and the centre stays at 2. The step
// depends on the decimals chosen on the slider.
void TfrmWizRect::ResizeByStep(bool enlarge)
{
    const double step = PickStepSize(Decimals()) * (enlarge ? 1 : -1);
    m_x -= step;
    m_y -= step;
    m_width += 2 * step;
    m_height += 2 * step;
    ShowValues();
    if (m_mode == RectangleMode)
        PlaceRectangle();
}

QString TfrmWizRect::ValueLabel(int index) const
{
    return index >= 0 && index < 4 ? m_labels[index]->text() : QString();
}

void TfrmWizRect::ShowValues()
{
    const int decimals = Decimals();
    const QString prefixes[4] = {QStringLiteral("X = "), QStringLiteral("Y = "), QStringLiteral("W = "),
                                 QStringLiteral("H = ")};
    const double values[4] = {m_x, m_y, m_width, m_height};
    for (int i = 0; i < 4; ++i) {
        // In point mode the W and H labels are emptied, not hidden, so they keep their place in
        // the layout.
        const bool shown = i < 2 || m_mode == RectangleMode;
        m_labels[i]->setText(shown ? prefixes[i] + PickLabelNumber(values[i], decimals) : QString());
    }
}

void TfrmWizRect::ShowCard()
{
    // CardPicture is asked for only while the box is ticked, and may be unset. In either case a
    // null image hides the label.
    const QImage picture = cbShowCard->isChecked() && CardPicture ? CardPicture() : QImage();
    if (picture.isNull()) {
        imgCard->hide();
        return;
    }
    imgCard->setPixmap(QPixmap::fromImage(picture));
    imgCard->show();
    // The picture and the rectangle are both children of the card, so the picture has to go to the
    // bottom or it would cover the rectangle.
    imgCard->lower();
}

bool TfrmWizRect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // Every wheel turn sizes the rectangle while the picker is open.
        ResizeByStep(static_cast<QWheelEvent*>(event)->angleDelta().y() <= 0);
        // Consuming the event keeps the wheel from also moving the decimals slider when the mouse
        // is over it.
        return true;
    }
    if (m_mode == PointMode && event->type() == QEvent::MouseButtonPress && (watched == m_card || watched == imgCard)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The position is relative to the widget that was hit, so a click on the picture is
            // first mapped to the card. Returning true ends the event, so the click counts once
            // although this filter sits on the application and on the card.
            ClickCard(static_cast<QWidget*>(watched)->mapTo(m_card, mouse->position().toPoint()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
