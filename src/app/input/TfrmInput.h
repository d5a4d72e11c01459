// The input dialog "Input data": one row per INPUT line of the script (a
// description, the value's edit and, by kind, a radio group, a drop-down
// list, a track bar or the F, G, C and R buttons), the answers file with
// Load... and Save..., and a preview of the current card with the values
// being edited. The INPUT pass shows it modally and reads the confirmed
// values back.
#pragma once

#include "deck/TInputDialogView.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QSlider;
class QWidget;
class TDeck;
class THost;
class TfrmMain;

class TfrmInput : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks the user besides its own controls; tests put
    // their own answers here. An empty answer is a cancelled choice.
    struct TPickers {
        std::function<QString(const QString& proposed)> OpenFile;
        std::function<QString(const QString& proposed)> OpenPicture;
        std::function<QString(const QString& start)> PickColor;
        std::function<QString(const QString& start)> PickGradient;
        std::function<QString(const QStringList& names, const QStringList& values)> PickLabel;
        std::function<QString(const QString& proposed)> OpenIni;
        std::function<QString(const QString& proposed)> SaveIni;
        std::function<void(const QString& text)> Message;
    };

    explicit TfrmInput(QWidget* parent = nullptr);
    ~TfrmInput() override;

    // One row per input in script order (the nine lists of the INPUT pass).
    void SetRows(const std::vector<TInputRow>& rows) { m_rows = rows; }
    void SetAnswersFile(const QString& file) { m_answersFile = file; }
    const QString& AnswersFile() const { return m_answersFile; }
    // The deck for the preview and the label picker; none without one.
    void SetDeck(TDeck* deck) { m_deck = deck; }
    // The preview: whether one is wanted now (auto build on, no single card
    // being built) and the main window's Build card.
    void SetPreview(std::function<bool()> wanted, std::function<void()> buildCard);
    TPickers& Pickers() { return m_pickers; }

    void BuildControls();
    // Every edit's text into the values, in double quotes when it holds a blank.
    void StoreValues();
    // The values written to, or read from, section "Parameters" of the file;
    // a key missing from the file empties its edit. The program's settings
    // file is refused with a message.
    bool SaveAnswers(const QString& file);
    bool LoadAnswers(const QString& file);
    void PreviewCard();

    // Confirm, Confirm + Build, Cancel, Load..., Save...
    void Confirm(bool build);
    void CancelInput();
    void LoadClick();
    void SaveClick();

    bool Confirmed() const { return m_confirmed; }
    bool BuildAfter() const { return m_build; }
    // The values as StoreValues left them, in row order.
    const QStringList& Values() const { return m_values; }
    const std::vector<TInputRow>& Rows() const { return m_rows; }

    // A mouse-wheel turn (delta 120 per notch, positive forward) while focus
    // is on the widget: with Ctrl on an edit holding an integer (a "%" after
    // it kept) the number steps by one; otherwise the rows scroll.
    void WheelTurn(QWidget* focus, int delta, bool ctrl);

    // ---- The rows' controls, for tests ----
    int RowCount() const { return int(m_edits.size()); }
    QWidget* Panel(int row) const { return m_panels[size_t(row)]; }
    QLineEdit* Edit(int row) const { return m_edits[size_t(row)]; }
    QButtonGroup* RadioGroup(int row) const { return m_controls[size_t(row)].Radios; }
    QWidget* RadioBox(int row) const { return m_controls[size_t(row)].RadioBox; }
    QComboBox* List(int row) const { return m_controls[size_t(row)].List; }
    QSlider* TrackBar(int row) const { return m_controls[size_t(row)].Track; }
    QScrollArea* ScrollBox() const { return sbxInputs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TRowControls {
        QButtonGroup* Radios = nullptr;
        QWidget* RadioBox = nullptr;
        QComboBox* List = nullptr;
        QSlider* Track = nullptr;
        QStringList Items;
    };

    QWidget* AddInputPanel();
    void AddInputControl(int position, const TInputRow& row);
    void AddFlagButtons(QWidget* panel, QLineEdit* edit, const QString& flags);
    // The edit changed: its control follows, then the preview.
    void EditChanged(int position);
    void ShowMessage(const QString& text);

    std::vector<TInputRow> m_rows;
    QStringList m_values;
    QString m_answersFile;
    TDeck* m_deck = nullptr;
    bool m_confirmed = false;
    bool m_build = false;
    bool m_syncing = false;
    std::function<bool()> m_previewWanted;
    std::function<void()> m_buildCard;
    TPickers m_pickers;
    std::vector<QWidget*> m_panels;
    std::vector<QLineEdit*> m_edits;
    std::vector<TRowControls> m_controls;
    QScrollArea* sbxInputs = nullptr;
    QWidget* m_rowsBox = nullptr;
};

// The input dialog of the main window, installed for the INPUT pass.
void InstallInputDialog(TfrmMain& main, THost& host);
