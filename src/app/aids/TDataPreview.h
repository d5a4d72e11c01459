// The data preview at the right of the log: from right to left the memo
// (a label's values, or a colour as its background), the picture named under
// the caret, and the check list of the caret directive's flag letters, whose
// ticks rewrite the line.
#pragma once

#include "toolkit/SyntaxHint.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QSplitter;

class TDataPreview : public QWidget {
    Q_OBJECT
public:
    explicit TDataPreview(QWidget* parent = nullptr);

    // The memo and the check list take the editor's colours.
    void SetEditorColours(const QColor& text, const QColor& background);

    // Memo with the values one per line; the picture hidden.
    void ShowValues(const QStringList& values);
    // Memo empty on the colour; the picture hidden.
    void ShowColour(const QColor& colour);
    // The picture (loaded only when it differs from the one shown last); a
    // picture that cannot be loaded leaves the pane as it was.
    void ShowPicture(const QString& file);
    // Memo and picture hidden and emptied.
    void ClearData();

    // The flag list of directive id for the line's flags (filled again only
    // for another directive); id 0 hides it.
    void ShowFlags(int directiveId, const QString& flags);
    // The letters of the ticked items in list order.
    QString CheckedLetters() const;
    QList<TCheckItem> Items() const;
    // Ticks (or unticks) the item starting with letter, as a user would.
    void ToggleFlag(QChar letter);

    QPlainTextEdit& Memo() { return *memPreview; }
    QLabel& Image() { return *imgPreview; }
    QListWidget& Flags() { return *clbPreview; }
    QSplitter& Splitter() { return *m_splitter; }

signals:
    // A tick changed: the caret line gets the letters.
    void flagsEdited(const QString& letters);
    // Right button on the list: every line of the same directive gets them.
    void flagsEditedEverywhere(const QString& letters);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillItems(const QList<TCheckItem>& items);
    void ItemChanged(QListWidgetItem* item);

    QSplitter* m_splitter = nullptr;
    QPlainTextEdit* memPreview = nullptr;
    QLabel* imgPreview = nullptr;
    QListWidget* clbPreview = nullptr;
    QColor m_background;
    QString m_lastPicture;
    int m_lastFlagDirective = 0;
    bool m_filling = false;
};
