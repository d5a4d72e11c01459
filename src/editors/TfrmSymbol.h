// "Insert symbol": the characters of codes 32 to 255 in a grid of 16 by 14
// cells in the chosen font, a large preview of the current one with "Up"
// and "Down" to step through the codes, and "Insert" giving the character
// itself ("Symbol") or its code between backslashes ("ASCII code").
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmSymbol : public QDialog {
    Q_OBJECT
public:
    // The font and the form the main window remembers.
    TfrmSymbol(const QString& fontName, int form, QWidget* parent = nullptr);

    // The font box's text and the form (0 "Symbol", 1 "ASCII code").
    QString FontName() const;
    int Form() const;
    void SetForm(int form);
    void SetFontName(const QString& name);

    // The preview's character.
    QString Preview() const;
    // Selects the grid cell of code 32 + 16 x row + column.
    void SelectCell(int row, int column);
    // Selects the cell whose text equals the text; nothing when none does.
    void SelectCharCell(const QString& text);
    // The cell selected, as its code; 0 when none.
    int SelectedCode() const;

    // The buttons.
    void CharUp();
    void CharDown();
    void Insert();

    // Empty until "Insert".
    QString Result() const { return m_result; }

protected:
    // The grid's cells and font follow its size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitGrid();
    void ApplyFont();
    void StepChar(int step);
    void CellSelected(int row, int column);

    QString m_result;
    QComboBox* edFont = nullptr;
    QTableWidget* stgSymbol = nullptr;
    QLabel* labChar = nullptr;
    QButtonGroup* rgStyle = nullptr;
    QPushButton* btnCharDown = nullptr;
    QPushButton* btnCharUp = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnInsert = nullptr;
};
