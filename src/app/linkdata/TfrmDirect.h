// The direct data editor: beside the card preview, one labelled edit per
// column of the current card's row of the linked file. Typing writes the
// cell; the file is saved and the card built again at once with auto build
// on, otherwise when the window loses the focus. "Add card" and "Delete
// card" add or remove a copy of the row (or the row's LINKMULTI count).
// The rows and their saving are TDirectData's; this is the window.
#pragma once

#include "labels/DirectSheet.h"
#include "labels/LinkGrid.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;

class TfrmDirect : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDirect(QWidget* parent = nullptr);
    ~TfrmDirect() override;

    // What the LINK pass found; each updates the caption.
    void SetFileName(const QString& file);
    void SetSheetName(const QString& sheet) { m_sheet = sheet; }
    void SetLinkMultiField(const QString& field);
    QString FileName() const { return m_file; }
    QString LinkMultiField() const { return m_multiField; }

    // The rows the LINK pass read the cards from, and a headerless sheet's
    // column titles (TDirectData::SetCardRows); kept for the next
    // BuildEdits and given to the edits there are now.
    void SetCardRows(const QList<int>& rows, const QStringList& titles);

    // Loads the file and makes the edits; false without a file or when it
    // cannot be read (then error says why, empty for no file).
    bool BuildEdits(QChar separator, QString* error = nullptr);
    void FreeEdits();
    // Shows card n's row when n is not the card shown.
    void SetCurrentCard(int card);
    int CurrentCard() const { return m_card; }
    void RefreshEdits();
    // A change waiting for the window to lose the focus is saved now and
    // the card built.
    void SavePending();
    bool SaveIsPending() const { return m_pending; }
    // With auto build on, how long typing must pause before the file is
    // saved and the card built (1 s, as the script editor's auto build);
    // whether that pause is running now.
    void SetEditPause(int milliseconds);
    bool EditPauseRunning() const;

    // The edit of a column title; none when there is no such edit.
    QLineEdit* Edit(const QString& title) const;
    QList<QLineEdit*> Edits() const;
    // What the window says when the card shown came from no single row of
    // the file (then nothing is written); empty otherwise.
    QString Note() const;
    QPushButton& AddCardButton() const { return *m_add; }
    QPushButton& DeleteCardButton() const { return *m_delete; }
    const TDirectData& Data() const { return m_data; }

    // What the main window does for it.
    std::function<bool()> AutoBuildOn;
    std::function<void()> RunAutoBuild;   // validation and Build card, quietly
    std::function<void()> BuildCard;      // the action Build card
    std::function<void()> Closed;         // the window closed by the user
    std::function<bool(const QString&)> AskYesNo;
    std::function<void(const QString&)> ShowError;
    std::function<void(const QString&)> Log;
    // Called once per opening, before the file is first written.
    std::function<void(const QString& file)> KeepBackup;
    std::function<QString(const QString& current)> ChoosePicture;
    std::function<QString()> ScriptFolder;

    // The Ctrl+wheel nudge: a whole number (a trailing "%" kept) goes up or
    // down by one; otherwise the edits scroll. True when handled.
    bool WheelMessage(int delta, Qt::KeyboardModifiers modifiers);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateCaption();
    void LayoutButtons();
    void LayoutEdits();
    void EditChange(QLineEdit* edit);
    void EditDblClick(QLineEdit* edit);
    void SaveOrDefer();
    void EditPauseEnded();
    bool SaveNow();
    void ShowRefusal();
    void btnCardAddClick();
    void btnCardDelClick();

    TDirectData m_data;
    QString m_file;
    QString m_sheet;
    QString m_multiField;
    QList<int> m_cardRows;
    QStringList m_titles;
    int m_card = 0;
    bool m_live = true;
    bool m_pending = false;
    bool m_hooked = false;
    bool m_wasShown = false;
    // The file as it was read or last written, to tell another program's
    // changes; whether it was written since the edits were made.
    TLinkFileStamp m_stamp;
    bool m_written = false;

    QTimer* m_pause = nullptr;
    QWidget* m_top = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_note = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    struct TEditPair {
        QLabel* Label;
        QLineEdit* Edit;
        int Column;
    };
    QList<TEditPair> m_edits;
};
