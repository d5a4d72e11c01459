// "Insert expression": expressions and inline functions tried out on the
// current deck; the one confirmed goes into the script.
#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class TDeck;
class TEngine;

class TfrmExpression : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExpression(QWidget* parent = nullptr);
    ~TfrmExpression() override;

    void SetDeck(TDeck* deck) { m_deck = deck; }
    void SetEngine(TEngine* engine) { m_engine = engine; }
    void SetCardNumber(int card) { m_card = card; }
    // Empty when cancelled.
    QString Result() const { return m_result; }

    // "Evaluate": the combo box's text worked out into a new memo line.
    void Evaluate();
    QComboBox& Expression() { return *m_combo; }
    QPlainTextEdit& Memo() { return *m_memo; }

private:
    QPlainTextEdit* m_memo = nullptr;
    QComboBox* m_combo = nullptr;
    QString m_result;
    TDeck* m_deck = nullptr;
    TEngine* m_engine = nullptr;
    int m_card = 1;
};
