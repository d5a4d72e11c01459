/*
 * Lets a card be picked by slider or by number, with the slider as the live part. Moving it
 * updates m_current and the edit and calls MoveToCard; typing in the edit has no effect until
 * GoToCard reads it. The range has to be set before SetCurrentCard, since the slider keeps its
 * value within the bounds it has at that moment.
 */
#include "app/aids/TfrmGotoCard.h"

#include "app/aids/ConfirmRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

TfrmGotoCard::TfrmGotoCard(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGotoCard"));
    setWindowTitle(QStringLiteral("Go to card"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    m_label = new QLabel(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtCard"));
    top->addWidget(m_label);
    top->addWidget(m_edit);
    layout->addLayout(top);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("tbCard"));
    m_slider->setMinimumWidth(300);
    m_slider->setRange(1, 1);
    layout->addWidget(m_slider);
    QPushButton* go = AddConfirmRow(*this, *layout, QStringLiteral("Go to card"), QStringLiteral("btnGotoCard"),
                                    m_confirmed);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    UpdateLabel();
    connect(m_slider, &QSlider::valueChanged, this, [this](int card) {
        m_current = card;
        m_edit->setText(QString::number(card));
        if (MoveToCard)
            MoveToCard(card);
    });
    connect(go, &QPushButton::clicked, this, &TfrmGotoCard::GoToCard);
}

void TfrmGotoCard::UpdateLabel()
{
    m_label->setText(QStringLiteral("Card ") + QString::number(m_first) + QLatin1Char('-') + QString::number(m_last));
}

void TfrmGotoCard::SetFirstCard(int card)
{
    m_first = card;
    // Raising the minimum above the slider's value moves the slider and so the card: from 1, a
    // first card of 5 sends 5 to MoveToCard.
    m_slider->setMinimum(card);
    UpdateLabel();
}

void TfrmGotoCard::SetLastCard(int card)
{
    m_last = card;
    m_slider->setMaximum(card);
    UpdateLabel();
}

void TfrmGotoCard::SetCurrentCard(int card)
{
    m_current = card;
    m_edit->setText(QString::number(card));
    // Setting the card from outside is no user move: without the blocker, valueChanged would call
    // MoveToCard.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(card);
}

void TfrmGotoCard::GoToCard()
{
    bool whole = false;
    // " 7 " gives 7. An empty edit or "3.5" is no whole number: the card then stays as it was, and
    // the dialog is confirmed all the same.
    const int card = m_edit->text().trimmed().toInt(&whole);
    if (whole) {
        m_current = card;
        m_slider->setValue(card);
    }
    m_confirmed = true;
    accept();
}
