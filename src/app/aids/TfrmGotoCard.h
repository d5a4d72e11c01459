// "Go to card": a card picked with a slider; the card store follows the
// slider while it moves, so the card is seen before it is confirmed.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QSlider;

class TfrmGotoCard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGotoCard(QWidget* parent = nullptr);

    // Every slider move shows that card.
    std::function<void(int)> MoveToCard;

    void SetFirstCard(int card);
    void SetLastCard(int card);
    void SetCurrentCard(int card);
    int CurrentCard() const { return m_current; }
    bool Confirmed() const { return m_confirmed; }

    // "Go to card": a whole number in the edit becomes the card; confirmed.
    void GoToCard();
    QSlider& Slider() { return *m_slider; }
    QLineEdit& Edit() { return *m_edit; }
    QLabel& RangeLabel() { return *m_label; }

private:
    void UpdateLabel();

    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QSlider* m_slider = nullptr;
    int m_first = 1;
    int m_last = 1;
    int m_current = 1;
    bool m_confirmed = false;
};
