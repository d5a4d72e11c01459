// The directive wizard: one modal window that edits the parameters of one
// directive through one row of controls per parameter template (edits,
// option groups, flag boxes, lists and picker buttons; see
// visual/WizardRows.h) and writes the directive back. Its callers set it up
// through the setters, run it and read Result():
// - the main window's editor line (F2, F3): SetLineWriter makes every
//   change go into the line at once; Confirm writes the final line with its
//   inline comment, Cancel writes the line as it was;
// - a new line from the directive menus: the caller reads Result();
// - the visual editor's "Modify object": SetVisualObject gives it a
//   function that re-renders the object with a parameter text (on every
//   change when SetRealTimeUpdate is on, and on Confirm and Cancel), the
//   object's LABELRANGE value when it has one, and the rectangle rows lose
//   "Switch %". The visual editor then reads Result() (empty after Cancel).
// While the wizard is open it takes every mouse wheel turn of the program:
// Ctrl+wheel steps the number in the focused edit, the wheel alone scrolls
// the rows.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QScrollArea;
class QTextEdit;
class QTimer;
class TDeck;
struct TWizardEdit;

// What the wizard asks of the program around it; tests put their own
// answers here. Each may be left empty: the button then does nothing.
struct TWizardServices {
    std::function<QString(const QString& start)> PickColor;   // "" when cancelled
    std::function<void(const QString& directive)> ShowHelp;  // F1
    // After the wizard wrote the editor line: the main window builds the
    // card when its Auto build is on.
    std::function<void()> LineWritten;
    // Before a point or rectangle is picked: the main window validates the
    // script when it has no current build, so the card's size and unit are
    // those of the script.
    std::function<void()> PrepareCard;
    std::function<QImage()> CardPicture;
    std::function<void(const QString& name)> FindNextInEditor;
    // File and folder dialogs: caption, start (file or folder), filter.
    std::function<QString(const QString& caption, const QString& start, const QString& filter)> OpenFile;
    std::function<QString(const QString& caption, const QString& start, const QString& filter)> SaveFile;
    std::function<QString(const QString& caption, const QString& start)> ChooseFolder;
    // The font dialog from a font; false when cancelled.
    std::function<bool(QFont& font)> ChooseFont;
    // The windows the wizard opens, run modally; tests drive them instead.
    std::function<int(QDialog& window)> RunWindow;
    // A value in braces read as the build reads it ("Switch %").
    std::function<QString(const QString& text)> ExpandBraces;
};

// The program's dialogs for the services a caller does not set itself.
TWizardServices DefaultWizardServices(QWidget* parent);

class TfrmWizKey : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizKey(QWidget* parent = nullptr);
    ~TfrmWizKey() override;

    // ---- Setters, before BuildParameterPanels ----
    void SetServices(TWizardServices services) { m_services = std::move(services); }
    // The labels, the script's folder, unit and card size, the comment mark
    // and the HTML fonts the rows use; none: empty lists and a 6 x 9 cm card.
    void SetDeck(const TDeck* deck) { m_deck = deck; }
    void SetKeyword(int directiveId) { m_directive = directiveId; }
    void SetParameters(const QString& text) { m_parameters = text; }
    // The editor line mode: every change writes the whole line through
    // write (leading blanks, directive, "=", parameters).
    void SetLineWriter(std::function<void(const QString& line)> write) { m_writeLine = std::move(write); }
    // The visual object mode.
    void SetVisualObject(std::function<void(const QString& parameters)> render, const QString& rangeValue = {});
    void SetRealTimeUpdate(bool on) { m_realTime = on; }
    void SetAutoPick(bool on) { m_autoPick = on; }
    void SetFocusParameter(int n) { m_focusParameter = n; }
    void SetInlineComment(const QString& comment) { m_comment = comment; }
    void SetLeadingBlanks(int n) { m_leadingBlanks = n; }
    void SetTrailingBlanks(int n) { m_trailingBlanks = n; }

    // Builds the rows for the directive and fills them from the parameters.
    void BuildParameterPanels();

    // ---- After the run ----
    QString Result() const { return m_result; }
    bool IsUppercase() const;

    // ---- The parts, for callers and tests ----
    const QList<QLineEdit*>& Edits() const { return m_edits; }
    QWidget* RowPanel(int row) const;
    int RowCount() const { return int(m_rows.size()); }
    QString HintText() const;
    QString HintHtml() const;
    void Confirm();
    void Cancel();
    void SwitchPercent(int rectangleRow);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TRow;
    void AddRow(int rowNumber, int templateId, bool optional);
    QLineEdit* AddEdit(TRow& row, int column, int width, bool italic, const QString& caption, int position);
    QWidget* AddButton(TRow& row, int column, int slot, const QString& caption, QLineEdit* edit,
                       const std::function<void()>& run);
    void AddOptions(TRow& row, int column, QLineEdit* edit, const QStringList& options, int columns);
    void AddFlagBoxes(TRow& row, int column, QLineEdit* edit, const QString& legend);
    void AddHtmlFontList(TRow& row, QLineEdit* edit);
    void FillEdits();
    QList<TWizardEdit> WizardEdits() const;
    void EditChanged(QLineEdit* edit);
    void WriteEditorLine(const QString& text);
    void UpdateVisualObject(const QString& text);
    void ShowHint(int boldValue);
    void Activate();

    void PickColor(QLineEdit* edit);
    void PickGradient(QLineEdit* edit);
    void PickLabel(QLineEdit* edit);
    void PickRange(QLineEdit* edit);
    void ChooseFont(QLineEdit* edit);
    void Browse(QLineEdit* edit, int templateId);
    // "Pick point" and "Pick rect." of a row (the row's kind says which).
    void PickRect(int row);
    // The point or rectangle row of that number, with the card's size in
    // centimetres and the deck's unit read after the card is made current;
    // nullptr for no such row.
    const TRow* CardRow(int rowNumber, double& cardWidth, double& cardHeight, int& unit) const;
    QString CommentPrefix() const;
    int RunWindow(QDialog& window);

    TWizardServices m_services;
    const TDeck* m_deck = nullptr;
    int m_directive = 0;
    int m_mandatory = 0;
    QString m_parameters;
    QString m_result;
    std::function<void(const QString&)> m_writeLine;
    std::function<void(const QString&)> m_renderObject;
    QString m_rangeValue;
    bool m_realTime = false;
    bool m_autoPick = false;
    int m_focusParameter = 0;
    QString m_comment;
    int m_leadingBlanks = 0;
    int m_trailingBlanks = 0;
    bool m_building = false;
    bool m_activated = false;
    bool m_closing = false;

    std::vector<std::unique_ptr<TRow>> m_rows;
    QList<QLineEdit*> m_edits;
    QWidget* m_firstRectButton = nullptr;
    int m_frameCounter = 0;

    QScrollArea* sbWork = nullptr;
    QWidget* m_rowsHost = nullptr;
    QTextEdit* rieHint = nullptr;
    QCheckBox* cbUppercase = nullptr;
    QTimer* timClose = nullptr;
};
