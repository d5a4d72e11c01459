/*
 * Shows numbered hints as pale yellow panels stacked in one vertical layout and remembers which
 * were dismissed. HintWanted answers from the switch and the flags; ShowHintPanel asks neither, so
 * that check is up to the caller. A panel's text, kept in its hintText property, is its identity
 * both for spotting duplicates and for removal. Flags come in through SetHintsLog and go out
 * through HintsLogChanged. The widget hides itself once its layout is empty.
 */
#include "app/aids/THintPanels.h"

#include "toolkit/CatalogueTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

THintPanels::THintPanels(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnHints"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    hide();
}

QString THintPanels::HintText(int n)
{
    // Hints count from 1 and the table from 0: hint 3 reads TipTexts[2]. A number off either end
    // gives an empty string, which ShowHintPanel takes as nothing to show.
    if (n < 1 || n > TipTextCount)
        return {};
    return QStringLiteral("<b>Hint:</b> ") + TipTexts[n - 1].toString();
}

void THintPanels::SetHintsLog(const QString& log)
{
    // Character k belongs to hint k + 1: "01" dismisses hint 2 alone. Hints past the end of a
    // short log count as not dismissed, and surplus characters are ignored.
    for (int k = 0; k < HintCount; ++k)
        m_dismissed[size_t(k)] = k < log.size() && log.at(k) == QLatin1Char('1');
}

QString THintPanels::HintsLog() const
{
    QString log;
    for (bool dismissed : m_dismissed)
        log += dismissed ? QLatin1Char('1') : QLatin1Char('0');
    return log;
}

bool THintPanels::HintWanted(int n) const
{
    return m_enabled && n >= 1 && n <= HintCount && !m_dismissed[size_t(n - 1)];
}

QStringList THintPanels::PanelTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget* panel = m_layout->itemAt(i)->widget())
            texts << panel->property("hintText").toString();
    }
    return texts;
}

void THintPanels::ShowHintPanel(int n)
{
    const QString text = HintText(n);
    if (text.isEmpty() || PanelTexts().contains(text))
        return;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnHint%1").arg(n));
    panel->setProperty("hintText", text);
    panel->setProperty("hintNumber", n);
    panel->setMinimumHeight(28);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(text, panel);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label, 1);
    auto* dismiss = new QPushButton(QStringLiteral("Dismiss"), panel);
    dismiss->setObjectName(QStringLiteral("btnDismiss"));
    dismiss->setFixedWidth(100);
    dismiss->installEventFilter(this);
    row->addWidget(dismiss, 0, Qt::AlignTop);
    connect(dismiss, &QPushButton::clicked, this, [this, n] { DismissHint(n); });
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    panel->setPalette(palette);
    m_layout->addWidget(panel);
    show();
}

void THintPanels::DismissHint(int n)
{
    if (n < 1 || n > HintCount)
        return;
    m_dismissed[size_t(n - 1)] = true;
    const QString text = HintText(n);
    // Backwards, so that removing an entry does not shift those still to be visited.
    for (int i = m_layout->count() - 1; i >= 0; --i) {
        QWidget* panel = m_layout->itemAt(i)->widget();
        if (panel && panel->property("hintText").toString() == text) {
            m_layout->removeWidget(panel);
            // Deleted later because the click that leads here can come from the button inside this
            // very panel.
            panel->deleteLater();
        }
    }
    if (m_layout->count() == 0)
        hide();
    if (HintsLogChanged)
        HintsLogChanged(HintsLog());
}

void THintPanels::DismissAllHints()
{
    while (m_layout->count() > 0) {
        QLayoutItem* item = m_layout->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        // takeAt hands the layout item to the caller; the widget is not deleted with it and needs
        // its own deletion.
        delete item;
    }
    hide();
}

void THintPanels::ResetHints()
{
    m_dismissed.fill(false);
    if (HintsLogChanged)
        HintsLogChanged(HintsLog());
}

bool THintPanels::eventFilter(QObject* watched, QEvent* event)
{
    // ShowHintPanel installs this filter on each Dismiss button. QPushButton's clicked answers to
    // the left mouse button, so a right click has to be caught here; returning true keeps the
    // event from the button.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton
        && watched->objectName() == QLatin1String("btnDismiss")) {
        DismissAllHints();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
