// "Choose a color": red, green and blue bars with their edits, saturation
// and brightness bars, the named colours with a filter, random colours and
// the screen pixel picker. With a script editor attached every change is
// written into the editor's selection at once.
#pragma once

#include "toolkit/Color.h"

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QTimer;
class QsciScintilla;

class TfrmColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColor(QWidget* parent = nullptr);
    ~TfrmColor() override;

    // "#RRGGBB"; a pair that is not hexadecimal counts as 0, a text shorter
    // than 7 characters gives black.
    void SetColorText(const QString& text);
    QString ColorText() const;
    TColor Color() const;
    void SetEditor(QsciScintilla* editor) { m_editor = editor; }
    bool Confirmed() const { return m_confirmed; }

    // One component (0 red, 1 green, 2 blue), clamped to 0..255.
    void SetComponent(int index, int value);
    // The saturation or brightness bar moved to value.
    void SaturationMoved(int value);
    void BrightnessMoved(int value);
    // The named colours whose name holds the text, without regard to case.
    void SetFilter(const QString& text);
    // A click on a name.
    void ChooseName(const QString& name);
    void RandomComponent(int index);
    void RandomColor();
    // The screen picker: the colour under the mouse every 100 ms until the
    // dialog or the program loses the focus.
    void StartPicker();
    void StopPicker();
    bool Picking() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void HsbBarMoved(QSlider* bar, int value);
    void RefreshSwatch();
    void RefreshName();
    void EditChanged(int index, const QString& text);
    void PickScreenPixel();

    QSlider* trbColor[3] = {};
    QLineEdit* edtColor[3] = {};
    QSlider* trbSaturation = nullptr;
    QSlider* trbBrightness = nullptr;
    QFrame* shaColor = nullptr;
    QLabel* labColor = nullptr;
    QListWidget* lboColor = nullptr;
    QLineEdit* edtFilter = nullptr;
    QAction* actPicker = nullptr;
    QTimer* timPicker = nullptr;
    bool m_confirmed = false;
    bool m_updating = false;
    QsciScintilla* m_editor = nullptr;
    QMetaObject::Connection m_deactivation;
};

// Opens the dialog on the start colour (the editor attached afterwards, so
// opening changes nothing) and returns the chosen "#RRGGBB", or an empty
// text when it was not confirmed.
QString PickColor(const QString& start, QsciScintilla* editor, QWidget* parent);
