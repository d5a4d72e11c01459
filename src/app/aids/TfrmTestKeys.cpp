/*
 * Shows the number of a pressed key combination while it is held: the press handler writes it into
 * the label and the release handler clears it.
 */
#include "app/aids/TfrmTestKeys.h"

#include "toolkit/KeyFiles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmTestKeys::TfrmTestKeys(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTestKeys"));
    setWindowTitle(QStringLiteral("Test keys"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Press a key (or a combination of keys)"), this));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("labResult"));
    m_result->setMinimumWidth(200);
    layout->addWidget(m_result);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setFocusPolicy(Qt::StrongFocus);
}

QString TfrmTestKeys::Result() const
{
    return m_result->text();
}

// The event is accepted without calling QDialog's handler, which would close the dialog on Escape;
// this way Escape shows its code like another key.
void TfrmTestKeys::keyPressEvent(QKeyEvent* event)
{
    // A modifier alone has no key of its own: its code is the modifiers'.
    int code = ShortcutCode(event->keyCombination());
    if (code == 0) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Each held modifier adds its own bit: Shift with Ctrl gives 8192 + 16384 = 24576.
        code = (mods & Qt::ShiftModifier ? 8192 : 0) + (mods & Qt::ControlModifier ? 16384 : 0)
               + (mods & Qt::AltModifier ? 32768 : 0);
    }
    m_result->setText(QStringLiteral("Code: ") + QString::number(code));
    event->accept();
}

void TfrmTestKeys::keyReleaseEvent(QKeyEvent* event)
{
    // The release of one key clears the label even while others stay down.
    m_result->clear();
    event->accept();
}
