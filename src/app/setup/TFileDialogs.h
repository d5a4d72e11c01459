// The shared open and save dialogs of the program, with their filters: each
// operation builds its filter, keeps the folder and file name of its dialog
// between calls while the filter stays the same, and completes a saved name
// that has no extension. The filters are kept in the "text|patterns|..."
// form and turned into Qt's filter texts when a dialog is shown; tests put
// their own answers in place of the file dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// "All deck files (*.txt, *.qlr)|*.txt;*.qlr|..." as Qt's filter texts
// ("All deck files (*.txt *.qlr)", ...): the text before its parenthesis
// and the patterns of its pair joined with blanks.
QStringList QtFilterTexts(const QString& filter);

struct TFileDialogRequest {
    enum class TMode { Open, OpenMany, Save };
    TMode Mode = TMode::Open;
    QStringList Filters; // Qt's filter texts
    int FilterIndex = 0; // the filter selected, from 0
    QString Folder;
    QString FileName;
};

struct TFileDialogAnswer {
    QStringList Files;   // empty: cancelled
    int FilterIndex = 0; // the filter selected when confirmed
};

class TFileDialogs {
public:
    using TRunner = std::function<TFileDialogAnswer(const TFileDialogRequest&)>;
    // Tests answer in place of the dialog; an empty runner shows QFileDialog.
    void SetRunner(TRunner runner) { m_runner = std::move(runner); }

    // Each returns the chosen full path, empty when cancelled.
    QString OpenScriptDialog(bool withZip, const QString& folder);
    // Several scripts at once; empty when cancelled.
    QStringList OpenScriptsDialog();
    QString OpenRtfDialog();
    QString OpenPdfDialog(const QString& name);
    QString OpenHtmlDialog();
    QString OpenExeDialog(const QString& name);
    QString OpenIccDialog(const QString& name);
    QString OpenScriptListDialog();
    QString OpenIniDialog(const QString& name);
    QString OpenLinkFileDialog();
    QString OpenStoreDialog();
    QString OpenFileDialog(const QString& name);
    // Pictures (the input dialog, the direct editor).
    QString OpenPictureDialog(const QString& name);

    QString SaveScriptDialog(const QString& name, const QString& folder);
    QString SavePdfDialog(const QString& name);
    QString SaveGifDialog(const QString& name);
    QString SaveTiffDialog(const QString& name);
    QString SaveScriptListDialog();
    QString SaveIniDialog(const QString& name);
    QString SaveStoreDialog(const QString& name);
    QString SavePictureDialog();

    void SetOpenDialogFolder(const QString& folder) { m_open.Folder = folder; }
    // PNG and BMP only, or every picture kind.
    void SetPictureSaveFilter(bool pngOnly);

private:
    struct TDialog {
        QString Filter;
        QString Folder;
        QString FileName;
        int FilterIndex = 0;
    };
    // Puts filter on the dialog (clearing its file name when asked and the
    // filter changed); true when it changed.
    static bool UseFilter(TDialog& dialog, const QString& filter, bool clearNameOnChange);
    TFileDialogAnswer Run(TDialog& dialog, TFileDialogRequest::TMode mode);
    QString RunOpen(TDialog& dialog);
    // A save: the chosen path, with extension added when it has none.
    QString RunSave(TDialog& dialog, const QString& extension);

    TRunner m_runner;
    TDialog m_open;
    TDialog m_save;
    TDialog m_openPicture;
    TDialog m_savePicture;
};

// The one set of shared dialogs of the program.
TFileDialogs& SharedFileDialogs();
