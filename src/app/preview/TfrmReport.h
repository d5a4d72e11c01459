// The deck's card preview window ("Card preview"): the current card of the
// deck's store at zoom 1 to 8 or stretched to the window, the four
// navigation buttons, keys and wheel, the mouse functions over the card
// (hint, Ctrl+click to the element's line, Alt+click inserting the point,
// double-click to build) and "Save as..." PNG at the deck's resolution.
// What the mouse asks of the script goes through the hooks the main
// window's card preview sets.
#pragma once

#include "app/preview/TZoomView.h"

#include "app/preview/RememberedPlace.h"

#include <functional>

class QPushButton;
class TDeck;

class TfrmReport : public TZoomView {
    Q_OBJECT
public:
    explicit TfrmReport(QWidget* parent = nullptr);
    ~TfrmReport() override;

    // The deck whose store the window shows; nullptr for none.
    void SetDeck(TDeck* deck);
    // The store's current card again (after a build or a move elsewhere).
    void RefreshCard();
    // Buttons enabled as the store's position allows; with refreshMain the
    // main window follows.
    void UpdateNavigation(bool refreshMain);

    // Card operations: first, prior, next, last, n cards on (negative: back).
    void FirstCard();
    void LastCard();
    void StepCards(int count);

    // The hint of the card pixel and its coordinate text.
    std::function<QString(int px, int py, const QString& coordinates)> OnHint;
    // Ctrl+click: the element line under the card pixel.
    std::function<void(int px, int py)> OnPointOperation;
    // Alt+click: the point's text for the editor.
    std::function<void(const QString& text)> OnInsertText;
    // Double-click: Build, else Validate.
    std::function<void()> OnDoubleClick;
    // The store moved: the main window's navigation follows.
    std::function<void()> OnNavigate;
    // Closed by the user: the deck's preview switch goes off.
    std::function<void()> OnClosed;

    QPushButton& FirstButton() const { return *btnFirst; }
    QPushButton& PriorButton() const { return *btnPrior; }
    QPushButton& NextButton() const { return *btnNext; }
    QPushButton& LastButton() const { return *btnLast; }

protected:
    void UpdateCaption() override;
    void ImageMouseMove(QMouseEvent* event) override;
    void ImageMouseRelease(QMouseEvent* event) override;
    void ImageDoubleClick(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Attached() const;
    // The card pixel under a point of the image.
    QPoint CardPixel(const QPointF& point) const;
    QString PointText(const QPointF& point, bool percent) const;
    void Moved();

    TDeck* m_deck = nullptr;
    TRememberedPlace m_place;
    QWidget* pnBottom = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
};
