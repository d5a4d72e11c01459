// "Edit range": a card range put together from ranges ("From" - "To") and
// single cards, as the wizard's "Set range" button opens it. What is typed
// is not checked: the range is the user's text.
#pragma once

#include <QDialog>

class QLineEdit;

class TfrmWizRange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizRange(QWidget* parent = nullptr);

    void SetRange(const QString& range);
    QString Range() const;
    bool Confirmed() const { return m_confirmed; }

    // The buttons.
    void AddRange();
    void AddSingle();
    void Clear();

private:
    void Append(const QString& part);

    bool m_confirmed = false;
    QLineEdit* edtFrom = nullptr;
    QLineEdit* edtTo = nullptr;
    QLineEdit* edtSingle = nullptr;
    QLineEdit* edtReturn = nullptr;
};
