// The card preview of the main window: the current card of the deck's
// store, the navigation buttons (a right press on "<" or ">" skips cards
// that look the same), keys and wheel, the card number that a click turns
// into an edit box, the mouse functions over the card (Ctrl+click to the
// element's line, Alt+click inserting the point, middle click emptying the
// store, right click building the card, hint of the elements under the
// mouse), the preview rectangle of the element under the editor's caret
// written back into its line, F7 highlight, and the buttons of the deck's
// preview, canvas and log windows, which it owns.
#pragma once

#include "deck/TDeckView.h"
#include "run/CardPreviewLookup.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;
class TDeck;
class TfrmCanvas;
class TfrmLog;
class TfrmReport;
class TTagList;
class TToDoList;
class TzubStandardShape;

class TCardPreview : public QWidget {
    Q_OBJECT
public:
    explicit TCardPreview(QWidget* parent = nullptr);
    ~TCardPreview() override;

    // The deck shown (its store, script and run) and the editor of its tab.
    void SetDeck(TDeck* deck);
    TDeck* Deck() const { return m_deck; }
    void SetEditor(QsciScintilla* editor);

    // What the main window does for the preview.
    std::function<void()> BuildCard;          // action Build card
    std::function<void()> BuildOrValidate;    // Build deck, else Validate
    std::function<bool()> EnsureValidated;    // F7: validated afterwards?
    std::function<QImage()> CanvasPicture;    // the last build's canvas
    std::function<QString()> SeedText;        // the seed numbers
    std::function<void(bool show)> ZipProgress; // the zip meters shown or hidden
    std::function<void(int card)> CardShown;  // the card now current

    // Shows the card (the first stored one when it is not stored).
    void ShowCard(int card);
    int CurrentCard() const;
    // Buttons and card number as the store's position allows; with
    // refreshPreview the preview window follows; the log window refreshes.
    void UpdateNavigation(bool refreshPreview);
    void FirstCard();
    void LastCard();
    // count cards on (negative: back), stopping at either end.
    void StepCards(int count);
    // Back or on over the cards that look like the one shown.
    void SkipIdentical(bool forward);
    // The card number typed into the edit box, clamped to the deck's cards.
    void GoToTypedCard(const QString& text);

    // Mouse functions at a point of the shown image.
    void ClickCard(const QPoint& point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    QString HintAt(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // Ctrl+click: the caret to the element line under the card pixel; its
    // 0-based number, -1 when none.
    int FindLineAtPoint(int px, int py);
    // Inserts text at the editor's caret (never through the clipboard).
    void InsertText(const QString& text);

    // The preview rectangle of editor line (0-based), hidden when the line
    // has none or the setting show_preview_rect is off.
    void ShowPreviewRect(int line);
    void HidePreviewRect();
    bool PreviewRectVisible() const;
    TzubStandardShape& PreviewRect() const { return *m_rect; }
    // Writes the rectangle back into its line (the caret's).
    void PreviewRectToScript(TRectWriteMode mode);
    // The rectangle tool's steps: one image pixel, written back at once.
    void MovePreviewRect(int dx, int dy);
    void SizePreviewRect(int dw, int dh);

    // F7: the highlight of the caret's line on or off, then the card built.
    void HighlightCurrent();
    const QString& HighlightKey() const { return m_highlight; }

    // The image control (its size is the shown card's).
    QLabel& CardImage() const { return *dbiCard; }
    QLabel& CardNumber() const { return *labCard; }
    QLineEdit& CardNumberEdit() const { return *edCard; }
    QPushButton& NavigationButton(int index) const { return *m_nav[index]; }
    TfrmReport& ReportWindow() const { return *m_report; }
    TfrmCanvas& CanvasWindow() const { return *m_canvas; }
    TfrmLog& LogWindow() const { return *m_log; }
    // The tag list (its entries come from the main window) and the deck's
    // to-do list.
    TTagList& TagList() const { return *lbTags; }
    TToDoList& ToDoList() const { return *lbTodo; }
    // Both lists in their tabs, for the window's tag panel.
    QWidget& Lists() const { return *m_lists; }
    // The deck's windows shown or hidden by the user (their buttons follow):
    // the deck keeps the switch.
    void SetShowPreview(bool show);
    void SetShowCanvas(bool show);
    void SetShowLog(bool show);
    // A deck window shown or hidden as the deck's switch says, its button
    // down while it is shown.
    void ShowPanel(TDeckPanel panel, bool show);
    bool PanelShown(TDeckPanel panel) const;
    // The log window's texts of the deck's last validation.
    void ShowInspectionTexts(const TInspectionTexts& texts);

    // show_card_hint and show_preview_rect, as the window hands them over.
    void SetShowCardHint(bool on) { m_showCardHint = on; }
    void SetShowPreviewRectSetting(bool on) { m_showPreviewRect = on; }
    bool ShowsCardHint() const { return m_showCardHint; }
    bool ShowsPreviewRect() const { return m_showPreviewRect; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HasDeck() const;
    void RefreshImage();
    void LayoutCard();
    QPoint CardPixelOf(const QPoint& point) const;
    int EditorCaretLine() const;
    QStringList EditorLines() const;
    void ReplaceEditorLine(int line, const QString& text);

    TDeck* m_deck = nullptr;
    QsciScintilla* m_editor = nullptr;
    QImage m_shown;
    bool m_showCardHint = true;
    bool m_showPreviewRect = false;
    int m_rectXIndex = -1;
    int m_rectLine = -1;
    QString m_rectText;
    QString m_highlight;

    QWidget* pnCard = nullptr;
    QLabel* dbiCard = nullptr;
    TzubStandardShape* m_rect = nullptr;
    QPushButton* m_nav[4] = {};
    QLabel* labCard = nullptr;
    QLineEdit* edCard = nullptr;
    QPushButton* btnCardPre = nullptr;
    QPushButton* btnCanvasPre = nullptr;
    QPushButton* btnLog = nullptr;
    QWidget* m_lists = nullptr;
    TTagList* lbTags = nullptr;
    TToDoList* lbTodo = nullptr;
    std::unique_ptr<TfrmReport> m_report;
    std::unique_ptr<TfrmCanvas> m_canvas;
    std::unique_ptr<TfrmLog> m_log;
};
