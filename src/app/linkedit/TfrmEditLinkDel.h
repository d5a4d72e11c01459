// The choice of a column (for "Delete column" or "Rename column", the
// caller's caption): the grid's column titles, each once; a double click
// confirms. The chosen name is empty when cancelled.
#pragma once

#include <QDialog>

#include <functional>

class QListWidget;

class TfrmEditLinkDel : public QDialog {
    Q_OBJECT
public:
    TfrmEditLinkDel(const QStringList& columns, const QString& caption, QWidget* parent = nullptr);

    QString Chosen() const { return m_chosen; }
    QListWidget& List() { return *m_list; }
    std::function<void(const QString&)> ShowRefusal;

    void btnOkClick();
    void btnCancelClick();

private:
    QListWidget* m_list;
    QString m_chosen;
};
