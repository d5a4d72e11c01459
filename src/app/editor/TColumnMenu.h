// A popup menu whose items stand in columns that break where the caller
// says (a long sorted list of names read across the screen), each item a
// flat button for its action. The keyboard goes from item to item with the
// arrow keys (left and right to the neighbouring column), Enter runs the
// item, Escape closes the menu, and the items' "&" letters work as in any
// menu.
#pragma once

#include <QList>
#include <QMenu>

class QAction;
class QBoxLayout;
class QPushButton;

class TColumnMenu : public QMenu {
    Q_OBJECT
public:
    explicit TColumnMenu(QWidget* parent = nullptr);

    // The action's item at the end of the last column, or at the top of a
    // new one. Its key, when it has one, is shown beside its caption; the
    // item follows the action's enabled state.
    void AddItem(QAction* action, bool newColumn = false);
    void AddSeparatorItem();
    // The actions of every column, in order.
    QList<QList<QAction*>> Columns() const;
    // The item button of an action; none when it is not in the menu.
    QPushButton* ItemOf(const QAction* action) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TItem {
        QAction* Action;
        QPushButton* Button;
        int Column;
        int Row;
    };
    void MoveFocus(const TItem& from, int columns, int rows);

    QWidget* m_grid = nullptr;
    QBoxLayout* m_columns = nullptr;
    QList<QBoxLayout*> m_columnLayouts;
    QList<TItem> m_items;
};
