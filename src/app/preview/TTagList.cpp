/*
 * Fills the tag and to-do lists and turns clicks on their entries into moves. A left click on a
 * tag reads the card number from the row's text and hands it to ShowCard, while a flip asks
 * CardFlipTarget for an entry and goes through GoTo. A to-do entry becomes a search text for the
 * editor.
 */
#include "app/preview/TTagList.h"

#include "deck/TDeck.h"
#include "run/CardPreviewLookup.h"
#include "toolkit/CardRange.h"

#include <Qsci/qsciscintilla.h>

#include <QMouseEvent>

TTagList::TTagList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lbTags"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
}

void TTagList::SetEntries(const QStringList& entries)
{
    // The order given is kept apart from the rows shown, so that switching the sorting off brings
    // it back.
    m_entries = entries;
    QStringList shown = entries;
    if (m_sorted)
        shown.sort(Qt::CaseInsensitive);
    clear();
    addItems(shown);
    if (!m_deck)
        return;
    // Cards the store's filter leaves out are drawn grey.
    const QString range = m_deck->CardStore.FilterRange();
    for (int row = 0; row < count(); ++row) {
        const int card = TagEntryCard(item(row)->text());
        if (!range.isEmpty() && !InExpandedRange(range, card))
            item(row)->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
}

void TTagList::GoTo(int entry)
{
    // Entries count from 1 and rows from 0: entry 5 selects row 4. An entry outside the list
    // changes neither the selection nor the card.
    if (entry < 1 || entry > count())
        return;
    setCurrentRow(entry - 1);
    if (ShowCard)
        ShowCard(entry);
}

void TTagList::CardFlip()
{
    if (!m_deck || currentRow() < 0)
        return;
    GoTo(CardFlipTarget(*m_deck, 0, currentRow() + 1, false));
}

void TTagList::FlipAt(int row)
{
    if (!m_deck || row < 0 || row >= count())
        return;
    const int card = TagEntryCard(item(row)->text());
    if (card > 0)
        GoTo(CardFlipTarget(*m_deck, card, currentRow() + 1, true));
}

void TTagList::mousePressEvent(QMouseEvent* event)
{
    // The right button flips without moving the selection first.
    if (event->button() == Qt::RightButton)
        return;
    QListWidget::mousePressEvent(event);
}

void TTagList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // A release below the last entry gives row -1, which FlipAt and the left button's check both
    // turn away.
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::RightButton) {
        FlipAt(row);
        return;
    }
    if (event->button() != Qt::LeftButton || row < 0)
        return;
    const int card = TagEntryCard(item(row)->text());
    if (card > 0 && ShowCard) {
        if (m_deck)
            m_deck->Window.SelectedTag = 0;
        ShowCard(card);
    }
}

void TTagList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    m_sorted = !m_sorted;
    SetEntries(m_entries);
}

TToDoList::TToDoList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lbTodo"));
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { FindEntry(item->text()); });
}

void TToDoList::SetEntries(const QStringList& entries)
{
    clear();
    addItems(entries);
}

bool TToDoList::FindEntry(const QString& entry)
{
    if (!m_editor)
        return false;
    int lineFrom = 0;
    int indexFrom = 0;
    int lineTo = 0;
    int indexTo = 0;
    m_editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // Without a selection getSelection yields -1, and the caret is the start instead.
    if (lineFrom < 0)
        m_editor->getCursorPosition(&lineFrom, &indexFrom);
    const QString wanted = QStringLiteral("TODO") + entry.toUpper();
    // The search ignores case and does not wrap. A hit selected at index 4 makes the next search
    // start at index 5, so repeated clicks step onwards instead of finding the same place again.
    const bool found = m_editor->findFirst(wanted, false, false, false, false, true, lineFrom, indexFrom + 1);
    if (found)
        m_editor->setFocus();
    return found;
}
