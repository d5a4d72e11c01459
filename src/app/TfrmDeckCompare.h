// "Compare decks": the card stores of the open decks side by side, a column
// per deck with the current card's picture, its number and buttons to move
// through the store. With "Linked" on, a move in one column makes every
// column move the same way, so the same card of different decks is seen
// together.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;
class QWidget;
class TDMData;

class TfrmDeckCompare : public QDialog {
    Q_OBJECT
public:
    enum class TMove { First, Prior, Next, Last };

    explicit TfrmDeckCompare(QWidget* parent = nullptr);
    ~TfrmDeckCompare() override;

    // Appends a column showing the store's current card, its picture
    // 200 pixels wide and ratio x 200 high. The store is not owned.
    void AddView(TDMData& store, double heightToWidth);
    void ClearViews();
    int ViewCount() const { return int(m_views.size()); }

    void ZoomIn();
    void ZoomOut();
    // The column's picture, number and buttons at that size; the later
    // columns move to follow it.
    void LayoutColumn(int column, int width, int height);

    // A navigation button of a column pressed.
    void Navigate(int column, TMove move);
    bool Linked() const;
    void SetLinked(bool linked);

    // The widgets of a column, for the main window's tests and tools.
    QLabel* Picture(int column) const { return m_views[size_t(column)].Picture; }
    QLabel* Number(int column) const { return m_views[size_t(column)].Number; }
    QToolButton* Button(int column, TMove move) const;

    // Called when the window closes: the comparison is off.
    void SetOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

    // Close, Escape and the window's own close button all end here.
    void reject() override;

private:
    struct TDeckView {
        TDMData* Store = nullptr;
        QLabel* Picture = nullptr;
        QLabel* Number = nullptr;
        QWidget* Navigator = nullptr;
    };

    void Zoom(double factor, bool multiply);
    void Refresh(const TDeckView& view) const;

    QWidget* m_canvas = nullptr;
    QCheckBox* m_linked = nullptr;
    std::vector<TDeckView> m_views;
    std::function<void()> m_onClosed;
};
