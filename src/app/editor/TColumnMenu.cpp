/*
 * Lays a popup menu out in columns of flat buttons, all inside one widget that the QMenu holds as
 * a single action. Each button mirrors a QAction and triggers it when clicked. AddItem records the
 * button with its column and row in m_items, which lookup, first focus and arrow keys all work
 * from. Key presses go to the focused button, so the menu sees them through an event filter it
 * installs on each one.
 */
#include "app/editor/TColumnMenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidgetAction>

#include <cstdlib>

namespace {

// An item's caption: the action's text (its "&" letter kept) and its key.
QString ColumnItemText(const QAction* action)
{
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    return key.isEmpty() ? action->text() : action->text() + QStringLiteral("    ") + key;
}

} // namespace

TColumnMenu::TColumnMenu(QWidget* parent) : QMenu(parent)
{
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("menuColumns"));
    m_grid->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; border: none; padding: 2px 14px 2px 10px; }"
        "QPushButton:hover, QPushButton:focus { background: palette(highlight); color: palette(highlighted-text); }"
        "QPushButton:disabled { color: palette(mid); }"));
    m_columns = new QHBoxLayout(m_grid);
    m_columns->setContentsMargins(2, 2, 2, 2);
    m_columns->setSpacing(0);
    auto* host = new QWidgetAction(this);
    host->setDefaultWidget(m_grid);
    // This is the one action the constructor adds to the menu, so actions() doesn't list the items
    // added by AddItem; Columns and ItemOf do.
    addAction(host);
}

void TColumnMenu::AddItem(QAction* action, bool newColumn)
{
    // The first item opens a column even without newColumn. The vertical rule is drawn only when a
    // column already stands to the left.
    if (newColumn || m_columnLayouts.isEmpty()) {
        if (!m_columnLayouts.isEmpty()) {
            auto* rule = new QFrame(m_grid);
            rule->setFrameShape(QFrame::VLine);
            rule->setFrameShadow(QFrame::Sunken);
            m_columns->addWidget(rule);
        }
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->setAlignment(Qt::AlignTop);
        m_columns->addLayout(column);
        m_columnLayouts.append(column);
    }
    auto* button = new QPushButton(ColumnItemText(action), m_grid);
    button->setObjectName(action->objectName());
    button->setFlat(true);
    button->setEnabled(action->isEnabled());
    button->setToolTip(action->toolTip());
    button->installEventFilter(this);
    // The button is the connection's context, so the connection ends with it and a later change of
    // the action can't reach a deleted button.
    connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setText(ColumnItemText(action));
    });
    // The menu goes before the action runs: the action may open a window
    // or give the focus to the editor.
    connect(button, &QPushButton::clicked, this, [this, action] {
        close();
        action->trigger();
    });
    const int column = int(m_columnLayouts.size()) - 1;
    // The row is the number of items already in the column. Separators aren't in m_items and take
    // no row: after two items and a separator the next item has row 2.
    int row = 0;
    for (const TItem& item : m_items)
        if (item.Column == column)
            ++row;
    m_columnLayouts.last()->addWidget(button);
    m_items.append({action, button, column, row});
}

void TColumnMenu::AddSeparatorItem()
{
    // A separator before the first item has no column to go in and is dropped.
    if (m_columnLayouts.isEmpty())
        return;
    auto* line = new QFrame(m_grid);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_columnLayouts.last()->addWidget(line);
}

QList<QList<QAction*>> TColumnMenu::Columns() const
{
    QList<QList<QAction*>> columns(m_columnLayouts.size());
    for (const TItem& item : m_items)
        columns[item.Column].append(item.Action);
    return columns;
}

QPushButton* TColumnMenu::ItemOf(const QAction* action) const
{
    for (const TItem& item : m_items)
        if (item.Action == action)
            return item.Button;
    return nullptr;
}

void TColumnMenu::showEvent(QShowEvent* event)
{
    // The base class handles the event first; then the first enabled button gets the focus, so the
    // arrow keys have a place to start from.
    QMenu::showEvent(event);
    for (const TItem& item : m_items)
        if (item.Button->isEnabled()) {
            item.Button->setFocus();
            break;
        }
}

// One of columns and rows is 0. Going down from row 5 with row 6 disabled, the target is 6 and row
// 7 is the nearest enabled one. Going sideways from row 5 into a column with rows 0 to 3, items
// above count too and row 3 wins. At an edge nothing matches and the focus stays.
void TColumnMenu::MoveFocus(const TItem& from, int columns, int rows)
{
    const int column = from.Column + columns;
    // The nearest enabled item of the target column, at or past the row.
    const TItem* best = nullptr;
    for (const TItem& item : m_items) {
        if (item.Column != column || !item.Button->isEnabled())
            continue;
        const int row = columns != 0 ? from.Row : from.Row + rows;
        const bool ahead = rows < 0 ? item.Row <= row : item.Row >= row;
        if (!ahead && columns == 0)
            continue;
        // The strict < keeps the earlier item on a tie: between rows 4 and 6, both one away from
        // 5, row 4 is taken.
        if (!best || std::abs(item.Row - row) < std::abs(best->Row - row))
            best = &item;
    }
    if (best)
        best->Button->setFocus();
}

bool TColumnMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMenu::eventFilter(watched, event);
    const TItem* from = nullptr;
    for (const TItem& item : m_items)
        if (item.Button == watched)
            from = &item;
    if (!from)
        return QMenu::eventFilter(watched, event);
    // Returning true keeps the key from the button, whose own arrow handling would move the focus
    // by other rules. Other keys take the usual way.
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up: MoveFocus(*from, 0, -1); return true;
    case Qt::Key_Down: MoveFocus(*from, 0, 1); return true;
    case Qt::Key_Left: MoveFocus(*from, -1, 0); return true;
    case Qt::Key_Right: MoveFocus(*from, 1, 0); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        from->Button->click();
        return true;
    default: return QMenu::eventFilter(watched, event);
    }
}
