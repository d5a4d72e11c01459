/*
 * Builds the modal dialogs that ask where and how a deck is written. Each constructor installs its
 * top-level layout, fills it through the helpers of the shared frame, loads earlier choices into
 * the controls and wires the confirming button; the caller then reads the results through the
 * getters while the dialog still exists. A confirming button is looked up by object name, so its
 * row must be in the layout before anything connects to it. Edits, boxes and radio groups are
 * value members placed under Qt parents: they are destroyed before the base class deletes its
 * children, which keeps Qt from deleting them.
 */
#include "app/output/OutputDialogs.h"

#include "platform/Ghostscript.h"
#include "platform/IniAccess.h"
#include "shell/TMainSettings.h"
#include "toolkit/TextOps.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <climits>

namespace {

// The settings section of every key read or written directly below; under another name the choices
// already stored would no longer be found.
const QString kOutputSection = QStringLiteral("main");

// How one kind of name is asked for. Folder is tested first, then Save: a folder row ignores its
// filter and extension, and a row with neither flag opens an existing file.
struct TBrowseRow {
    TBrowseKind Kind;
    bool Folder;
    bool Save;
    const char* Title;
    const char* Filter;
    const char* Extension; // appended to a saved name without one
};

// Rows are found by Kind, so their order is free. An empty title leaves the wording to the file
// dialog, and an extension needs its leading dot because it is appended as it stands.
const TBrowseRow kBrowseRows[] = {
    {TBrowseKind::ImagesFolder, true, false, "Select a folder for the images", "", ""},
    {TBrowseKind::ImagesMtFolder, true, false, "Select images' directory", "", ""},
    {TBrowseKind::SaveGif, false, true, "", "GIF files (*.gif);;All files (*)", ".gif"},
    {TBrowseKind::SaveTiff, false, true, "", "TIFF files (*.tiff);;All files (*)", ".tiff"},
    {TBrowseKind::SavePdf, false, true, "", "PDF files (*.pdf);;All files (*)", ".pdf"},
    {TBrowseKind::OpenProgram, false, false, "", "All files (*)", ""},
    {TBrowseKind::OpenIcc, false, false, "", "ICC files (*.icc);;All files (*)", ""},
    {TBrowseKind::OpenPdf, false, false, "", "PDF files (*.pdf);;All files (*)", ""},
};

// The picker starts from current, the text of the edit being browsed for. A cancelled picker gives
// an empty string, which is passed on unchanged.
QString BrowseWithFileDialog(QWidget* parent, TBrowseKind kind, const QString& current)
{
    for (const TBrowseRow& row : kBrowseRows) {
        if (row.Kind != kind)
            continue;
        const QString title = QString::fromUtf8(row.Title);
        const QString filter = QString::fromUtf8(row.Filter);
        if (row.Folder)
            return QFileDialog::getExistingDirectory(parent, title, current);
        if (!row.Save)
            return QFileDialog::getOpenFileName(parent, title, current, filter);
        QString name = QFileDialog::getSaveFileName(parent, title, current, filter);
        // Any suffix the user typed is kept: for a GIF "deck" becomes "deck.gif", while "deck.v2"
        // stays because its suffix is "v2". A cancelled name must stay empty, or it would come
        // back as a bare ".gif".
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QString::fromUtf8(row.Extension);
        return name;
    }
    // Reached only by a kind without a row in the table; the caller then sees the same as a
    // cancelled picker.
    return QString();
}

void NameBox(QCheckBox& box, const char* name, const QString& caption)
{
    box.setObjectName(QLatin1String(name));
    box.setText(caption);
}

// An index without a button leaves the group as it was. setChecked does not emit clicked, so
// handlers connected to that signal do not run when stored values are loaded.
void SetCheckedIndex(QButtonGroup& group, int index)
{
    if (QAbstractButton* button = group.button(index))
        button->setChecked(true);
}

} // namespace

// Each dialog holds its own copy of these hooks, so replacing one changes that dialog only. Either
// may also be set empty: browsing then acts as cancelled and warnings are dropped.
TOutputDialogHooks DefaultOutputDialogHooks()
{
    TOutputDialogHooks hooks;
    hooks.Browse = BrowseWithFileDialog;
    hooks.Warn = [](QWidget* parent, const QString& text) { QMessageBox::warning(parent, QStringLiteral("Quillor"), text); };
    return hooks;
}

// ---- The shared frame ----

TOutputDialog::TOutputDialog(QWidget* parent, const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setModal(true);
}

// The row comes back without a parent and the caller must put it in a layout. Adding the edit
// makes it a child of the row, so disabling the row disables edit and button together.
QWidget* TOutputDialog::WithBrowse(QLineEdit& edit, TBrowseKind kind, const QString& buttonName,
                                   const std::function<void()>& chosen)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit.setMinimumWidth(320);
    layout->addWidget(&edit);
    auto* button = new QPushButton(QStringLiteral("Browse..."));
    button->setObjectName(buttonName);
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter could
    // open the picker instead of confirming.
    button->setAutoDefault(false);
    // The edit is captured by reference and must live as long as the dialog, which holds for a
    // member. chosen is copied, so a temporary may be passed.
    connect(button, &QPushButton::clicked, this, [this, &edit, kind, chosen] {
        // The hook is read at the click, not when the row is built, so one replaced after
        // construction still takes effect.
        const QString name = Hooks.Browse ? Hooks.Browse(this, kind, edit.text()) : QString();
        if (name.isEmpty())
            return;
        edit.setText(name);
        // Runs after the edit has its new text, because the callback may read the name from the
        // edit.
        if (chosen)
            chosen();
    });
    layout->addWidget(button);
    return row;
}

// The group only reports which button is checked, while the box owns the radio buttons. Nothing is
// checked at first, so checkedId() is -1 until a caller selects an index.
QGroupBox* RadioColumns(const QString& title, const QStringList& items, int columns, QButtonGroup& group)
{
    auto* box = new QGroupBox(title);
    // Found among the window's children like its buttons.
    group.setParent(box);
    auto* grid = new QGridLayout(box);
    // Rounded up so that the items fit in the columns asked for: 6 items in 2 columns give (6 + 1)
    // / 2 = 3 rows, and item 4 lands in row 4 % 3 = 1, column 4 / 3 = 1. columns must not be 0.
    const int perColumn = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i]);
        group.addButton(radio, i);
        grid->addWidget(radio, i % perColumn, i / perColumn);
    }
    return box;
}

// Puts "Cancel" first and then one button per caption. The confirming buttons are left
// unconnected: each dialog finds its own through Button() and decides what a click does.
QWidget* TOutputDialog::Buttons(const QStringList& confirming)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    // The call is virtual, so a dialog that overrides reject() gets its own version here too.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    for (const QString& caption : confirming) {
        auto* button = new QPushButton(caption);
        // The object name is the caption without its spaces, case kept: "Save as BMP" becomes
        // "btnSaveasBMP". Changing a caption therefore also changes the name that Button() must be
        // given.
        button->setObjectName(QStringLiteral("btn") + QString(caption).remove(QLatin1Char(' ')));
        layout->addWidget(button);
    }
    return row;
}

// Searches the dialog's descendants, so it gives null for a row not yet added to the dialog's
// layout as well as for an unknown name. Callers here connect to the result without testing it.
QPushButton* TOutputDialog::Button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Its button takes the name "btnBrowse", so further browse rows in the same dialog need names of
// their own to be told apart.
QFormLayout* TOutputDialog::FirstRow(QBoxLayout& layout, const QString& label, QLineEdit& edit, const char* name,
                                    const QString& text, TBrowseKind kind)
{
    auto* form = new QFormLayout;
    edit.setObjectName(QLatin1String(name));
    edit.setText(text);
    form->addRow(label, WithBrowse(edit, kind, QStringLiteral("btnBrowse")));
    layout.addLayout(form);
    return form;
}

// Call it after the row with "Save" is in the layout. result is written only on that click, so it
// stays empty after a cancel; saving an empty edit gives the same empty result, which callers read
// as cancelled.
void TOutputDialog::SaveTakes(const QLineEdit& edit, QString& result)
{
    connect(Button(QStringLiteral("btnSave")), &QPushButton::clicked, this, [this, &edit, &result] {
        result = edit.text();
        accept();
    });
}

void TOutputDialog::Warn(const QString& text)
{
    if (Hooks.Warn)
        Hooks.Warn(this, text);
}

// The size is settled here because the base constructor runs before the derived one has installed
// a layout. A dialog without a layout would fail on the next line, since layout() would be null.
void TOutputDialog::showEvent(QShowEvent* event)
{
    // Ties the window to its layout's size hint, so the user cannot resize it and it follows its
    // contents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QDialog::showEvent(event);
    // Centres on the area free of task bars and docks, on the screen the dialog is on; this is
    // done again at each show.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// ---- Save images ----

TfrmSaveImg::TfrmSaveImg(QWidget* parent, const QString& initialPath)
    : TOutputDialog(parent, QStringLiteral("Save images"))
{
    auto* layout = new QVBoxLayout(this);
    FirstRow(*layout, QStringLiteral("Path:"), edPath, "edPath", initialPath, TBrowseKind::ImagesFolder);
    rgFormat.setObjectName(QStringLiteral("rgFormat"));
    layout->addWidget(RadioColumns(QStringLiteral("Image format"),
                                 {QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"),
                                  QStringLiteral("TIF"), QStringLiteral("TIF  (CMYK)")},
                                 2, rgFormat));
    rgNumber.setObjectName(QStringLiteral("rgNumber"));
    layout->addWidget(RadioColumns(QStringLiteral("Filename number"),
                                 {QStringLiteral("Use card number"), QStringLiteral("Use card count")}, 1, rgNumber));
    layout->addWidget(Buttons({QStringLiteral("Save")}));
    // The multi-process dialog shares the format key and has two more
    // formats (PDF, PDF/A): those show as the last item here.
    SetCheckedIndex(rgFormat, qBound(0, IniReadInt(kOutputSection, QStringLiteral("output_images"), 0), 5));
    // Clamped to the two choices, so a stored 5 selects "Use card count" and a negative number
    // "Use card number".
    SetCheckedIndex(rgNumber, qBound(0, IniReadInt(kOutputSection, QStringLiteral("output_imagecount"), 0), 1));
    SaveTakes(edPath, m_result);
}

// The body runs before the members are destroyed, so the controls can still be read here.
TfrmSaveImg::~TfrmSaveImg()
{
    IniWriteInt(kOutputSection, QStringLiteral("output_images"), ImageType());
    IniWriteInt(kOutputSection, QStringLiteral("output_imagecount"), rgNumber.checkedId() == 1 ? 1 : 0);
}

// checkedId() is -1 when nothing is checked; that counts as 0, the first format.
int TfrmSaveImg::ImageType() const
{
    return qMax(0, rgFormat.checkedId());
}

bool TfrmSaveImg::UseCardCount() const
{
    return rgNumber.checkedId() == 1;
}

// ---- Animated GIF ----

TfrmSaveGIF::TfrmSaveGIF(QWidget* parent, const QString& initialFile)
    : TOutputDialog(parent, QStringLiteral("Save deck as a GIF animated image"))
{
    auto* layout = new QVBoxLayout(this);
    QFormLayout* form = FirstRow(*layout, QStringLiteral("Filename:"), edFile, "edFile", initialFile, TBrowseKind::SaveGif);
    seDelay.setObjectName(QStringLiteral("seDelay"));
    // A spin box covers 0 to 99 by default and clamps what it is given. The full range must be set
    // before the stored delay is loaded, or a delay of 250 would show as 99.
    seDelay.setRange(INT_MIN, INT_MAX);
    form->addRow(QStringLiteral("Delay (msec):"), &seDelay);
    NameBox(cbSinglePalette, "cbSinglePalette", QStringLiteral("Use a single palette for all images"));
    NameBox(cbPack, "cbPack", QStringLiteral("Pack color palette"));
    NameBox(cbTransparent, "cbTransparent", QStringLiteral("Use a transparent color"));
    edTransColor.setObjectName(QStringLiteral("edTransColor"));
    // The casts give the list one element type; a mix of QCheckBox and QLineEdit pointers could
    // not be deduced.
    for (QWidget* widget : {static_cast<QWidget*>(&cbSinglePalette), static_cast<QWidget*>(&cbPack),
                            static_cast<QWidget*>(&cbTransparent), static_cast<QWidget*>(&edTransColor)})
        layout->addWidget(widget);
    layout->addWidget(Buttons({QStringLiteral("Save")}));

    const TAnimatedGifOptions stored = StoredAnimatedGifOptions();
    seDelay.setValue(stored.DelayMs);
    cbSinglePalette.setChecked(stored.SinglePalette);
    cbPack.setChecked(stored.Packed);
    cbTransparent.setChecked(stored.Transparent);
    edTransColor.setText(stored.TransparentColor);
    // Called by hand because loading the box with setChecked emits no clicked signal, so the
    // handler connected below would not set the edit's first state.
    UpdateColorEdit();
    connect(&cbTransparent, &QCheckBox::clicked, this, [this] { UpdateColorEdit(); });
    SaveTakes(edFile, m_result);
}

// Goes through Options(), so what is stored is what the caller could read from the dialog, colour
// text included even when transparency is off.
TfrmSaveGIF::~TfrmSaveGIF()
{
    StoreAnimatedGifOptions(Options());
}

void TfrmSaveGIF::UpdateColorEdit()
{
    edTransColor.setEnabled(cbTransparent.isChecked());
}

TAnimatedGifOptions TfrmSaveGIF::Options() const
{
    TAnimatedGifOptions options;
    options.DelayMs = seDelay.value();
    options.SinglePalette = cbSinglePalette.isChecked();
    options.Packed = cbPack.isChecked();
    options.Transparent = cbTransparent.isChecked();
    options.TransparentColor = edTransColor.text();
    return options;
}

// ---- Multi-page TIFF ----

TfrmSaveTIFF::TfrmSaveTIFF(QWidget* parent, const QString& initialFile)
    : TOutputDialog(parent, QStringLiteral("Save deck as a TIFF multipage image"))
{
    auto* layout = new QVBoxLayout(this);
    FirstRow(*layout, QStringLiteral("Filename:"), edFile, "edFile", initialFile, TBrowseKind::SaveTiff);
    rgColor.setObjectName(QStringLiteral("rgColor"));
    layout->addWidget(RadioColumns(QString(), {QStringLiteral("RGB"), QStringLiteral("CMYK")}, 2, rgColor));
    layout->addWidget(Buttons({QStringLiteral("Save")}));
    // The key holds a yes or no while the group holds an index: true, also the default, is button
    // 0 (RGB) and false is button 1 (CMYK). Rgb() turns it back the same way, so the order of the
    // captions matters.
    SetCheckedIndex(rgColor, IniReadBool(kOutputSection, QStringLiteral("output_tiff_rgb"), true) ? 0 : 1);
    SaveTakes(edFile, m_result);
}

TfrmSaveTIFF::~TfrmSaveTIFF()
{
    IniWriteBool(kOutputSection, QStringLiteral("output_tiff_rgb"), Rgb());
}

bool TfrmSaveTIFF::Rgb() const
{
    return rgColor.checkedId() == 0;
}

// ---- PDF ----

TfrmSavePDF::TfrmSavePDF(QWidget* parent, const QString& initialFile, const QString& ghostscript)
    : TOutputDialog(parent, QStringLiteral("Save deck as a PDF file"))
{
    auto* layout = new QVBoxLayout(this);
    QFormLayout* form = FirstRow(*layout, QStringLiteral("PDF filename"), edFile, "edFile", initialFile, TBrowseKind::SavePdf);
    edAuthor.setObjectName(QStringLiteral("edAuthor"));
    form->addRow(QStringLiteral("PDF author"), &edAuthor);
    NameBox(cbPdfA, "cbPdfA", QStringLiteral("PDF/A"));
    NameBox(cbJpeg, "cbJpeg", QStringLiteral("Use JPEG Compression for images"));
    NameBox(cbScaled, "cbScaled", QStringLiteral("Use scaled images"));
    layout->addWidget(&cbPdfA);
    layout->addWidget(&cbJpeg);
    layout->addWidget(&cbScaled);
    rgLevel.setObjectName(QStringLiteral("rgLevel"));
    layout->addWidget(RadioColumns(QStringLiteral("PDF compression level"),
                                 {QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("Default"), QStringLiteral("Max")},
                                 4, rgLevel));
    NameBox(cbCmyk, "cbCmyk", QStringLiteral("Save a copy with a CMYK color space"));
    layout->addWidget(&cbCmyk);

    auto* cmyk = new QFormLayout;
    edGhostscript.setObjectName(QStringLiteral("edGhostscript"));
    edGhostscript.setText(ghostscript);
    labGhostscript.setText(QStringLiteral("Ghostscript (gs)"));
    // The row is kept so that UpdateCmykControls can switch it as a whole. It must be assigned
    // before that method first runs, as must the ICC row.
    m_ghostscriptRow = WithBrowse(edGhostscript, TBrowseKind::OpenProgram, QStringLiteral("btnBrowseGs"));
    cmyk->addRow(&labGhostscript, m_ghostscriptRow);
    edIcc.setObjectName(QStringLiteral("edIcc"));
    labIcc.setText(QStringLiteral("ICC profile"));
    m_iccRow = WithBrowse(edIcc, TBrowseKind::OpenIcc, QStringLiteral("btnBrowseIcc"));
    auto* none = new QPushButton(QStringLiteral("None"));
    none->setObjectName(QStringLiteral("btnNoIcc"));
    none->setAutoDefault(false);
    // Added to the row's own layout, so it is enabled and disabled with the ICC edit. An empty ICC
    // edit is a valid choice that Confirm accepts.
    m_iccRow->layout()->addWidget(none);
    connect(none, &QPushButton::clicked, &edIcc, &QLineEdit::clear);
    cmyk->addRow(&labIcc, m_iccRow);
    layout->addLayout(cmyk);
    layout->addWidget(Buttons({QStringLiteral("Save as BMP"), QStringLiteral("Save")}));

    // These two choices have keys of their own and are loaded here; the author, PDF/A, JPEG,
    // scaling and level controls wait for SetPdfSettings, and the Ghostscript path comes from the
    // caller.
    cbCmyk.setChecked(IniReadBool(kOutputSection, QStringLiteral("pdf_convert"), false));
    edIcc.setText(IniReadStr(kOutputSection, QStringLiteral("pdf_convert_icc"), QString()));
    UpdateCmykControls();
    connect(&cbCmyk, &QCheckBox::clicked, this, [this] { UpdateCmykControls(); });
    connect(&cbPdfA, &QCheckBox::clicked, this, [this] { UpdateCmykControls(); });
    // Both buttons share one path, and the flag tells it whether bitmaps or a PDF were asked for.
    connect(Button(QStringLiteral("btnSave")), &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(Button(QStringLiteral("btnSaveasBMP")), &QPushButton::clicked, this, [this] { Confirm(true); });
}

void TfrmSavePDF::SetPdfSettings(const TMainSettings& settings)
{
    edAuthor.setText(settings.PdfAuthor);
    cbPdfA.setChecked(settings.PdfA);
    cbJpeg.setChecked(settings.PdfJpeg);
    cbScaled.setChecked(settings.PdfCompress);
    // The level is the index in None, Low, Default, Max: a stored 9 selects 3 (Max) and -1 selects
    // 0 (None).
    SetCheckedIndex(rgLevel, qBound(0, settings.PdfLevel, 3));
    UpdateCmykControls();
}

// Copies what the controls show, whether or not the dialog was confirmed, so the caller must check
// the outcome first. Fields without a control here are left untouched.
void TfrmSavePDF::GetPdfSettings(TMainSettings& settings) const
{
    settings.PdfAuthor = edAuthor.text();
    settings.PdfA = cbPdfA.isChecked();
    settings.PdfJpeg = cbJpeg.isChecked();
    settings.PdfCompress = cbScaled.isChecked();
    settings.PdfLevel = qMax(0, rgLevel.checkedId());
}

// The two labels are listed on their own because they stand beside the rows, not inside them.
void TfrmSavePDF::UpdateCmykControls()
{
    const bool on = cbCmyk.isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(&labGhostscript), m_ghostscriptRow, static_cast<QWidget*>(&labIcc), m_iccRow})
        widget->setEnabled(on);
}

// Checks first and commits last: a failed check warns and returns with the dialog still open, the
// result unset and nothing stored.
void TfrmSavePDF::Confirm(bool asBitmap)
{
    if (edFile.text().isEmpty()) {
        Warn(QStringLiteral("You must specify a filename"));
        edFile.setFocus();
        return;
    }
    // Ghostscript and the ICC profile are checked only for a PDF with the CMYK box ticked; "Save
    // as BMP" goes ahead even when their edits hold unusable paths.
    if (!asBitmap && cbCmyk.isChecked()) {
        if (GhostscriptProgram(edGhostscript.text()).isEmpty()) {
            Warn(QStringLiteral("Ghostscript executable not found"));
            return;
        }
        // An empty profile passes. Anything else must name an existing file, so a folder is
        // refused.
        if (!edIcc.text().isEmpty() && !QFileInfo(edIcc.text()).isFile()) {
            Warn(QStringLiteral("ICC profile not found"));
            return;
        }
    }
    // For bitmaps the ending is always ".bmp", whatever extension was typed; a PDF name is taken
    // exactly as entered.
    m_result = asBitmap ? StripExt(edFile.text()) + QStringLiteral(".bmp") : edFile.text();
    m_asBitmap = asBitmap;
    // The CMYK choices are kept for a bitmap run too, although they played no part in it.
    IniWriteBool(kOutputSection, QStringLiteral("pdf_convert"), cbCmyk.isChecked());
    IniWriteStr(kOutputSection, QStringLiteral("pdf_convert_icc"), edIcc.text());
    accept();
}

// ---- Images by several processes ----

TfrmSaveImgMT::TfrmSaveImgMT(QWidget* parent)
    : TOutputDialog(parent, QStringLiteral("Save images - multi threaded"))
{
    auto* layout = new QVBoxLayout(this);
    FirstRow(*layout, QStringLiteral("Path:"), edPath, "edPath", QString(), TBrowseKind::ImagesMtFolder);
    rgFormat.setObjectName(QStringLiteral("rgFormat"));
    layout->addWidget(RadioColumns(QStringLiteral("Image format"),
                                 {QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"),
                                  QStringLiteral("TIF"), QStringLiteral("TIF  (CMYK)"), QStringLiteral("PDF"),
                                  QStringLiteral("PDF/A")},
                                 4, rgFormat));
    auto* numbers = new QFormLayout;
    tbThreads.setObjectName(QStringLiteral("tbThreads"));
    tbThreads.setOrientation(Qt::Horizontal);
    // The range is set before the stored value is loaded, because a slider clamps to it: a stored
    // 40 becomes 16 and a stored 0 becomes 1. The destructor then writes the clamped number back.
    tbThreads.setRange(1, 16);
    labThreads.setObjectName(QStringLiteral("labThreads"));
    numbers->addRow(&labThreads, &tbThreads);
    edDpi.setObjectName(QStringLiteral("edDpi"));
    numbers->addRow(QStringLiteral("DPI:"), &edDpi);
    tbOversample.setObjectName(QStringLiteral("tbOversample"));
    tbOversample.setOrientation(Qt::Horizontal);
    tbOversample.setRange(1, 4);
    labOversample.setObjectName(QStringLiteral("labOversample"));
    numbers->addRow(&labOversample, &tbOversample);
    layout->addLayout(numbers);
    layout->addWidget(Buttons({QStringLiteral("Save")}));
    QPushButton* save = Button(QStringLiteral("btnSave"));
    // Makes "Save" the button that Enter presses. It accepts without a check and copies no result,
    // since the getters read the controls directly.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(&tbThreads, &QSlider::valueChanged, this,
            [this](int value) { labThreads.setText(QStringLiteral("Threads: ") + QString::number(value)); });
    connect(&tbOversample, &QSlider::valueChanged, this,
            [this](int value) { labOversample.setText(QStringLiteral("Oversamp.: ") + QString::number(value)); });

    edPath.setText(IniReadStr(kOutputSection, QStringLiteral("output_path"), QString()));
    // All eight formats exist here, so the shared key is clamped to 0 to 7: a stored 6 selects PDF
    // and a stored 7 PDF/A.
    SetCheckedIndex(rgFormat, qBound(0, IniReadInt(kOutputSection, QStringLiteral("output_images"), 0), 7));
    tbThreads.setValue(IniReadInt(kOutputSection, QStringLiteral("output_threads"), 1));
    // DPI stays text from settings to caller; it is neither parsed nor checked in this dialog.
    edDpi.setText(IniReadStr(kOutputSection, QStringLiteral("output_dpi"), QString()));
    tbOversample.setValue(IniReadInt(kOutputSection, QStringLiteral("output_oversample"), 1));
    // The labels also when the stored value is the slider's first.
    labThreads.setText(QStringLiteral("Threads: ") + QString::number(tbThreads.value()));
    labOversample.setText(QStringLiteral("Oversamp.: ") + QString::number(tbOversample.value()));
}

TfrmSaveImgMT::~TfrmSaveImgMT()
{
    IniWriteStr(kOutputSection, QStringLiteral("output_path"), edPath.text());
    IniWriteInt(kOutputSection, QStringLiteral("output_images"), Format());
    IniWriteInt(kOutputSection, QStringLiteral("output_threads"), Threads());
    IniWriteStr(kOutputSection, QStringLiteral("output_dpi"), DpiText());
    IniWriteInt(kOutputSection, QStringLiteral("output_oversample"), Oversample());
}

int TfrmSaveImgMT::Format() const
{
    return qMax(0, rgFormat.checkedId());
}

// Path() reads the edit itself, so an emptied edit is how a cancel reaches the caller. The
// "Cancel" button, Escape and closing the window all end here.
void TfrmSaveImgMT::reject()
{
    edPath.clear();
    TOutputDialog::reject();
}

// ---- PDF to pictures ----

TfrmConvertPDF::TfrmConvertPDF(QWidget* parent, const QString& ghostscript, QChar numberCharacter)
    : TOutputDialog(parent, QStringLiteral("Convert PDF to images")), m_number(numberCharacter)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edGhostscript.setObjectName(QStringLiteral("edGhostscript"));
    edGhostscript.setText(ghostscript);
    form->addRow(QStringLiteral("Ghostscript (gs)"),
                 WithBrowse(edGhostscript, TBrowseKind::OpenProgram, QStringLiteral("btnBrowseGs")));
    edPdf.setObjectName(QStringLiteral("edPdf"));
    // The pattern is proposed anew whenever a PDF is picked, replacing what the pattern edit held.
    // Typing a PDF name by hand leaves the pattern alone.
    form->addRow(QStringLiteral("PDF filename"), WithBrowse(edPdf, TBrowseKind::OpenPdf, QStringLiteral("btnBrowse"), [this] {
                     edPattern.setText(ProposedPagePattern(edPdf.text(), m_number));
                 }));
    edPattern.setObjectName(QStringLiteral("edPattern"));
    form->addRow(QStringLiteral("Image file(s)"), &edPattern);
    form->addRow(QString(), new QLabel(QString(m_number) + QStringLiteral(" = page n\u00B0")));
    edDpi.setObjectName(QStringLiteral("edDpi"));
    edDpi.setText(StoredConversionDpi());
    form->addRow(QStringLiteral("DPI:"), &edDpi);
    layout->addLayout(form);
    layout->addWidget(Buttons({QStringLiteral("Convert")}));
    connect(Button(QStringLiteral("btnConvert")), &QPushButton::clicked, this, [this] {
        // Checks the same values the caller will get from Conversion(). An empty answer means no
        // problem; otherwise the text is shown as the warning and the dialog stays open for a
        // correction.
        const QString problem = CheckPdfConversion(Conversion());
        if (!problem.isEmpty()) {
            Warn(problem);
            return;
        }
        // Set only after the check has passed, so a cancelled dialog reports false. The DPI is
        // stored as the number Dpi() makes of the text, not as typed.
        m_confirmed = true;
        IniWriteInt(kOutputSection, QStringLiteral("pdf_convert_dpi"), Dpi());
        accept();
    });
}

// Filled by position, so the order must follow the fields of TPdfConversion: program, PDF, picture
// pattern, DPI text. It reads the edits at each call and reflects later changes.
TPdfConversion TfrmConvertPDF::Conversion() const
{
    return {edGhostscript.text(), edPdf.text(), edPattern.text(), edDpi.text()};
}
