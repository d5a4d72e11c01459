// "Insert gradient": a colour expression of several colours built with the
// mouse: a gradient from the end colour through the middle colours to the
// start colour at an angle or in a shape, or random colour stripes with
// their options, previewed as the build paints it. Confirm gives the
// expression; Cancel, Esc or the close box give nothing.
#pragma once

#include "deck/DeckDrawingState.h"
#include "visual/GradientText.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QFrame;

class TfrmGradient : public QDialog {
    Q_OBJECT
public:
    // The deck's gradient settings shape the preview.
    explicit TfrmGradient(const TDeckGradients& gradients = {}, QWidget* parent = nullptr);

    // The colour picker, from a start colour "#RRGGBB" to the chosen one;
    // empty when cancelled. Without it the colour buttons do nothing.
    std::function<QString(const QString& start)> PickColor;

    // Loads an expression into the controls.
    void SetGradient(const QString& expression);
    // The expression of the controls.
    QString GetGradient() const;
    // After Confirm; empty otherwise.
    QString Result() const { return m_result; }
    const TGradientSpec& Spec() const { return m_spec; }
    // The preview as it is painted now.
    QImage Preview() const;

    void SetStartColor(TColor colour);
    void SetEndColor(TColor colour);

private:
    void ShowSpec();
    void ReadControls();
    void DrawPreview();
    void PickEnd(bool start);
    void AddColor();
    void RemoveColor();
    void EditColor();
    void MoveColor(int step);
    void Reverse();
    void UpdateEnabled();

    TDeckGradients m_gradients;
    TGradientSpec m_spec;
    QString m_result;
    bool m_showing = false;
    QImage m_preview;

    QFrame* shStart = nullptr;
    QFrame* shEnd = nullptr;
    QPushButton* btnPickStart = nullptr;
    QPushButton* btnPickEnd = nullptr;
    QLabel* imGradient = nullptr;
    QListWidget* lbColors = nullptr;
    QRadioButton* rbGradient = nullptr;
    QRadioButton* rbRandom = nullptr;
    QLabel* labAngle = nullptr;
    QSpinBox* speAngle = nullptr;
    QList<QPushButton*> m_shapeButtons;
    QList<QWidget*> m_randomControls;
    QSpinBox* spePerc = nullptr;
    QSpinBox* speAnt = nullptr;
    QSpinBox* speStripes = nullptr;
    QSpinBox* speNoise = nullptr;
    QCheckBox* cboNoCont = nullptr;
};
