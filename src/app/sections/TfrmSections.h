// The sections window "Sections": the check list of the current script's
// SECTION names. Checking an item switches its SECTION lines in the editor
// ON or OFF; a click goes to the section's line, a double click to its
// ENDSECTION; "Cycle build" builds each section alone in turn. The SECTION
// pass of the validation fills it through its core interface.
#pragma once

#include "deck/TSectionsView.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class THost;
class TfrmMain;

class TfrmSections : public QWidget, public TSectionsView {
    Q_OBJECT
public:
    explicit TfrmSections(TfrmMain& main, QWidget* parent = nullptr);
    ~TfrmSections() override;

    // ---- For the SECTION pass ----
    void Show() override;
    void Hide() override;
    void Clear() override;
    int AddSection(const QString& name, bool notInCycle, int loops, bool exclusive) override;
    void SetChecked(int index, bool on) override;
    bool RunCycleBuild() override
    {
        CycleBuildSections();
        return true;
    }

    // ---- Helpers ----
    // The section's lines in the editor switched; nothing for -1.
    void SwitchSectionLine(int position, bool on);
    // Every item checked or unchecked with its lines.
    void SetAllChecked(bool on);
    // False for a position outside the list.
    bool IsCycleExcluded(int position) const;
    bool IsExclusive(int position) const;
    QString SectionWord() const;
    QString SwitchWord(bool on) const;

    // ---- Events ----
    // An item's check box toggled by the user.
    void SectionToggled(int position, bool checked);
    void SectionClicked(int position);
    void SectionDoubleClicked(int position);

    // Validates and builds each section alone (Cycle build).
    void CycleBuildSections();
    bool CycleRunning() const { return m_cycleRunning; }

    QListWidget& CheckList() { return *clbSections; }
    QCheckBox& Uppercase() { return *chkUppercase; }
    QCheckBox& PdfMerge() { return *chkPdfMerge; }

private:
    void ShowMessage(const QString& text);
    void SetItemChecked(int position, bool on);

    TfrmMain& m_main;
    bool m_filling = false;
    bool m_cycleRunning = false;
    QListWidget* clbSections = nullptr;
    QCheckBox* chkUppercase = nullptr;
    QCheckBox* chkPdfMerge = nullptr;
};

// The window installed as the main window's sections window, and what the
// Validate action starts after a valid validation: the cycle build when
// the window is shown and the script's SECTION lines ask for it (flag A).
// The sections window and the input dialog installed in the main window's host.
void InstallSectionsAndInput(TfrmMain& main, THost& host);
void CycleAfterValidate(TfrmMain& main);
