// "Object properties": the small dialog in which the visual editor edits
// what an object has besides its parameters: the comment written above its
// line, its inline comment, its lock, its snap switches and its group.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfrmVisualData : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualData(QWidget* parent = nullptr);
    ~TfrmVisualData() override;

    QString Comment() const;
    void SetComment(const QString& text);
    QString Inline() const;
    void SetInline(const QString& text);
    QString Group() const;
    void SetGroup(const QString& text);
    void SetGroupList(const QStringList& names);
    bool Locked() const;
    void SetLocked(bool locked);
    // An object placed by labels or expressions: its lock is shown only.
    void DisableLocked();
    bool SnapToGrid() const;
    void SetSnapToGrid(bool on);
    bool SnapToSize() const;
    void SetSnapToSize(bool on);
    bool Confirmed() const { return m_confirmed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edtComment = nullptr;
    QLineEdit* edtInlineC = nullptr;
    QCheckBox* chkLocked = nullptr;
    QCheckBox* chkSnapToGrid = nullptr;
    QCheckBox* chkSnapToSize = nullptr;
    QComboBox* cboGroup = nullptr;
    bool m_confirmed = false;
};
