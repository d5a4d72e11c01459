// "Test keys": the numeric code of a key combination as the key files write
// it (virtual key + 8192 Shift + 16384 Ctrl + 32768 Alt).
#pragma once

#include <QDialog>

class QLabel;

class TfrmTestKeys : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTestKeys(QWidget* parent = nullptr);
    QString Result() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QLabel* m_result = nullptr;
};
