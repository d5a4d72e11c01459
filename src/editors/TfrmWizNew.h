// "New deck wizard": the opening lines of a new script from a few choices
// on four tabs (page setup, IMAGE lines, FONT and TEXT lines, labels, a
// picture list from a folder and the print-shop templates), or a
// print-shop template instead. The lines themselves come from the core
// (run/NewDeckWizard.h); the window shows the choices, keeps the page
// setup in the settings and runs the directive wizard for the list lines.
// The caller reads Confirmed(), OpenVisualEditor() and GeneratedLines()
// after it closed.
#pragma once

#include "editors/TfrmWizKey.h"
#include "run/NewDeckWizard.h"

#include <QDialog>

#include <array>
#include <functional>
#include <span>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDeck;

// What the window asks of the program around it; tests put their own
// answers here.
struct TNewDeckServices {
    // The directive wizard's services; its colour picker, folder dialog and
    // window runner serve this window as well.
    TWizardServices Wizard;
    // "Add", "Add font", "Add text": a new line of the directive through
    // the directive wizard ("NAME=parameters"), empty when cancelled.
    std::function<QString(int directiveId)> NewDirectiveLine;
    // The open dialog for linked data files; empty when cancelled.
    std::function<QString()> OpenLinkFile;
    std::function<void(const QString& text)> Message;
};

class TfrmWizNew : public QDialog {
    Q_OBJECT
public:
    // The stored choices are read at once.
    explicit TfrmWizNew(QWidget* parent = nullptr);

    void SetServices(TNewDeckServices services) { m_services = std::move(services); }
    // The deck whose labels the directive wizard offers and whose comment
    // prefix the generated lines use.
    void SetDeck(const TDeck* deck) { m_deck = deck; }

    // The Confirm step ("Confirm" with false, "Confirm + Visual" with true):
    // the stored choices written, then the first chosen print-shop template
    // or, when every check passes, the script of the choices; the window
    // closes confirmed. Each failed check shows its message and the window
    // stays open; checked edits keep their normalised text.
    void ConfirmWizard(bool openVisualEditor);
    // true: the settings into the controls; false: the controls into the
    // settings.
    void LoadSaveSettings(bool load);

    bool Confirmed() const { return m_confirmed; }
    bool OpenVisualEditor() const { return m_openVisual; }
    QStringList GeneratedLines() const { return m_lines; }

    // The controls' values, and the controls set from values.
    TNewDeckChoices Choices() const;
    void ShowChoices(const TNewDeckChoices& choices);

    void reject() override;

private:
    // The edits and the choices they show.
    struct TEditField {
        QLineEdit* TfrmWizNew::*Edit;
        QString TNewDeckChoices::*Text;
    };
    static std::span<const TEditField> EditFields();
    QGroupBox* RadioGroup(const QString& name, const QString& caption, const QStringList& items,
                          QButtonGroup*& group);
    QWidget* CreatePageTab();
    QWidget* CreateListTab(const QString& name, QListWidget*& list, const QList<QPushButton*>& buttons);
    QWidget* CreateMiscTab();
    // The edits' texts from the choices.
    void ShowTexts(const TNewDeckChoices& choices);
    void UpdateEnabling();
    void Tell(const QString& text);
    int RunWindow(QDialog& window);
    TNewDeckEnvironment Environment() const;
    void AddLine(QListWidget* list, const char* directive);
    void ModifyLine(QListWidget* list, bool images);
    void DeleteLine(QListWidget* list);
    void BrowseLinkFile();
    void BrowseImageFolder();
    void PickBorderColor();

    TNewDeckServices m_services;
    const TDeck* m_deck = nullptr;
    QStringList m_lines;
    bool m_confirmed = false;
    bool m_openVisual = false;

    QTabWidget* pcWizard = nullptr;
    QButtonGroup* rgBorder = nullptr;
    QGroupBox* gbBorderCol = nullptr;
    QLineEdit* edBorderCol = nullptr;
    QPushButton* btnBorderCol = nullptr;
    QLabel* labBorderThi = nullptr;
    QLineEdit* edBorderThi = nullptr;
    QLineEdit* edCardW = nullptr;
    QLineEdit* edCardH = nullptr;
    QButtonGroup* rgPageSize = nullptr;
    QGroupBox* gbCustomSize = nullptr;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QButtonGroup* rgOrientation = nullptr;
    QButtonGroup* rgUnits = nullptr;
    QCheckBox* cbCenterPage = nullptr;
    QGroupBox* gbMargins = nullptr;
    QLineEdit* edLeft = nullptr;
    QLineEdit* edRight = nullptr;
    QLineEdit* edTop = nullptr;
    QLineEdit* edBottom = nullptr;
    QButtonGroup* rgDPI = nullptr;
    QGroupBox* gbCustomDpi = nullptr;
    QLineEdit* edCustDPI = nullptr;
    QLineEdit* edCardNumber = nullptr;
    QLineEdit* edGapH = nullptr;
    QLineEdit* edGapV = nullptr;
    QButtonGroup* rgBaseRange = nullptr;
    QLineEdit* edLinkFile = nullptr;
    QCheckBox* cbAutoLink = nullptr;
    QCheckBox* cbGridLink = nullptr;
    QCheckBox* cbFrames = nullptr;
    QListWidget* lbImages = nullptr;
    QListWidget* lbText = nullptr;
    QCheckBox* cbLabColor = nullptr;
    QCheckBox* cbLabGrid = nullptr;
    QLineEdit* edGridRow = nullptr;
    QLineEdit* edGridCol = nullptr;
    QCheckBox* cbGridVis = nullptr;
    QLineEdit* edPathImageDir = nullptr;
    QWidget* pnGridOptions = nullptr;
    QButtonGroup* rgImageName = nullptr;
    std::array<QComboBox*, 4> cboTemplates{};
};
