// "Go to line": a line number picked with a spin edit (also with the mouse
// wheel, one line a notch, wherever the mouse is over the dialog).
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

class TfrmGoto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGoto(QWidget* parent = nullptr);
    ~TfrmGoto() override;

    void SetLine(int line);
    int Line() const;
    bool Confirmed() const { return m_confirmed; }
    QSpinBox& Spin() { return *m_spin; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSpinBox* m_spin = nullptr;
    QPushButton* m_go = nullptr;
    bool m_confirmed = false;
};
