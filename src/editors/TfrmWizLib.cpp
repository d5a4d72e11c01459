/*
 * Shows a library of named scripts in a modal window, with the names on the left and the selected
 * script on the right, and keeps the lines of the confirmed one as the result. LoadLibraryFile
 * parses the file into m_sections, and ShowSelected and Confirm both look the section up there by
 * the text of the current row. The constructor reads no file, so the list stays empty until
 * LoadLibrary, LoadLibraryFile or Update runs. Questions and messages go through replaceable
 * functions, with message boxes as the fallback.
 */
#include "editors/TfrmWizLib.h"

#include "toolkit/TextFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char kDownloadFailed[] = "Download failed";

// The wait cursor for as long as a download runs.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would pop once more than was pushed.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

TfrmWizLib::TfrmWizLib(QWidget* parent) : QDialog(parent), Address(LibraryAddress())
{
    setObjectName(QStringLiteral("frmWizLib"));
    setWindowTitle(QStringLiteral("Library"));

    lboList = new QListWidget(this);
    lboList->setObjectName(QStringLiteral("lboList"));
    memScript = new QPlainTextEdit(this);
    memScript->setObjectName(QStringLiteral("memScript"));
    memScript->setReadOnly(true);
    memScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    memScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memScript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memScript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    btnUpdate = new QPushButton(QStringLiteral("&Update"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    // Buttons in a dialog are auto-default unless told otherwise; with this off, Enter still goes
    // to Confirm while Update or Cancel has the focus.
    btnUpdate->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnConfirm = new QPushButton(QStringLiteral("&Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnUpdate);
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnConfirm);
    auto* columns = new QHBoxLayout(this);
    columns->addWidget(lboList, 2);
    columns->addWidget(memScript, 5);
    columns->addLayout(buttons);

    connect(lboList, &QListWidget::currentRowChanged, this, &TfrmWizLib::ShowSelected);
    // The first press of a double click has already made the row current, so Confirm finds it.
    connect(lboList, &QListWidget::itemDoubleClicked, this, &TfrmWizLib::Confirm);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmWizLib::Confirm);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmWizLib::Update);

    // A window of fixed size in the middle of the screen.
    setFixedSize(760, 480);
    // The size must be fixed first, because rect() is used here: on a free area of 1920 x 1080 at
    // 0,0 the centres are 959,539 and 379,239, which puts the window at 580,300.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfrmWizLib::Ask(const QString& question)
{
    if (AskYesNo)
        return AskYesNo(question);
    return QMessageBox::question(this, QStringLiteral("Quillor"), question) == QMessageBox::Yes;
}

void TfrmWizLib::Tell(const QString& text)
{
    if (Message)
        Message(text);
    else
        QMessageBox::information(this, QStringLiteral("Quillor"), text);
}

bool TfrmWizLib::Download(const QString& file, const QString& address)
{
    QString error;
    bool done = false;
    {
        // The inner block ends before Tell runs, so the normal cursor is back when the message
        // appears.
        const TWaitCursor wait;
        done = DownloadLibrary(address, file, error);
    }
    if (!done)
        Tell(QLatin1String(kDownloadFailed) + QLatin1Char('\n') + error);
    return done;
}

void TfrmWizLib::LoadLibrary()
{
    QString file = LibraryFileToRead();
    // The question comes only when the file is missing. After a "no" or a failed download the load
    // still runs, and its own existence check then leaves the window empty.
    if (!QFileInfo::exists(file)
        && Ask(QStringLiteral("Library not found, do you want to download it?"))) {
        file = LibraryFileToWrite();
        Download(file, Address);
    }
    LoadLibraryFile(file);
}

void TfrmWizLib::LoadLibraryFile(const QString& file)
{
    // Clearing comes before the checks, so a missing or unreadable file leaves an empty list, not
    // the scripts of the file before.
    ClearLibrary();
    QStringList lines;
    if (!QFileInfo::exists(file) || !ReadTextLines(file, lines))
        return;
    m_sections = ParseScriptLibrary(lines);
    QStringList names;
    for (const TLibrarySection& section : m_sections)
        names.append(section.Name);
    // Only the names are sorted while m_sections keeps the file's order, so a row number is no
    // index into m_sections. Names that differ only in case stay in file order: beta, Alpha, alpha
    // becomes Alpha, alpha, beta.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    lboList->addItems(names);
}

void TfrmWizLib::ClearLibrary()
{
    m_sections.clear();
    lboList->clear();
    memScript->clear();
}

QStringList TfrmWizLib::ListedNames() const
{
    QStringList names;
    for (int row = 0; row < lboList->count(); ++row)
        names.append(lboList->item(row)->text());
    return names;
}

void TfrmWizLib::SelectRow(int row)
{
    // Changing the current row emits currentRowChanged, which fills the script through
    // ShowSelected.
    lboList->setCurrentRow(row);
}

QString TfrmWizLib::ShownScript() const
{
    return memScript->toPlainText();
}

void TfrmWizLib::ShowSelected()
{
    const QListWidgetItem* item = lboList->currentItem();
    // Sections with the same name all show the same script, since the lookup has only the text to
    // go by.
    const TLibrarySection* section = item ? FindLibrarySection(m_sections, item->text()) : nullptr;
    memScript->setPlainText(section ? section->Lines.join(QLatin1Char('\n')) : QString());
}

void TfrmWizLib::Confirm()
{
    const QListWidgetItem* item = lboList->currentItem();
    const TLibrarySection* section = item ? FindLibrarySection(m_sections, item->text()) : nullptr;
    // Without a section the window stays open and m_result keeps its value.
    if (!section) {
        Tell(QStringLiteral("You must select a script"));
        return;
    }
    // The result is stored before accept() ends the modal run, so the caller can read it straight
    // away.
    m_result = section->Lines;
    m_confirmed = true;
    accept();
}

void TfrmWizLib::Update()
{
    QString error;
    bool done = false;
    {
        const TWaitCursor wait;
        done = UpdateLibrary(Address, error);
    }
    if (!done) {
        // The list keeps what it showed; the previous file is back on disk.
        Tell(QLatin1String(kDownloadFailed) + QLatin1Char('\n') + error);
        return;
    }
    // Reloading clears the selection too, so a script must be selected again before Confirm.
    LoadLibraryFile(LibraryFileToWrite());
}
