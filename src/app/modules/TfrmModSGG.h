// The Screentop dialog: the JSON maps of variants and anchors made from the
// deck into a memo, from which they are copied to the clipboard. Its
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
class TDeck;

class TfrmModSGG : public QDialog {
public:
    TfrmModSGG(TDeck& deck, QWidget* parent = nullptr);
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

private:
    TDeck& m_deck;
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
