// The dialogs of the output actions. Each only collects and checks where
// and how the deck is written, remembers its choices in the settings file
// (section "main") and hands them back; the action that opened it writes.
// Each is made for one use, shown modally, read and dropped by its action.
//
// When the choices are kept: the image, GIF, TIFF and multi-process dialogs
// read their keys when made and write them when dropped, whatever the
// outcome; the PDF and conversion dialogs write theirs only when confirmed.
#pragma once

#include "output/AnimatedGif.h"
#include "output/PdfConversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <functional>

class QBoxLayout;
class QFormLayout;
class QGroupBox;
class QPushButton;
struct TMainSettings;

// What a "Browse..." button asks for.
enum class TBrowseKind { ImagesFolder, ImagesMtFolder, SaveGif, SaveTiff, SavePdf, OpenProgram, OpenIcc, OpenPdf };

// The pickers behind "Browse..." (the name chosen, or empty) and the warning
// of a failed check; tests answer in their place.
struct TOutputDialogHooks {
    std::function<QString(QWidget* parent, TBrowseKind kind, const QString& current)> Browse;
    std::function<void(QWidget* parent, const QString& text)> Warn;
};

// File and folder dialogs with the filters of each kind; a message box.
TOutputDialogHooks DefaultOutputDialogHooks();

// Radio buttons of the items in a titled box, filled column by column,
// their ids in the group their indexes.
QGroupBox* RadioColumns(const QString& title, const QStringList& items, int columns, QButtonGroup& group);

// The frame the six dialogs share: fixed size, centred on the screen,
// "Browse..." rows, radio groups in columns, "Cancel" and a confirming
// button.
class TOutputDialog : public QDialog {
public:
    TOutputDialogHooks Hooks = DefaultOutputDialogHooks();

protected:
    TOutputDialog(QWidget* parent, const QString& caption);
    // The edit with a "Browse..." button after it: a chosen name replaces the
    // edit's text (then chosen runs); a cancelled picker leaves it as it was.
    QWidget* WithBrowse(QLineEdit& edit, TBrowseKind kind, const QString& buttonName,
                        const std::function<void()>& chosen = {});
    // "Cancel" (also Escape) rejects; the confirming button is returned.
    QWidget* Buttons(const QStringList& confirming);
    QPushButton* Button(const QString& name) const;
    // The dialog's first row in a form of its own (further rows go to the
    // form returned): the label, the edit (named, holding text) and its
    // "Browse..." button "btnBrowse".
    QFormLayout* FirstRow(QBoxLayout& layout, const QString& label, QLineEdit& edit, const char* name,
                          const QString& text, TBrowseKind kind);
    // "Save" makes the edit's text the result, however it reads, and closes.
    void SaveTakes(const QLineEdit& edit, QString& result);
    void Warn(const QString& text);
    void showEvent(QShowEvent* event) override;
};

// "Save images": one picture file per card.
class TfrmSaveImg : public TOutputDialog {
public:
    // The path proposed (the script's file name).
    TfrmSaveImg(QWidget* parent, const QString& initialPath);
    ~TfrmSaveImg() override;

    QString Path() const { return m_result; } // empty: cancelled
    int ImageType() const;                    // 0 BMP .. 5 CMYK TIFF
    bool UseCardCount() const;

private:
    QLineEdit edPath;
    QButtonGroup rgFormat;
    QButtonGroup rgNumber;
    QString m_result;
};

// "Save deck as a GIF animated image".
class TfrmSaveGIF : public TOutputDialog {
public:
    TfrmSaveGIF(QWidget* parent, const QString& initialFile);
    ~TfrmSaveGIF() override;

    QString FileName() const { return m_result; } // empty: cancelled
    TAnimatedGifOptions Options() const;

private:
    void UpdateColorEdit();

    QLineEdit edFile;
    QSpinBox seDelay;
    QCheckBox cbSinglePalette;
    QCheckBox cbPack;
    QCheckBox cbTransparent;
    QLineEdit edTransColor;
    QString m_result;
};

// "Save deck as a TIFF multipage image".
class TfrmSaveTIFF : public TOutputDialog {
public:
    TfrmSaveTIFF(QWidget* parent, const QString& initialFile);
    ~TfrmSaveTIFF() override;

    QString FileName() const { return m_result; } // empty: cancelled
    bool Rgb() const;

private:
    QLineEdit edFile;
    QButtonGroup rgColor;
    QString m_result;
};

// "Save deck as a PDF file": the PDF, a CMYK copy of it through
// Ghostscript, or the pages as bitmaps ("Save as BMP").
class TfrmSavePDF : public TOutputDialog {
public:
    // ghostscript: the main window's program setting.
    TfrmSavePDF(QWidget* parent, const QString& initialFile, const QString& ghostscript);

    // The PDF choices the settings module keeps (author, PDF/A, JPEG,
    // scaled images, level): shown, and read back after a confirmed PDF.
    void SetPdfSettings(const TMainSettings& settings);
    void GetPdfSettings(TMainSettings& settings) const;

    QString FileName() const { return m_result; } // empty: cancelled
    bool SaveAsBitmap() const { return m_asBitmap; }
    bool CmykCopy() const { return cbCmyk.isChecked(); }
    QString Ghostscript() const { return edGhostscript.text(); }
    QString IccProfile() const { return edIcc.text(); }

private:
    void UpdateCmykControls();
    void Confirm(bool asBitmap);

    QLineEdit edFile;
    QLineEdit edAuthor;
    QCheckBox cbPdfA;
    QCheckBox cbJpeg;
    QCheckBox cbScaled;
    QButtonGroup rgLevel;
    QCheckBox cbCmyk;
    QLabel labGhostscript;
    QLineEdit edGhostscript;
    QLabel labIcc;
    QLineEdit edIcc;
    QWidget* m_ghostscriptRow = nullptr;
    QWidget* m_iccRow = nullptr;
    QString m_result;
    bool m_asBitmap = false;
};

// "Save images - multi threaded": the picture files written by several
// copies of the program at once.
class TfrmSaveImgMT : public TOutputDialog {
public:
    explicit TfrmSaveImgMT(QWidget* parent);
    ~TfrmSaveImgMT() override;

    QString Path() const { return edPath.text(); } // empty: cancelled
    int Format() const;                            // 0 BMP .. 7 PDF/A
    int Threads() const { return tbThreads.value(); }
    QString DpiText() const { return edDpi.text(); }
    int Oversample() const { return tbOversample.value(); }

    void reject() override;

private:
    QLineEdit edPath;
    QButtonGroup rgFormat;
    QSlider tbThreads;
    QLabel labThreads;
    QLineEdit edDpi;
    QSlider tbOversample;
    QLabel labOversample;
};

// "Convert PDF to images": a PDF's pages as picture files through
// Ghostscript.
class TfrmConvertPDF : public TOutputDialog {
public:
    // numberCharacter: the deck's, standing for the page number in the
    // picture files' name.
    TfrmConvertPDF(QWidget* parent, const QString& ghostscript, QChar numberCharacter);

    bool Confirmed() const { return m_confirmed; }
    TPdfConversion Conversion() const;
    int Dpi() const { return ConversionDpi(edDpi.text()); }

private:
    QChar m_number;
    QLineEdit edGhostscript;
    QLineEdit edPdf;
    QLineEdit edPattern;
    QLineEdit edDpi;
    bool m_confirmed = false;
};
