// The version list of linked data with Create difference and Export
// spreadsheet, the differences of the edited script from its saved file,
// and the INCLUDE actions.
#include "app/linkdata/LinkedData.h"
#include "app/linkdata/TfrmDirect.h"

#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "labels/WorkbookFiles.h"
#include "output/DeckVersions.h"
#include "platform/AppPaths.h"
#include "run/LinkedDataTexts.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"
#include "toolkit/LabelPositions.h"
#include "toolkit/Quoting.h"
#include "toolkit/ScriptCompare.h"
#include "toolkit/TextFile.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

// ---- Versions ----

void TLinkedData::RefreshVersionList()
{
    // Rows follow the order of the deck's versions, so a row number in the list is also a version
    // index elsewhere in these methods. With no current deck the list is left as it was.
    const TDeck* deck = m_window.CurrentDeck();
    if (!deck)
        return;
    // Raised while ticks are set from code, and lowered again once the list is complete;
    // CheckVersion brackets its own ticking in the same way.
    m_ticking = true;
    clbVerList->clear();
    const QString stamps = VersionListText(*deck);
    // Splitting an empty text still gives one empty entry, which would put a blank row in the list
    // of a deck without versions.
    if (!stamps.isEmpty()) {
        for (const QString& stamp : stamps.split(u'\n')) {
            // Creating the item with the list as parent appends it at once, so count() - 1 is its
            // own row. With ActiveVersion 2, the third stamp makes the count 3 and gets the tick.
            auto* item = new QListWidgetItem(stamp, clbVerList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(clbVerList->count() - 1 == deck->Window.ActiveVersion ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_ticking = false;
}

// The result is -1 without a deck, and callers take any negative value as "no version activated".
int TLinkedData::ActiveVersion() const
{
    const TDeck* deck = m_window.CurrentDeck();
    return deck ? deck->Window.ActiveVersion : -1;
}

// Makes version n the active one and leaves its row as the single ticked one. A number outside the
// list changes neither the deck nor the ticks, so the list must already hold the version when this
// is called.
void TLinkedData::CheckVersion(int n)
{
    if (n < 0 || n >= clbVerList->count())
        return;
    Deck().Window.ActiveVersion = n;
    m_ticking = true;
    for (int row = 0; row < clbVerList->count(); ++row)
        clbVerList->item(row)->setCheckState(row == n ? Qt::Checked : Qt::Unchecked);
    m_ticking = false;
}

void TLinkedData::DeckChanged()
{
    const TDeck* deck = m_window.CurrentDeck();
    // The direct editor follows the rows the last validation read.
    if (deck)
        m_direct->SetCardRows(deck->Script().DirectRows, deck->Script().DirectFields);
    // Refilled only when the deck has a version the list lacks: refilling
    // unticks every row.
    if (deck && int(deck->Script().Versions.size()) != clbVerList->count())
        RefreshVersionList();
}

void TLinkedData::TabChanged()
{
    // Another tab can mean another deck, and two decks may have equally many versions. The count
    // test in DeckChanged would miss that, so the list is refilled unconditionally here.
    RefreshVersionList();
}

// Adds a version that holds the remembered row's version cut down to the positions where it
// differs from the active one. It needs two different versions, and each refusal says which
// condition is not met.
void TLinkedData::actVersionDiffExecute()
{
    if (m_rememberedRow < 0) {
        Say(QStringLiteral("You must select a version."));
        return;
    }
    const int active = ActiveVersion();
    if (active < 0) {
        Say(QStringLiteral("You must have activated a version."));
        return;
    }
    if (active == m_rememberedRow) {
        Say(QStringLiteral("You must select a different version than the active one."));
        return;
    }
    TDeck& deck = Deck();
    const QString a = VersionFileAt(deck, m_rememberedRow);
    const QString b = VersionFileAt(deck, active);
    const QString reduced = KeepPositions(a, ChangedPositions(a, b));
    // AddVersion can return an index without the version list growing. If the count goes from 3 to
    // 4 the list is refilled; if it stays 3 and the index is 1, the rows are still right and only
    // the tick moves to row 1.
    const int before = int(deck.Script().Versions.size());
    const int index = AddVersion(deck, reduced);
    if (int(deck.Script().Versions.size()) != before)
        RefreshVersionList();
    else
        CheckVersion(index);
}

void TLinkedData::actVersionExportExecute()
{
    if (m_rememberedRow < 0) {
        Say(QStringLiteral("You must select a version."));
        return;
    }
    const TDeck& deck = Deck();
    const QString stamp = VersionStampAt(deck, m_rememberedRow);
    // The workbook name is built from the script's name, the program folder and the stamp, so
    // exporting the same version again arrives at the same file and leads to the question below.
    // Answering no leaves that file untouched.
    const QString file = VersionWorkbookName(deck.Script().FileName, AppPaths::ProgramFolder(), stamp);
    if (QFileInfo::exists(file) && !Ask(QStringLiteral("Spreadsheet already exists, do you want to overwrite it?")))
        return;
    const QStringList lines = VersionFileAt(deck, m_rememberedRow).split(u'\n');
    // Colons in the stamp become underscores, so 12:30 is passed as 12_30. The replacement works
    // on a copy because replace() changes its string in place and stamp is still const.
    if (!ExportLabelsToWorkbook(lines, file, QString(stamp).replace(u':', u'_'))) {
        Say(QStringLiteral("Unable to create <") + file + QLatin1Char('>'));
        return;
    }
    Say(QStringLiteral("Exported spreadsheet: ") + file);
}

// ---- Differences from saved ----

void TLinkedData::actScriptDiffExecute()
{
    // Compares the text in the editor, including unsaved typing, with the file on disk, and writes
    // the outcome to the log. Nothing in the script or the file changes.
    const QString file = Deck().Script().FileName;
    if (file.isEmpty()) {
        Say(QStringLiteral("Current script not saved."));
        return;
    }
    QStringList saved;
    if (!QFileInfo(file).isFile() || !ReadTextLines(file, saved)) {
        Say(QStringLiteral("Current script not found."));
        return;
    }
    QString edited = m_window.EditorText();
    // The pairs must go first: replacing single carriage returns before them would turn each CR LF
    // into two line ends and show empty lines that are not there.
    edited.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList lines = edited.split(u'\n');
    // A final line end closes the last line and does not start another. "a\nb\n" splits into a, b
    // and an empty entry, and that entry is dropped; further empty lines before it are kept.
    if (edited.endsWith(u'\n'))
        lines.removeLast();
    QStringList differences;
    CompareScripts(saved, lines, differences, false, false);
    TLog& log = m_window.Log();
    log.Add(QStringLiteral("--------------------"));
    if (differences.isEmpty())
        log.Add(QStringLiteral("No differences."));
    for (const QString& line : differences)
        log.Add(line);
}

// ---- INCLUDE ----

void TLinkedData::actIncludeOpenExecute()
{
    if (!EnsureValidated())
        return;
    int line = 0;
    int index = 0;
    m_window.Editor().getCursorPosition(&line, &index);
    QString text = m_window.Editor().text(line);
    // The editor returns a line together with its line end, which must not become part of the file
    // name.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    QString file;
    if (!IncludeLineFile(text, file)) {
        Say(QStringLiteral("Not an INCLUDE line."));
        return;
    }
    // The file name has been worked out before the new tab is added, and the tab is added before
    // loading so that the including script stays open in its own.
    m_window.AddTab();
    m_window.LoadScript(file);
}

void TLinkedData::actIncludeOpenAllExecute()
{
    if (!EnsureValidated())
        return;
    // The list is taken once, from the deck current before the first AddTab. The first script that
    // fails to load ends the loop, so the ones after it are not opened.
    for (const QString& file : IncludedScripts(Deck())) {
        m_window.AddTab();
        if (!m_window.LoadScript(file))
            return;
    }
}

void TLinkedData::actIncludeCreateExecute()
{
    QsciScintilla& editor = m_window.Editor();
    if (!editor.hasSelectedText()) {
        Say(QStringLiteral("Select the lines to transform into a separate script."));
        return;
    }
    const QString folder = QFileInfo(Deck().Script().FileName).path();
    // When the SaveScriptName callback is set it supplies the name in place of the file dialog. An
    // empty name from either one cancels the action.
    const QString file = SaveScriptName ? SaveScriptName(folder)
                                        : QFileDialog::getSaveFileName(&m_window, QStringLiteral("Save script"), folder,
                                                                       QStringLiteral("Deck files (*.qlr *.txt)"));
    if (file.isEmpty())
        return;
    QString text = editor.selectedText();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (!text.endsWith(u'\n'))
        text += QLatin1Char('\n');
    QString error;
    // The file is written before the selection is replaced, so a failed write leaves the selected
    // lines in the script.
    if (!WriteTextFile(file, text, &error)) {
        Say(error);
        return;
    }
    // The absolute path keeps the INCLUDE line independent of the current folder.
    editor.replaceSelectedText(QStringLiteral("INCLUDE=") + QuoteIfNeeded(QFileInfo(file).absoluteFilePath()));
}
