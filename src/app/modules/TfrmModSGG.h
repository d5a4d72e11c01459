// The Screentop dialog: the JSON maps of variants and anchors made from the
// deck of its tab's session into a memo, from which they are copied to the clipboard. Its
// choices live in the script's Screentop settings file.
#pragma once

#include "app/modules/ModuleWidgets.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TScriptSession;
struct TScreentopVariants;

class TfrmModSGG : public QDialog {
public:
    // "Read data from the script" takes the DECK entries of the session's
    // own script.
    explicit TfrmModSGG(TScriptSession& session, QWidget* parent = nullptr);
    ~TfrmModSGG() override;

    // Messages; tests put their own here.
    std::function<void(const QString& text)> Message;

    // "Create": the map of the active tab into the memo.
    void Create();
    void BuildVariantsJson();
    void BuildAnchorsJson();
    // "Default": the active tab's kind, name and container back to theirs.
    void SetDefaults();
    // "Copy to clipboard".
    void Copy();
    // "Read data from the script": the Variants tab's sheets, ranges and
    // offsets from the script's DECK entries.
    void ReadTableData();

private:
    TScreentopVariants EditedVariants() const;

    TScriptSession& m_session;
    TModuleSettings m_settings;
    QPlainTextEdit* memWork = nullptr;
    QTabWidget* pcoSGG = nullptr;
    QLineEdit* edtKindVar = nullptr;
    QLineEdit* edtCntSymVar = nullptr;
    QComboBox* cboNameVar = nullptr;
    QLineEdit* edtFrontAsset = nullptr;
    QLineEdit* edtFrontRange = nullptr;
    QLineEdit* edtFrontOffset = nullptr;
    QLineEdit* edtBackAsset = nullptr;
    QLineEdit* edtBackRange = nullptr;
    QLineEdit* edtBackOffset = nullptr;
    QLineEdit* edtKindAnc = nullptr;
    QLineEdit* edtNameAnc = nullptr;
    QLineEdit* edtCntSymAnc = nullptr;
    QLineEdit* edtCap = nullptr;
    QLineEdit* edtRot = nullptr;
    QLineEdit* edtCon = nullptr;
    QLineEdit* edtTil = nullptr;
    QLineEdit* edtFrames = nullptr;
    QLabel* lblFrames = nullptr;
    QLineEdit* edtContW = nullptr;
    QLineEdit* edtContH = nullptr;
    QLineEdit* edtOffX = nullptr;
    QLineEdit* edtOffY = nullptr;
    QCheckBox* chkRelative = nullptr;
    QCheckBox* chkRatio = nullptr;
};
