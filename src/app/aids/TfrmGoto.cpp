#include "app/aids/TfrmGoto.h"

#include <QApplication>
#include <QHBoxLayout>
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
    m_spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_spin->setValue(1);
    layout->addWidget(m_spin);
    auto* buttons = new QHBoxLayout();
    auto* go = new QPushButton(QStringLiteral("Go to"), this);
    go->setObjectName(QStringLiteral("btnGoto"));
    go->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(go, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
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
        if (delta != 0)
            m_spin->setValue(m_spin->value() + (delta > 0 ? 1 : -1));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
