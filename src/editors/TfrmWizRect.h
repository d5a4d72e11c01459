// "Pick a point" / "Pick a rectangle": the card as a white shape (with the
// current card's picture when "Show card" is ticked) on which the user
// clicks a point, or moves and sizes a rectangle, or takes one of the preset
// rectangles; the values are in the deck's unit, or in percent of the card
// when the picker is given a card of 100 x 100 in centimetres. The mouse
// wheel enlarges and shrinks the rectangle while the picker is open.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QSlider;
class TzubStandardShape;

class TfrmWizRect : public QDialog {
    Q_OBJECT
public:
    enum TMode : quint8 { PointMode = 0, RectangleMode = 1 };

    explicit TfrmWizRect(QWidget* parent = nullptr);
    ~TfrmWizRect() override;

    // In the order the wizard calls them.
    void SetCardWidth(double cm) { m_cardWidth = cm; }
    void SetCardHeight(double cm) { m_cardHeight = cm; }
    void SetUnit(int unit) { m_unit = unit; }
    void SetMode(TMode mode);
    void LayoutCard();
    void SetX(double x);
    void SetY(double y);
    void SetWidth(double width);
    void SetHeight(double height);
    // Puts the rectangle on the values.
    void PlaceRectangle();
    // What "all" does after confirming: the wizard confirms itself.
    std::function<void()> ConfirmAll;
    // The main window's card picture, for "Show card"; a null picture when
    // there is none.
    std::function<QImage()> CardPicture;

    bool Confirmed() const { return m_confirmed; }
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    int Decimals() const;
    void SetDecimals(int decimals);

    // What the buttons and the mouse do, for the wizard's tests.
    void ApplyPreset(int index);
    void ResizeByStep(bool enlarge);
    // A click at a point of the card shape (point mode).
    void ClickCard(const QPoint& at);
    // The rectangle read back after the user moved or sized it.
    void ReadRectangle();
    TzubStandardShape* Rectangle() const { return m_rectangle; }
    QWidget* CardShape() const { return m_card; }
    // The value labels as shown.
    QString ValueLabel(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowValues();
    void ShowCard();

    double m_cardWidth = 0;
    double m_cardHeight = 0;
    int m_unit = 0;
    TMode m_mode = PointMode;
    double m_x = 0;
    double m_y = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_confirmed = false;

    QWidget* m_work = nullptr;
    QWidget* m_card = nullptr;
    QLabel* imgCard = nullptr;
    TzubStandardShape* m_rectangle = nullptr;
    QLabel* m_labels[4] = {};
    QSlider* tbDecimals = nullptr;
    QCheckBox* cbShowCard = nullptr;
};
