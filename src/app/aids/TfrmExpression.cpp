/*
 * Tries out an expression and hands back the one confirmed. Evaluate works on a copy of the combo
 * box's text, appends the outcome to the memo and keeps the typed text for another try. Confirm
 * stores the text as typed, not its worked-out value. Deck, engine and card number are set from
 * outside before evaluating; deck and engine may be null.
 */
#include "app/aids/TfrmExpression.h"

#include "app/FormPlacementIO.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "toolkit/Quoting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmExpression::TfrmExpression(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExpression"));
    setWindowTitle(QStringLiteral("Insert expression"));
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memResults"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_memo, 1);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("cbExpression"));
    m_combo->setEditable(true);
    // Evaluate adds the entries itself, so Enter in the edit must not add them as well.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(m_combo);
    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* evaluate = new QPushButton(QStringLiteral("Evaluate"), this);
    evaluate->setObjectName(QStringLiteral("btnEvaluate"));
    evaluate->setDefault(true);
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(evaluate);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
    connect(evaluate, &QPushButton::clicked, this, &TfrmExpression::Evaluate);
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_result = m_combo->currentText();
        accept();
    });
    LoadFormPlacement(*this, QStringLiteral("form_exp"), 600, 400, false);
}

TfrmExpression::~TfrmExpression()
{
    SaveFormPlacement(*this, QStringLiteral("form_exp"));
}

void TfrmExpression::Evaluate()
{
    const QString typed = m_combo->currentText();
    QString text = typed;
    // The section sign stands for the card number: with card 3, "§+1" becomes "3+1". This needs no
    // deck.
    text.replace(QChar(0x00A7), QString::number(m_card));
    if (m_deck) {
        // Functions go first, so that the braces are expanded over their results. Without a deck
        // the text goes to the memo with just the card number put in.
        if (m_engine && m_deck->Script().ContainsFunction(text, false))
            text = Unquote(m_engine->EvalFunctions(*m_deck, text));
        text = m_deck->Run.ExpandBraces(text, true);
    }
    m_memo->appendPlainText(text);
    // An expression already listed is not added again; the comparison heeds case, so "a" and "A"
    // are two entries.
    if (m_combo->findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        m_combo->addItem(typed);
    m_combo->setCurrentText(typed);
}
