/*
 * Asks for a line number and records whether it was confirmed. From construction to destruction
 * the dialog filters the events of the whole application: wheel turns step the number, and Enter
 * or Escape in the spin box ends the dialog. Enter goes through the button's click, so both ways
 * of confirming run the same handler, which sets m_confirmed before accepting.
 */
#include "app/aids/TfrmGoto.h"

#include "app/aids/ConfirmRow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <limits>

TfrmGoto::TfrmGoto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("Go to line"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("seLine"));
    // The full int range: no limit to the lines of a script is applied here, so Line() can also
    // give zero or a negative number.
    m_spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_spin->setValue(1);
    layout->addWidget(m_spin);
    m_go = AddConfirmRow(*this, *layout, QStringLiteral("Go to"), QStringLiteral("btnGoto"), m_confirmed);
    connect(m_go, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The wheel steps the number wherever it turns while the dialog lives.
    qApp->installEventFilter(this);
}

TfrmGoto::~TfrmGoto()
{
    qApp->removeEventFilter(this);
}

void TfrmGoto::SetLine(int line)
{
    m_spin->setValue(line);
    m_spin->selectAll();
}

int TfrmGoto::Line() const
{
    return m_spin->value();
}

bool TfrmGoto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // One step per wheel event, whatever its size: deltas of 120 and 360 both add 1. A purely
        // sideways turn changes nothing, but is swallowed like the others.
        if (delta != 0)
            m_spin->setValue(m_spin->value() + (delta > 0 ? 1 : -1));
        return true;
    }
    // Enter and Escape in the spin edit are the dialog's "Go to" and "Cancel".
    if (watched == m_spin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_go->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_confirmed = false;
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
