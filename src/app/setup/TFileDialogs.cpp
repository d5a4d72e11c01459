/*
 * Runs the program's open and save dialogs and remembers, for each kind, the filter, folder and
 * file name last used. A public method first sets its filter, which resets the filter index when
 * it differs, then puts in the suggested name or folder and goes through Run. Run turns the state
 * into a request, has it answered by an installed runner or the Qt dialog, and saves the choice
 * for next time. Filters are written as "caption|patterns" pairs and converted to Qt's form just
 * before showing.
 */
#include "app/setup/TFileDialogs.h"

#include "shell/TDMBase.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The pairs must end with "|", or the last pattern would run into the caption of the all-files
// pair.
QString withAllFiles(const QString& pairs)
{
    return pairs + TDMBase::AllFilesFilter();
}

// The first pair gathers the patterns of all the others, so it is the one preselected after the
// filter index is reset to 0.
const QString kPictureOpenFilter = QStringLiteral(
    "All (*.bmp; *.gif; *.jpg; *.jpeg; *.png; *.tif; *.tiff; *.svg)|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.svg"
    "|Bitmaps (*.bmp)|*.bmp|GIF Image File (*.gif)|*.gif|JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg"
    "|PNG Image File (*.png)|*.png|TIFF Image File (*.tif; *.tiff)|*.tif;*.tiff|SVG Vector File (*.svg)|*.svg");

// A name the user gave without extension.
bool hasNoExtension(const QString& file)
{
    // Any suffix counts, known or not: "deck" gets an extension added, "deck.v2" is left as it is.
    return QFileInfo(file).suffix().isEmpty();
}

// The order matters: the filters must be in place before one can be selected, and the folder is
// set before the file name. A cancelled dialog returns an answer without files, which Run takes as
// the sign to change nothing.
TFileDialogAnswer showFileDialog(const TFileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setNameFilters(request.Filters);
    if (request.FilterIndex >= 0 && request.FilterIndex < request.Filters.size())
        dialog.selectNameFilter(request.Filters.at(request.FilterIndex));
    if (!request.Folder.isEmpty())
        dialog.setDirectory(request.Folder);
    if (request.Mode == TFileDialogRequest::TMode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(request.Mode == TFileDialogRequest::TMode::OpenMany ? QFileDialog::ExistingFiles
                                                                              : QFileDialog::ExistingFile);
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    TFileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.Files = dialog.selectedFiles();
    // Finds the position by comparing texts, so it is -1 if the dialog reports a filter that is
    // not in the list.
    answer.FilterIndex = int(request.Filters.indexOf(dialog.selectedNameFilter()));
    return answer;
}

} // namespace

// The patterns in brackets are rebuilt from the second half of each pair, not taken from the
// caption. "Link files (*.txt, *.csv)|*.txt;*.csv" becomes "Link files (*.txt *.csv)", with the
// blanks Qt expects between patterns. A last part without a partner is dropped.
QStringList QtFilterTexts(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList texts;
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        QString caption = parts.at(k);
        if (const qsizetype open = caption.indexOf(QLatin1Char('(')); open >= 0)
            caption = caption.left(open);
        QStringList patterns;
        for (const QString& pattern : parts.at(k + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "*.*" means every file, also one without a dot in its name.
            const QString trimmed = pattern.trimmed();
            patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        texts << caption.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return texts;
}

// Returns true only if the filter changed. The index must go back to 0 then, because it counted
// positions in the old list; the folder is kept, so a different kind of file still opens in the
// same place.
bool TFileDialogs::UseFilter(TDialog& dialog, const QString& filter, bool clearNameOnChange)
{
    if (dialog.Filter == filter)
        return false;
    dialog.Filter = filter;
    dialog.FilterIndex = 0;
    if (clearNameOnChange)
        dialog.FileName.clear();
    return true;
}

TFileDialogAnswer TFileDialogs::Run(TDialog& dialog, TFileDialogRequest::TMode mode)
{
    TFileDialogRequest request;
    request.Mode = mode;
    request.Filters = QtFilterTexts(dialog.Filter);
    request.FilterIndex = dialog.FilterIndex;
    request.Folder = dialog.Folder;
    request.FileName = dialog.FileName;
    TFileDialogAnswer answer = m_runner ? m_runner(request) : showFileDialog(request);
    // Cancelled: folder, name and filter index stay as they were before the call.
    if (answer.Files.isEmpty())
        return answer;
    // The dialog opens where it was left the next time.
    const QFileInfo chosen(answer.Files.constFirst());
    dialog.Folder = chosen.absolutePath();
    // Several files have no single name to offer again, so the name is emptied. The folder above
    // comes from the first file of the selection.
    dialog.FileName = mode == TFileDialogRequest::TMode::OpenMany ? QString() : chosen.absoluteFilePath();
    // Turns the -1 of an unknown filter into the first one, so the stored index is never negative.
    dialog.FilterIndex = qMax(0, answer.FilterIndex);
    return answer;
}

QString TFileDialogs::RunOpen(TDialog& dialog)
{
    // value(0) gives an empty string for an empty list, so callers see a cancelled dialog as an
    // empty name.
    return Run(dialog, TFileDialogRequest::TMode::Open).Files.value(0);
}

// The empty test comes first, otherwise a cancelled dialog would return the bare extension as a
// file name.
QString TFileDialogs::RunSave(TDialog& dialog, const QString& extension)
{
    QString file = Run(dialog, TFileDialogRequest::TMode::Save).Files.value(0);
    if (!file.isEmpty() && hasNoExtension(file))
        file += extension;
    return file;
}

// ---- Open ----

QString TFileDialogs::OpenScriptDialog(bool withZip, const QString& folder)
{
    UseFilter(m_open, TDMBase::ScriptFilter(withZip), true);
    if (!folder.isEmpty())
        m_open.Folder = folder;
    return RunOpen(m_open);
}

QStringList TFileDialogs::OpenScriptsDialog()
{
    UseFilter(m_open, TDMBase::ScriptFilter(false), true);
    return Run(m_open, TFileDialogRequest::TMode::OpenMany).Files;
}

QString TFileDialogs::OpenRtfDialog()
{
    UseFilter(m_open, withAllFiles(QStringLiteral("RTF files (*.rtf)|*.rtf|")), true);
    return RunOpen(m_open);
}

QString TFileDialogs::OpenPdfDialog(const QString& name)
{
    UseFilter(m_open, withAllFiles(QStringLiteral("PDF files (*.pdf)|*.pdf|")), true);
    m_open.FileName = name;
    return RunOpen(m_open);
}

QString TFileDialogs::OpenHtmlDialog()
{
    UseFilter(m_open, withAllFiles(QStringLiteral("HTML files (*.html)|*.html|HTM files (*.htm)|*.htm|")), true);
    return RunOpen(m_open);
}

QString TFileDialogs::OpenExeDialog(const QString& name)
{
    // Programs here have no extension of their own: every file is shown.
    UseFilter(m_open, TDMBase::AllFilesFilter(), true);
    // Set after UseFilter, which may just have cleared the name.
    m_open.FileName = name;
    return RunOpen(m_open);
}

QString TFileDialogs::OpenIccDialog(const QString& name)
{
    UseFilter(m_open, withAllFiles(QStringLiteral("ICC files (*.icc)|*.icc|")), true);
    m_open.FileName = name;
    return RunOpen(m_open);
}

QString TFileDialogs::OpenScriptListDialog()
{
    UseFilter(m_open, withAllFiles(QStringLiteral("Script lists (*.txt)|*.txt|")), true);
    return RunOpen(m_open);
}

QString TFileDialogs::OpenIniDialog(const QString& name)
{
    UseFilter(m_open, withAllFiles(QStringLiteral("Ini files (*.ini)|*.ini|")), true);
    m_open.FileName = name;
    return RunOpen(m_open);
}

QString TFileDialogs::OpenLinkFileDialog()
{
    UseFilter(m_open,
              withAllFiles(QStringLiteral("Link files (*.txt, *.csv, *.xls, *.xlsx, *.ods)"
                                          "|*.txt;*.csv;*.xls;*.xlsx;*.xlsm;*.ods|")),
              true);
    return RunOpen(m_open);
}

QString TFileDialogs::OpenStoreDialog()
{
    UseFilter(m_open, withAllFiles(QStringLiteral("Store files (*.qls)|*.qls|")), true);
    return RunOpen(m_open);
}

QString TFileDialogs::OpenFileDialog(const QString& name)
{
    // The suggested name counts only when the filter has just changed. If m_open already showed
    // all files, the name left from its last use is offered instead.
    if (UseFilter(m_open, TDMBase::AllFilesFilter(), false))
        m_open.FileName = name;
    return RunOpen(m_open);
}

QString TFileDialogs::OpenPictureDialog(const QString& name)
{
    // Pictures have a state of their own, so their folder and name do not mix with those of
    // scripts and other files.
    UseFilter(m_openPicture, kPictureOpenFilter, true);
    m_openPicture.FileName = name;
    return RunOpen(m_openPicture);
}

// ---- Save ----

QString TFileDialogs::SaveScriptDialog(const QString& name, const QString& folder)
{
    UseFilter(m_save, TDMBase::ScriptFilter(true), false);
    m_save.FileName = name;
    if (!folder.isEmpty())
        m_save.Folder = folder;
    // Does not use RunSave, because the extension depends on the filter picked in the dialog. Run
    // has stored that choice in m_save.FilterIndex by the time it is read: "deck" becomes
    // "deck.zip" with index 1, and gets the script extension otherwise.
    QString file = Run(m_save, TFileDialogRequest::TMode::Save).Files.value(0);
    // The second filter is the zip line.
    if (!file.isEmpty() && hasNoExtension(file))
        file += m_save.FilterIndex == 1 ? QStringLiteral(".zip") : TDMBase::DefaultScriptExt();
    return file;
}

QString TFileDialogs::SavePdfDialog(const QString& name)
{
    // The name need not be cleared on a filter change, since the next line replaces it in any
    // case.
    UseFilter(m_save, withAllFiles(QStringLiteral("PDF files (*.pdf)|*.pdf|")), false);
    m_save.FileName = name;
    return RunSave(m_save, QStringLiteral(".pdf"));
}

QString TFileDialogs::SaveGifDialog(const QString& name)
{
    UseFilter(m_save, withAllFiles(QStringLiteral("GIF files (*.gif)|*.gif|")), false);
    m_save.FileName = name;
    return RunSave(m_save, QStringLiteral(".gif"));
}

QString TFileDialogs::SaveTiffDialog(const QString& name)
{
    UseFilter(m_save, withAllFiles(QStringLiteral("TIFF files (*.tiff)|*.tiff|")), false);
    m_save.FileName = name;
    return RunSave(m_save, QStringLiteral(".tiff"));
}

QString TFileDialogs::SaveScriptListDialog()
{
    // No name is passed in, so the one left by another kind of file has to be cleared here. Saving
    // a list twice in a row offers the last list's name again.
    UseFilter(m_save, withAllFiles(QStringLiteral("Script lists (*.txt)|*.txt|")), true);
    return RunSave(m_save, QStringLiteral(".txt"));
}

QString TFileDialogs::SaveIniDialog(const QString& name)
{
    UseFilter(m_save, withAllFiles(QStringLiteral("Ini files (*.ini)|*.ini|")), false);
    m_save.FileName = name;
    return RunSave(m_save, QStringLiteral(".ini"));
}

QString TFileDialogs::SaveStoreDialog(const QString& name)
{
    UseFilter(m_save, withAllFiles(QStringLiteral("Store files (*.qls)|*.qls|")), false);
    m_save.FileName = name;
    return RunSave(m_save, QStringLiteral(".qls"));
}

// The two lists have different lengths and orders, so a switch between them resets the index,
// while the file name is kept.
void TFileDialogs::SetPictureSaveFilter(bool pngOnly)
{
    UseFilter(m_savePicture,
              pngOnly ? QStringLiteral("PNG Image File (*.png)|*.png|Bitmaps (*.bmp)|*.bmp")
                      : QStringLiteral("All (*.bmp; *.gif; *.jpg; *.jpeg; *.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png"
                                       "|Bitmaps (*.bmp)|*.bmp|GIF Image File (*.gif)|*.gif"
                                       "|JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg|PNG Image File (*.png)|*.png"),
              false);
}

QString TFileDialogs::SavePictureDialog()
{
    SetPictureSaveFilter(true);
    return RunSave(m_savePicture, QStringLiteral(".bmp"));
}

TFileDialogs& SharedFileDialogs()
{
    // Created on the first call and kept until the program ends, so callers throughout the program
    // share the remembered folders, names and filters.
    static TFileDialogs dialogs;
    return dialogs;
}
