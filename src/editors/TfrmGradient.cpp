/*
 * Lets the user build a colour expression in a dialog and shows live what it paints. The state
 * being edited sits in m_spec: colour changes are written straight to it and then pushed to the
 * widgets by ShowSpec, while the spin boxes, radio buttons and check box are read back into it by
 * ReadControls. The m_showing flag keeps these two directions from feeding each other. Both paths
 * end in UpdateEnabled and DrawPreview, and the preview is painted from the same text that
 * GetGradient returns. Confirm copies that text into m_result.
 */
#include "editors/TfrmGradient.h"

#include "editors/EditorWidgets.h"

#include "toolkit/ColorTimeGeometry.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewWidth = 249;
constexpr int kPreviewHeight = 145;

QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum, int step, int value)
{
    // The range is set before the value because a new QSpinBox spans 0 to 99 and would clamp a
    // larger start value. Nothing is connected yet, so setValue runs no handler.
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

void Paint(QFrame* swatch, TColor colour)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(ColorToHex(colour)));
}

} // namespace

TfrmGradient::TfrmGradient(const TDeckGradients& gradients, QWidget* parent) : QDialog(parent), m_gradients(gradients)
{
    setObjectName(QStringLiteral("frmGradient"));
    setWindowTitle(QStringLiteral("Insert gradient"));

    // The two ends.
    auto* ends = new QGridLayout;
    shStart = new QFrame(this);
    shStart->setObjectName(QStringLiteral("shStart"));
    shEnd = new QFrame(this);
    shEnd->setObjectName(QStringLiteral("shEnd"));
    for (QFrame* swatch : {shStart, shEnd})
        swatch->setFixedSize(80, 50);
    // Both captions start empty; ShowSpec writes the hex text of the colour into them.
    btnPickStart = NamedButton(this, QStringLiteral("btnPickStart"), QString());
    btnPickEnd = NamedButton(this, QStringLiteral("btnPickEnd"), QString());
    ends->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 0);
    ends->addWidget(new QLabel(QStringLiteral("End"), this), 0, 1);
    ends->addWidget(shStart, 1, 0);
    ends->addWidget(shEnd, 1, 1);
    ends->addWidget(btnPickStart, 2, 0);
    ends->addWidget(btnPickEnd, 2, 1);

    imGradient = new QLabel(this);
    imGradient->setObjectName(QStringLiteral("imGradient"));
    imGradient->setFixedSize(kPreviewWidth, kPreviewHeight);
    // Has the same size as the label, so the pixmap made from it fits without scaling.
    m_preview = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    m_preview.fill(Qt::white);

    // The middle colours.
    lbColors = new QListWidget(this);
    lbColors->setObjectName(QStringLiteral("lbColors"));
    lbColors->setFixedWidth(90);
    auto* listButtons = new QVBoxLayout;
    QPushButton* btnAdd = NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("Add"));
    QPushButton* btnRemove = NamedButton(this, QStringLiteral("btnRemove"), QStringLiteral("Remove"));
    QPushButton* btnMoveUp = NamedButton(this, QStringLiteral("btnMoveUp"), QStringLiteral("Up"));
    QPushButton* btnMoveDown = NamedButton(this, QStringLiteral("btnMoveDown"), QStringLiteral("Down"));
    QPushButton* btnReverse = NamedButton(this, QStringLiteral("btnReverse"), QStringLiteral("Reverse"));
    for (QPushButton* button : {btnAdd, btnRemove, btnMoveUp, btnMoveDown, btnReverse})
        listButtons->addWidget(button);
    listButtons->addStretch();

    // Gradient or random colours.
    auto* mode = new QGroupBox(this);
    mode->setObjectName(QStringLiteral("rgRandom"));
    rbGradient = new QRadioButton(QStringLiteral("Gradient"), mode);
    rbGradient->setObjectName(QStringLiteral("rbGradient"));
    rbRandom = new QRadioButton(QStringLiteral("Random"), mode);
    rbRandom->setObjectName(QStringLiteral("rbRandom"));
    // Must stay ahead of the toggled connection below: the spin boxes are still null here, and
    // ReadControls would dereference them.
    rbGradient->setChecked(true);
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(rbGradient);
    modeLayout->addWidget(rbRandom);

    auto* gradient = new QGridLayout;
    labAngle = new QLabel(QStringLiteral("Angle"), this);
    labAngle->setObjectName(QStringLiteral("labAngle"));
    // Holds either an angle or one of the shape constants, since both are kept in m_spec.Angle. A
    // shape constant has to lie within this range, or setValue would clamp it to another value.
    speAngle = Spin(this, "speAngle", 0, 500, 1, 0);
    gradient->addWidget(labAngle, 0, 0);
    gradient->addWidget(speAngle, 0, 1);
    const struct {
        const char* Name;
        const char* Caption;
        int Angle;
    } shapes[] = {{"btnGradLinear", "Linear", kGradientLinear},   {"btnGradRadial", "Radial", kGradientRadial},
                  {"btnGradEllipse", "Ellipse", kGradientEllipse}, {"btnGradSquare", "Square", kGradientSquare},
                  {"btnGradRhombus", "Rhombus", kGradientRhombus}, {"btnGradConic", "Conic", kGradientConic}};
    int index = 0;
    for (const auto& shape : shapes) {
        QPushButton* button = NamedButton(this, QLatin1String(shape.Name), QString::fromLatin1(shape.Caption));
        // Copied so that the lambda holds the number itself; shapes is a local array that is gone
        // once the constructor returns. A click changes speAngle, and its valueChanged signal then
        // carries the shape into m_spec.
        const int angle = shape.Angle;
        connect(button, &QPushButton::clicked, this, [this, angle] { speAngle->setValue(angle); });
        // Three buttons to a row, under the angle row: index 4, Rhombus, lands in row 1 + 4 / 3 =
        // 2, column 4 % 3 = 1.
        gradient->addWidget(button, 1 + index / 3, index % 3);
        m_shapeButtons.append(button);
        ++index;
    }

    auto* random = new QGridLayout;
    spePerc = Spin(this, "spePerc", 0, 100, 5, 0);
    speAnt = Spin(this, "speAnt", 0, 100, 1, 1);
    speStripes = Spin(this, "speStripes", 0, 100, 1, 0);
    speNoise = Spin(this, "speNoise", 0, 100, 1, 0);
    cboNoCont = new QCheckBox(QStringLiteral("No cont."), this);
    cboNoCont->setObjectName(QStringLiteral("cboNoCont"));
    const QList<QPair<QString, QSpinBox*>> spins{{QStringLiteral("%"), spePerc},
                                                 {QStringLiteral("Smooth"), speAnt},
                                                 {QStringLiteral("Stripes"), speStripes},
                                                 {QStringLiteral("Noise"), speNoise}};
    for (int i = 0; i < spins.size(); ++i) {
        auto* label = new QLabel(spins.at(i).first, this);
        label->setBuddy(spins.at(i).second);
        // Two pairs of label and box to a row: i = 3, Noise, gives row 1 with the label in column
        // 2 and the box in column 3.
        random->addWidget(label, i / 2, (i % 2) * 2);
        random->addWidget(spins.at(i).second, i / 2, (i % 2) * 2 + 1);
        // The labels are collected along with their boxes so that UpdateEnabled greys both.
        m_randomControls << label << spins.at(i).second;
    }
    random->addWidget(cboNoCont, 2, 0, 1, 2);
    m_randomControls << cboNoCont;

    auto* btnCancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    auto* btnConfirm = NamedButton(this, QStringLiteral("btnConfirm"), QStringLiteral("Confirm"));
    btnConfirm->setDefault(true);
    btnConfirm->setAutoDefault(true);

    auto* left = new QVBoxLayout;
    left->addLayout(ends);
    left->addWidget(imGradient);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lbColors);
    middle->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(mode);
    right->addLayout(gradient);
    right->addLayout(random);
    right->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnConfirm);
    right->addLayout(bottom);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(middle);
    top->addLayout(right);

    connect(btnPickStart, &QPushButton::clicked, this, [this] { PickEnd(true); });
    connect(btnPickEnd, &QPushButton::clicked, this, [this] { PickEnd(false); });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGradient::AddColor);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmGradient::RemoveColor);
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { MoveColor(-1); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { MoveColor(1); });
    connect(btnReverse, &QPushButton::clicked, this, &TfrmGradient::Reverse);
    connect(lbColors, &QListWidget::itemDoubleClicked, this, &TfrmGradient::EditColor);
    // The two radio buttons exclude each other, so a switch in either direction toggles this one
    // and a single connection covers both.
    connect(rbGradient, &QRadioButton::toggled, this, [this] { ReadControls(); });
    for (QSpinBox* spin : {speAngle, spePerc, speAnt, speStripes, speNoise})
        connect(spin, &QSpinBox::valueChanged, this, [this] { ReadControls(); });
    connect(cboNoCont, &QCheckBox::toggled, this, [this] { ReadControls(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        // Taken before accept, so that Result() is already filled when exec returns.
        m_result = GetGradient();
        accept();
    });

    // The widgets still show their construction values; this brings them in line with the default
    // m_spec and paints the first preview.
    ShowSpec();
    resize(569, 266);
    // At least 569 by 266, but larger where the layout asks for it: a hint of 600 by 250 gives 600
    // by 266. It follows ShowSpec so that the colour captions count in the hint.
    setFixedSize(sizeHint().expandedTo(QSize(569, 266)));
}

void TfrmGradient::SetGradient(const QString& expression)
{
    // The present spec is handed in with the text, and the returned one replaces it whole.
    m_spec = ReadGradientText(expression, m_spec);
    ShowSpec();
}

QString TfrmGradient::GetGradient() const
{
    // Built from m_spec, not from the widgets, so it is only current because each handler updates
    // m_spec first.
    return GradientText(m_spec);
}

QImage TfrmGradient::Preview() const
{
    return m_preview;
}

void TfrmGradient::SetStartColor(TColor colour)
{
    m_spec.Start = colour;
    ShowSpec();
}

void TfrmGradient::SetEndColor(TColor colour)
{
    m_spec.End = colour;
    ShowSpec();
}

void TfrmGradient::ShowSpec()
{
    // Each setter below can emit a change signal that calls ReadControls. Without the flag,
    // setting speAngle would copy the old spePerc value into m_spec.Percent before the new one had
    // been shown, and the loaded value would be lost.
    m_showing = true;
    Paint(shStart, m_spec.Start);
    Paint(shEnd, m_spec.End);
    btnPickStart->setText(ColorToHex(m_spec.Start));
    btnPickEnd->setText(ColorToHex(m_spec.End));
    // Remembered here because clear() drops the current row.
    const int row = lbColors->currentRow();
    lbColors->clear();
    for (TColor colour : m_spec.Middles)
        lbColors->addItem(ColorToHex(colour));
    // Keeps the selection at its row, or at the last one when the list got shorter: after removing
    // row 2 of three, qMin(2, 1) selects row 1. With no selection or an empty list the result is
    // -1, which selects nothing.
    lbColors->setCurrentRow(qMin(row, lbColors->count() - 1));
    (m_spec.Random ? rbRandom : rbGradient)->setChecked(true);
    speAngle->setValue(m_spec.Angle);
    spePerc->setValue(m_spec.Percent);
    speAnt->setValue(m_spec.Smooth);
    speStripes->setValue(m_spec.Stripes);
    speNoise->setValue(m_spec.Noise);
    cboNoCont->setChecked(m_spec.NoContinuation);
    m_showing = false;
    UpdateEnabled();
    DrawPreview();
}

void TfrmGradient::ReadControls()
{
    // The change came from ShowSpec, so m_spec already holds the right values.
    if (m_showing)
        return;
    // Colours are not read here, as their handlers write m_spec directly. A new option needs a
    // line both here and in ShowSpec, or it will be lost in one direction.
    m_spec.Random = rbRandom->isChecked();
    m_spec.Angle = speAngle->value();
    m_spec.Percent = spePerc->value();
    m_spec.Smooth = speAnt->value();
    m_spec.Stripes = speStripes->value();
    m_spec.Noise = speNoise->value();
    m_spec.NoContinuation = cboNoCont->isChecked();
    UpdateEnabled();
    DrawPreview();
}

void TfrmGradient::UpdateEnabled()
{
    // Only the options of the other mode are greyed; the end colours and the middle list stay
    // usable in both.
    const bool random = m_spec.Random;
    labAngle->setEnabled(!random);
    speAngle->setEnabled(!random);
    for (QPushButton* button : m_shapeButtons)
        button->setEnabled(!random);
    for (QWidget* control : m_randomControls)
        control->setEnabled(random);
}

void TfrmGradient::DrawPreview()
{
    m_preview.fill(Qt::white);
    // Painting goes through the expression text, so the preview shows what the caller will receive
    // rather than a separate reading of m_spec.
    PaintGradientPreview(m_preview, GetGradient(), m_gradients);
    imGradient->setPixmap(QPixmap::fromImage(m_preview));
}

void TfrmGradient::PickEnd(bool start)
{
    // Calling an empty std::function throws, so an unset picker has to be caught first.
    if (!PickColor)
        return;
    const QString chosen = PickColor(ColorToHex(start ? m_spec.Start : m_spec.End));
    if (chosen.isEmpty())
        return;
    if (start)
        SetStartColor(HexToColor(chosen));
    else
        SetEndColor(HexToColor(chosen));
}

void TfrmGradient::AddColor()
{
    if (!PickColor)
        return;
    const QString chosen = PickColor(QStringLiteral("#000000"));
    if (chosen.isEmpty())
        return;
    // A new colour goes in front of the selected one, or to the end without a selection. With A,
    // B, C and row 1 selected the result is A, new, B, C, and since ShowSpec keeps row 1, the new
    // colour ends up selected.
    const int row = lbColors->currentRow();
    if (row >= 0 && row < int(m_spec.Middles.size()))
        m_spec.Middles.insert(m_spec.Middles.begin() + row, HexToColor(chosen));
    else
        m_spec.Middles.push_back(HexToColor(chosen));
    ShowSpec();
}

void TfrmGradient::RemoveColor()
{
    // List rows and m_spec.Middles share their indexes, because ShowSpec refills the list from
    // Middles in order. The row is still checked, as it is -1 without a selection.
    const int row = lbColors->currentRow();
    if (row < 0 || row >= int(m_spec.Middles.size()))
        return;
    m_spec.Middles.erase(m_spec.Middles.begin() + row);
    ShowSpec();
}

void TfrmGradient::EditColor()
{
    const int row = lbColors->currentRow();
    if (!PickColor || row < 0 || row >= int(m_spec.Middles.size()))
        return;
    // The picker opens on the present colour, and a cancelled pick leaves it untouched.
    const QString chosen = PickColor(ColorToHex(m_spec.Middles[size_t(row)]));
    if (chosen.isEmpty())
        return;
    m_spec.Middles[size_t(row)] = HexToColor(chosen);
    ShowSpec();
}

void TfrmGradient::MoveColor(int step)
{
    const int row = lbColors->currentRow();
    const int to = row + step;
    // Moves past either end are ignored: row 0 with step -1 gives -1, and row 2 of three with step
    // 1 gives 3, which equals the size.
    if (row < 0 || to < 0 || to >= int(m_spec.Middles.size()))
        return;
    std::swap(m_spec.Middles[size_t(row)], m_spec.Middles[size_t(to)]);
    // Set before ShowSpec, which restores whatever row is current, so the selection travels with
    // the moved colour and repeated clicks keep moving it.
    lbColors->setCurrentRow(to);
    ShowSpec();
}

void TfrmGradient::Reverse()
{
    // Changes m_spec in place; the selection stays at its row number, not with its colour.
    ReverseGradient(m_spec);
    ShowSpec();
}
