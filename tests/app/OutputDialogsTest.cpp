// The output actions' dialogs: which settings each reads when made and
// writes when dropped or only when confirmed, their checks and messages, and
// the controls that follow one another.
#include "app/output/OutputDialogs.h"
#include "platform/IniAccess.h"
#include "shell/TMainSettings.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Chooses which typed reader turns a stored value into text, so that numbers, flags and strings
// can all be compared as plain strings in one list.
enum class TOutDlgType { Int, Bool, Str };

// Name is an ASCII key in the "main" section and Type must match how the dialog writes it, as it
// decides how the value is read back.
struct TOutDlgKey {
    const char* Name;
    TOutDlgType Type;
};

// Doubles as the default handed to IniReadStr and as the text that tables expect for a key that
// was not written. A key that really held this text would count as missing.
const QString kOutDlgAbsent = QStringLiteral("(absent)");

// The stored value as text, or "(absent)" when the key is not written.
QString OutDlgStored(const TOutDlgKey& key)
{
    const QString main = QStringLiteral("main");
    const QString name = QLatin1String(key.Name);
    // The key is probed as a string first, since the typed readers below answer a missing key with
    // their default. A missing Bool, for example, would otherwise read "0", just like a stored
    // false.
    if (IniReadStr(main, name, kOutDlgAbsent) == kOutDlgAbsent)
        return kOutDlgAbsent;
    switch (key.Type) {
    // No table here expects -99, so a fall back to this default shows up as a mismatch.
    case TOutDlgType::Int: return QString::number(IniReadInt(main, name, -99));
    case TOutDlgType::Bool: return IniReadBool(main, name, false) ? QStringLiteral("1") : QStringLiteral("0");
    case TOutDlgType::Str: break;
    }
    return IniReadStr(main, name, QString());
}

// Keeps the order of keys, because the result is compared entry by entry with lists such as
// Changed and AfterCancel.
QStringList OutDlgStoredAll(const std::vector<TOutDlgKey>& keys)
{
    QStringList values;
    for (const TOutDlgKey& key : keys)
        values << OutDlgStored(key);
    return values;
}

// Looks through the dialog's whole child tree for an object with this name and type. The reference
// belongs to the dialog and must not be used after the dialog is destroyed.
template <class T>
T& OutDlgChild(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return *child;
}

// index is the button's id within its QButtonGroup, which need not be its place on screen.
// setChecked sends toggled but not clicked, so controls that follow the choice must listen to the
// former.
void OutDlgRadio(QWidget& dialog, const char* group, int index)
{
    OutDlgChild<QButtonGroup>(dialog, group).button(index)->setChecked(true);
}

// click() works on a dialog that was never shown, so the tests need no event loop and read
// result() straight afterwards. It does nothing on a disabled button.
void OutDlgClick(QWidget& dialog, const char* button)
{
    OutDlgChild<QPushButton>(dialog, button).click();
}

// Spells flags as OutDlgStored does for Bool keys, which lets one expected list serve both the
// stored values and the ones a dialog shows.
QString OutDlgFlag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Warnings kept instead of shown.
struct TOutDlgWarnings {
    QStringList Texts;
    // The Warn hook keeps a pointer to this object, so the object must stay where it is for as
    // long as the dialog may warn.
    void Attach(TOutputDialog& dialog)
    {
        dialog.Hooks.Warn = [this](QWidget*, const QString& text) { Texts << text; };
        // An empty answer stands for a browse window that was cancelled, which leaves the edit as
        // it was.
        dialog.Hooks.Browse = [](QWidget*, TBrowseKind, const QString&) { return QString(); };
    }
};

class OutputDialogs : public ::testing::Test {
protected:
    OutputDialogs()
    {
        ghostscript = files.filePath(QStringLiteral("gs"));
        WriteTestFile(ghostscript, "#!/bin/sh\nexit 0\n");
        // setPermissions replaces the whole set, so the present permissions are read first and the
        // owner's execute bit is added to them.
        QFile::setPermissions(ghostscript, QFile::permissions(ghostscript) | QFileDevice::ExeOwner);
        icc = files.filePath(QStringLiteral("print.icc"));
        WriteTestFile(icc, "icc");
        pdf = files.filePath(QStringLiteral("book.pdf"));
        WriteTestFile(pdf, "%PDF-1.4\n");
    }
    QTemporaryDir files;
    QString ghostscript;
    QString icc;
    QString pdf;
};

// Runs each row twice in separate program folders, first changing and cancelling, then changing
// and confirming. A third dialog then has to show what the second one stored.
TEST_F(OutputDialogs, EachDialogReadsItsKeysWhenMadeAndWritesThemByItsRule)
{
    using Dialog = std::unique_ptr<TOutputDialog>;
    const QString folder = files.path();
    const struct {
        const char* Name;
        // The order here fixes the order of the lists below and of what Shown returns, as they are
        // compared by position.
        std::vector<TOutDlgKey> Keys;
        QStringList Defaults;    // shown by a dialog made without settings
        QStringList Changed;     // set by Change, stored once confirmed
        QStringList AfterCancel; // stored after Change and Cancel
        // Called three times per row, and each dialog must read the settings as they are at that
        // moment, so it cannot hand out a shared one.
        std::function<Dialog()> Make;
        // Must move each value away from its default, or a setting that was not written could pass
        // for one that was.
        std::function<void(TOutputDialog&)> Change;
        std::function<QStringList(TOutputDialog&)> Shown;
        // Object name of the button that accepts the dialog; it is not "btnSave" in every row.
        const char* Confirm;
    } cases[] = {
        {"images",
         {{"output_images", TOutDlgType::Int}, {"output_imagecount", TOutDlgType::Int}},
         {"0", "0"},
         {"4", "1"},
         {"4", "1"},
         [] { return Dialog(new TfrmSaveImg(nullptr, QStringLiteral("/d/deck.qlr"))); },
         [](TOutputDialog& d) {
             OutDlgRadio(d, "rgFormat", 4);
             OutDlgRadio(d, "rgNumber", 1);
         },
         [](TOutputDialog& d) {
             // The cast holds because Shown is only given dialogs that came from Make in the same
             // row.
             auto& dialog = static_cast<TfrmSaveImg&>(d);
             return QStringList{QString::number(dialog.ImageType()), OutDlgFlag(dialog.UseCardCount())};
         },
         "btnSave"},
        {"animated GIF",
         {{"output_gifmsec", TOutDlgType::Int},
          {"output_gifoptimized", TOutDlgType::Bool},
          {"output_gifpack", TOutDlgType::Bool},
          {"output_giftrans", TOutDlgType::Bool},
          {"output_giftranscolor", TOutDlgType::Str}},
         {"1000", "0", "0", "0", "#FFFFFF"},
         {"250", "1", "1", "1", "#00FF00"},
         {"250", "1", "1", "1", "#00FF00"},
         [] { return Dialog(new TfrmSaveGIF(nullptr, QStringLiteral("/d/deck.gif"))); },
         [](TOutputDialog& d) {
             OutDlgChild<QSpinBox>(d, "seDelay").setValue(250);
             // click() toggles, so this relies on the three boxes starting unticked, as the row's
             // defaults say.
             for (const char* box : {"cbSinglePalette", "cbPack", "cbTransparent"})
                 OutDlgChild<QCheckBox>(d, box).click();
             OutDlgChild<QLineEdit>(d, "edTransColor").setText(QStringLiteral("#00FF00"));
         },
         [](TOutputDialog& d) {
             const TAnimatedGifOptions o = static_cast<TfrmSaveGIF&>(d).Options();
             return QStringList{QString::number(o.DelayMs), OutDlgFlag(o.SinglePalette), OutDlgFlag(o.Packed),
                                OutDlgFlag(o.Transparent), o.TransparentColor};
         },
         "btnSave"},
        {"TIFF",
         {{"output_tiff_rgb", TOutDlgType::Bool}},
         {"1"},
         {"0"},
         {"0"},
         [] { return Dialog(new TfrmSaveTIFF(nullptr, QStringLiteral("/d/deck.tiff"))); },
         [](TOutputDialog& d) { OutDlgRadio(d, "rgColor", 1); },
         [](TOutputDialog& d) { return QStringList{OutDlgFlag(static_cast<TfrmSaveTIFF&>(d).Rgb())}; },
         "btnSave"},
        {"PDF",
         {{"pdf_convert", TOutDlgType::Bool}, {"pdf_convert_icc", TOutDlgType::Str}},
         {"0", ""},
         {"1", icc},
         {kOutDlgAbsent, kOutDlgAbsent},
         [this] { return Dialog(new TfrmSavePDF(nullptr, QStringLiteral("/d/deck.pdf"), ghostscript)); },
         [this](TOutputDialog& d) {
             // Once this box is ticked, saving requires the Ghostscript program and a named
             // profile to exist, hence the fixture's real files in this row.
             OutDlgChild<QCheckBox>(d, "cbCmyk").click();
             OutDlgChild<QLineEdit>(d, "edIcc").setText(icc);
         },
         [](TOutputDialog& d) {
             auto& dialog = static_cast<TfrmSavePDF&>(d);
             return QStringList{OutDlgFlag(dialog.CmykCopy()), dialog.IccProfile()};
         },
         "btnSave"},
        {"images by several processes",
         {{"output_path", TOutDlgType::Str},
          {"output_images", TOutDlgType::Int},
          {"output_threads", TOutDlgType::Int},
          {"output_dpi", TOutDlgType::Str},
          {"output_oversample", TOutDlgType::Int}},
         {"", "0", "1", "", "1"},
         {folder, "7", "5", "150", "3"},
         // Cancel empties the path, and the empty path is what is kept.
         {"", "7", "5", "150", "3"},
         [] { return Dialog(new TfrmSaveImgMT(nullptr)); },
         [folder](TOutputDialog& d) {
             OutDlgChild<QLineEdit>(d, "edPath").setText(folder);
             // This dialog shares the key output_images with the plain image dialog but has more
             // formats; 7 is beyond what the other one can show.
             OutDlgRadio(d, "rgFormat", 7);
             // A QSlider clamps to its range, so reading back 5 also shows that the range reaches
             // that far.
             OutDlgChild<QSlider>(d, "tbThreads").setValue(5);
             OutDlgChild<QLineEdit>(d, "edDpi").setText(QStringLiteral("150"));
             OutDlgChild<QSlider>(d, "tbOversample").setValue(3);
         },
         [](TOutputDialog& d) {
             auto& dialog = static_cast<TfrmSaveImgMT&>(d);
             return QStringList{dialog.Path(), QString::number(dialog.Format()), QString::number(dialog.Threads()),
                                dialog.DpiText(), QString::number(dialog.Oversample())};
         },
         "btnSave"},
        {"PDF to pictures",
         {{"pdf_convert_dpi", TOutDlgType::Int}},
         {"300"},
         {"72"},
         {kOutDlgAbsent},
         [this] { return Dialog(new TfrmConvertPDF(nullptr, ghostscript, QChar(0xA7))); },
         [this](TOutputDialog& d) {
             // Converting is refused without an existing PDF, so the path is needed for the
             // confirmed run even though it is not among the compared keys.
             OutDlgChild<QLineEdit>(d, "edPdf").setText(pdf);
             OutDlgChild<QLineEdit>(d, "edDpi").setText(QStringLiteral("72"));
         },
         [](TOutputDialog& d) { return QStringList{QString::number(static_cast<TfrmConvertPDF&>(d).Dpi())}; },
         "btnConvert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // The inner block ends this scope before the second run opens its own. Otherwise
            // values kept on Cancel, such as "4" and "1" for the images, would already be there
            // when the next dialog is made.
            ProgramFolderScope program;
            Dialog dialog = c.Make();
            TOutDlgWarnings warnings;
            warnings.Attach(*dialog);
            // Checked before Change, so these values can only come from the dialog's construction.
            EXPECT_EQ(c.Shown(*dialog), c.Defaults);
            c.Change(*dialog);
            OutDlgClick(*dialog, "btnCancel");
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            // Some dialogs write their settings when destroyed, so the dialog has to go before the
            // stored values are read. The scope is still open at this point, so the reading finds
            // the same settings.
            dialog.reset();
            EXPECT_EQ(OutDlgStoredAll(c.Keys), c.AfterCancel);
        }
        ProgramFolderScope program;
        Dialog dialog = c.Make();
        TOutDlgWarnings warnings;
        warnings.Attach(*dialog);
        c.Change(*dialog);
        OutDlgClick(*dialog, c.Confirm);
        // A refused confirmation leaves its reason in the warnings, which are printed if this
        // fails.
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << warnings.Texts.join('\n').toStdString();
        dialog.reset();
        EXPECT_EQ(OutDlgStoredAll(c.Keys), c.Changed);
        // A dialog made afterwards shows what was kept.
        dialog = c.Make();
        // Closes the circle: the list that was set and stored must also be what a new dialog
        // reads.
        EXPECT_EQ(c.Shown(*dialog), c.Changed);
    }
}

// Each row gives the dialog a name, the CMYK choice and two paths, presses one button and expects
// either one message and no result, or no message and the resulting file name.
TEST_F(OutputDialogs, PdfChecksStopTheDialogWithTheirMessage)
{
    const QString missing = files.filePath(QStringLiteral("none"));
    const struct {
        // The name the dialog is made with, which is what its edit holds when the button is
        // pressed.
        const char* File;
        bool Cmyk;
        QString Ghostscript;
        QString Icc;
        const char* Button;
        const char* Message; // empty: confirmed
        // What FileName() gives afterwards. It stays empty when a check refuses, even if a name
        // was given, and for bitmaps only the last suffix is exchanged: "/d/deck.v2.pdf" becomes
        // "/d/deck.v2.bmp", while "deck" gains ".bmp".
        const char* Result;
    } cases[] = {
        {"", false, ghostscript, QString(), "btnSave", "You must specify a filename", ""},
        {"", false, ghostscript, QString(), "btnSaveasBMP", "You must specify a filename", ""},
        {"/d/deck.pdf", true, missing, QString(), "btnSave", "Ghostscript executable not found", ""},
        {"/d/deck.pdf", true, ghostscript, missing, "btnSave", "ICC profile not found", ""},
        {"/d/deck.pdf", true, ghostscript, QString(), "btnSave", "", "/d/deck.pdf"},
        {"/d/deck.pdf", true, ghostscript, icc, "btnSave", "", "/d/deck.pdf"},
        // Without the CMYK copy neither program nor profile is looked at.
        {"/d/deck.pdf", false, missing, missing, "btnSave", "", "/d/deck.pdf"},
        // The bitmaps need no Ghostscript.
        {"/d/deck.v2.pdf", true, missing, missing, "btnSaveasBMP", "", "/d/deck.v2.bmp"},
        {"deck", false, missing, QString(), "btnSaveasBMP", "", "deck.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Button);
        ProgramFolderScope program;
        // The CMYK box and the profile are set through the settings, which must be written before
        // the dialog is made because that is when it reads them.
        IniWriteBool(QStringLiteral("main"), QStringLiteral("pdf_convert"), c.Cmyk);
        IniWriteStr(QStringLiteral("main"), QStringLiteral("pdf_convert_icc"), c.Icc);
        TfrmSavePDF dialog(nullptr, QLatin1String(c.File), c.Ghostscript);
        TOutDlgWarnings warnings;
        warnings.Attach(dialog);
        OutDlgClick(dialog, c.Button);
        // The first character of an empty message is zero, so such a row demands an empty list.
        // The others demand exactly one warning, so a second check must not also speak up.
        EXPECT_EQ(warnings.Texts, *c.Message ? QStringList{QLatin1String(c.Message)} : QStringList());
        // Rejected is also the value of a QDialog that has not been closed, so it fits a dialog
        // that warned and stayed open.
        EXPECT_EQ(dialog.result(), *c.Message ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(dialog.FileName(), QLatin1String(c.Result));
        // Pressing the bitmap button is not enough; the flag is set only if the dialog was
        // confirmed. The second row presses it without a name and expects false.
        EXPECT_EQ(dialog.SaveAsBitmap(), !*c.Message && QLatin1String(c.Button) == QLatin1String("btnSaveasBMP"));
    }
}

TEST_F(OutputDialogs, PdfHandsBackTheSettingsModulesChoicesAndEnablesTheCmykRowsWithItsBox)
{
    TfrmSavePDF dialog(nullptr, QStringLiteral("/d/deck.pdf"), ghostscript);
    TMainSettings settings;
    settings.PdfAuthor = QStringLiteral("Ann");
    settings.PdfA = true;
    settings.PdfJpeg = false;
    settings.PdfCompress = true;
    settings.PdfLevel = 3;
    dialog.SetPdfSettings(settings);
    // A fresh object, so that the values compared below have to come out of the dialog and not
    // from the settings handed in.
    TMainSettings back;
    dialog.GetPdfSettings(back);
    EXPECT_EQ(back.PdfAuthor, QStringLiteral("Ann"));
    EXPECT_EQ(std::make_tuple(back.PdfA, back.PdfJpeg, back.PdfCompress, back.PdfLevel), std::make_tuple(true, false, true, 3));

    // Evaluated anew at each call, and true only when all three controls are enabled.
    const auto cmykRowsEnabled = [&dialog] {
        return OutDlgChild<QLineEdit>(dialog, "edGhostscript").isEnabled() && OutDlgChild<QLineEdit>(dialog, "edIcc").isEnabled()
            && OutDlgChild<QPushButton>(dialog, "btnNoIcc").isEnabled();
    };
    EXPECT_FALSE(cmykRowsEnabled());
    OutDlgChild<QCheckBox>(dialog, "cbCmyk").click();
    EXPECT_TRUE(cmykRowsEnabled());
    // The PDF/A box must not affect the CMYK rows, which depend on their own box alone.
    OutDlgChild<QCheckBox>(dialog, "cbPdfA").click();
    EXPECT_TRUE(cmykRowsEnabled());
    // Filled first so that the button has something to clear.
    OutDlgChild<QLineEdit>(dialog, "edIcc").setText(icc);
    OutDlgClick(dialog, "btnNoIcc");
    EXPECT_TRUE(dialog.IccProfile().isEmpty());
    OutDlgChild<QCheckBox>(dialog, "cbCmyk").click();
    EXPECT_FALSE(cmykRowsEnabled());
}

TEST_F(OutputDialogs, GifColourEditFollowsTheTransparencyBox)
{
    ProgramFolderScope program;
    // Stored before the dialog is made, so the box starts ticked and the first click below unticks
    // it.
    IniWriteBool(QStringLiteral("main"), QStringLiteral("output_giftrans"), true);
    TfrmSaveGIF dialog(nullptr, QStringLiteral("/d/deck.gif"));
    QLineEdit& colour = OutDlgChild<QLineEdit>(dialog, "edTransColor");
    // No click has happened yet, so the edit's state must already be set from the stored flag
    // during construction.
    EXPECT_TRUE(colour.isEnabled());
    OutDlgChild<QCheckBox>(dialog, "cbTransparent").click();
    EXPECT_FALSE(colour.isEnabled());
    OutDlgChild<QCheckBox>(dialog, "cbTransparent").click();
    EXPECT_TRUE(colour.isEnabled());
}

TEST_F(OutputDialogs, SaveTakesTheEditAsItReadsAndCancelGivesNothing)
{
    ProgramFolderScope program;
    {
        // Unlike the PDF dialog, this one accepts an empty name and hands it back, so the caller
        // has to cope with it.
        TfrmSaveTIFF dialog(nullptr, QString());
        OutDlgClick(dialog, "btnSave");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.FileName().isEmpty());
    }
    {
        TfrmSaveImg dialog(nullptr, QStringLiteral("/d/deck.qlr"));
        OutDlgClick(dialog, "btnCancel");
        EXPECT_TRUE(dialog.Path().isEmpty());
    }
    TfrmSaveGIF dialog(nullptr, QStringLiteral("/d/deck.gif"));
    // The spaces at both ends must survive, which rules out trimming the name.
    OutDlgChild<QLineEdit>(dialog, "edFile").setText(QStringLiteral(" odd name "));
    OutDlgClick(dialog, "btnSave");
    EXPECT_EQ(dialog.FileName(), QStringLiteral(" odd name "));
}

TEST_F(OutputDialogs, BrowseReplacesTheEditOnlyWhenANameIsChosen)
{
    TfrmSaveTIFF dialog(nullptr, QStringLiteral("/d/deck.tiff"));
    // Starts as a kind that this dialog should not ask for, so finding SaveTiff later proves that
    // the hook was called.
    TBrowseKind asked = TBrowseKind::OpenPdf;
    QString answer;
    QString current;
    // Captures by reference, so changing answer between two clicks changes what the same hook
    // returns.
    dialog.Hooks.Browse = [&](QWidget*, TBrowseKind kind, const QString& text) {
        asked = kind;
        current = text;
        return answer;
    };
    // answer is still empty here, so the edit must keep its text; the hook is given that text as
    // its current name.
    OutDlgClick(dialog, "btnBrowse");
    EXPECT_EQ(asked, TBrowseKind::SaveTiff);
    EXPECT_EQ(current, QStringLiteral("/d/deck.tiff"));
    EXPECT_EQ(OutDlgChild<QLineEdit>(dialog, "edFile").text(), QStringLiteral("/d/deck.tiff"));
    answer = QStringLiteral("/e/other.tiff");
    OutDlgClick(dialog, "btnBrowse");
    EXPECT_EQ(OutDlgChild<QLineEdit>(dialog, "edFile").text(), QStringLiteral("/e/other.tiff"));
}

TEST_F(OutputDialogs, ConvertChecksProposesThePatternAndStoresAWholeNumberDpi)
{
    const QString missing = files.filePath(QStringLiteral("none"));
    const struct {
        QString Ghostscript;
        QString Pdf;
        // Typed as text and stored as a whole number: "200" is kept as 200, while "abc" does not
        // stop the dialog and is kept as 0.
        const char* Dpi;
        const char* Message;
        // "(absent)" must match kOutDlgAbsent, since a refused conversion may not write the key.
        const char* Stored;
    } cases[] = {
        {missing, pdf, "200", "Ghostscript executable not found", "(absent)"},
        {ghostscript, missing, "200", "PDF file not found", "(absent)"},
        {ghostscript, pdf, "200", "", "200"},
        {ghostscript, pdf, "abc", "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dpi);
        ProgramFolderScope program;
        TfrmConvertPDF dialog(nullptr, c.Ghostscript, QChar(0xA7));
        TOutDlgWarnings warnings;
        warnings.Attach(dialog);
        OutDlgChild<QLineEdit>(dialog, "edPdf").setText(c.Pdf);
        OutDlgChild<QLineEdit>(dialog, "edDpi").setText(QLatin1String(c.Dpi));
        OutDlgClick(dialog, "btnConvert");
        EXPECT_EQ(warnings.Texts, *c.Message ? QStringList{QLatin1String(c.Message)} : QStringList());
        EXPECT_EQ(dialog.Confirmed(), !*c.Message);
        // Read while the dialog still exists, so the value must have been written by the
        // confirmation itself and not on destruction.
        EXPECT_EQ(OutDlgStored({"pdf_convert_dpi", TOutDlgType::Int}), QLatin1String(c.Stored));
    }
    ProgramFolderScope program;
    TfrmConvertPDF dialog(nullptr, ghostscript, QLatin1Char('#'));
    // Answers only a request for a PDF to open. Any other kind gets an empty name, and the checks
    // below would then fail.
    dialog.Hooks.Browse = [this](QWidget*, TBrowseKind kind, const QString&) {
        return kind == TBrowseKind::OpenPdf ? pdf : QString();
    };
    OutDlgClick(dialog, "btnBrowse");
    // Choosing a PDF also proposes the picture names: same folder, the PDF's base name, the mark
    // given to the constructor, then ".png". Here book.pdf with '#' gives book#.png.
    EXPECT_EQ(OutDlgChild<QLineEdit>(dialog, "edPattern").text(), files.filePath(QStringLiteral("book#.png")));
    // Conversion() reflects the current edits; btnConvert has not been pressed.
    EXPECT_EQ(dialog.Conversion().Pdf, pdf);
    EXPECT_EQ(dialog.Conversion().Ghostscript, ghostscript);
}

TEST_F(OutputDialogs, SeveralProcessesLabelsFollowTheirSliders)
{
    ProgramFolderScope program;
    IniWriteInt(QStringLiteral("main"), QStringLiteral("output_threads"), 16);
    TfrmSaveImgMT dialog(nullptr);
    // The labels must be right before any slider moves: 16 comes from the settings, and the 1
    // below is the default for a key not stored.
    EXPECT_EQ(OutDlgChild<QLabel>(dialog, "labThreads").text(), QStringLiteral("Threads: 16"));
    EXPECT_EQ(OutDlgChild<QLabel>(dialog, "labOversample").text(), QStringLiteral("Oversamp.: 1"));
    OutDlgChild<QSlider>(dialog, "tbThreads").setValue(3);
    OutDlgChild<QSlider>(dialog, "tbOversample").setValue(4);
    EXPECT_EQ(OutDlgChild<QLabel>(dialog, "labThreads").text(), QStringLiteral("Threads: 3"));
    EXPECT_EQ(OutDlgChild<QLabel>(dialog, "labOversample").text(), QStringLiteral("Oversamp.: 4"));
}

TEST_F(OutputDialogs, AFormatOnlyTheSeveralProcessesDialogHasShowsAsTheLastImageFormat)
{
    ProgramFolderScope program;
    // The several-processes dialog can leave 7 under this shared key. This dialog ends at format 5
    // and has to fall back to it, whereas a value it knows, such as 4, is shown unchanged.
    IniWriteInt(QStringLiteral("main"), QStringLiteral("output_images"), 7);
    TfrmSaveImg dialog(nullptr, QString());
    EXPECT_EQ(dialog.ImageType(), 5);
}

} // namespace
