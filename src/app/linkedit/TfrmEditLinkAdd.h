// "Column parameters": the name and size (characters) of a column to add.
// Confirm refuses an empty name, a name with a space and a size of zero.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QSpinBox;

class TfrmEditLinkAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditLinkAdd(QWidget* parent = nullptr);

    bool Confirmed() const { return m_confirmed; }
    QString ColumnName() const;
    int ColumnSize() const;
    QLineEdit& NameEdit() { return *m_name; }
    QSpinBox& SizeEdit() { return *m_size; }
    // Where refusals are shown (a message box unless a test sets its own).
    std::function<void(const QString&)> ShowRefusal;

    void btnConfirmClick();
    void btnCancelClick();

private:
    QLineEdit* m_name;
    QSpinBox* m_size;
    bool m_confirmed = false;
};
