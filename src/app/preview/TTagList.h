// The tag list and the to-do list beside the card preview. A tag entry
// ends with its card number: a click shows that card; Ctrl+E on the
// selected entry, or the right button on an entry, flips to the partner
// card and back; a double-click toggles the sorting. Entries of cards
// outside the store's filter range are drawn grey. A to-do entry finds the
// next "TODO" line of that text in the editor.
#pragma once

#include <QListWidget>

#include <functional>

class QsciScintilla;
class TDeck;

class TTagList : public QListWidget {
    Q_OBJECT
public:
    explicit TTagList(QWidget* parent = nullptr);

    void SetDeck(TDeck* deck) { m_deck = deck; }
    // The entries, one line each; sorted when the list sorts.
    void SetEntries(const QStringList& entries);
    // Ctrl+E: the flip of the selected entry.
    void CardFlip();
    // The right button on entry row.
    void FlipAt(int row);

    // The store moved to a card: the preview follows.
    std::function<void(int card)> ShowCard;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void GoTo(int entry);
    QStringList m_entries;
    bool m_sorted = false;
    TDeck* m_deck = nullptr;
};

class TToDoList : public QListWidget {
    Q_OBJECT
public:
    explicit TToDoList(QWidget* parent = nullptr);
    void SetEditor(QsciScintilla* editor) { m_editor = editor; }
    // The deck's TODO lines.
    void SetEntries(const QStringList& entries);
    // Looks on from one character after the selection's start for "TODO"
    // followed by the entry's text in upper case; true when found.
    bool FindEntry(const QString& entry);

private:
    QsciScintilla* m_editor = nullptr;
};
