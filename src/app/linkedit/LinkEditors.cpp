/*
 * Opens and tracks the editors for linked files, a spreadsheet editor for workbooks and a text
 * editor for the rest. Each editor reaches the main window only through the callbacks of a
 * TLinkEditorHost. OpenLinkEditor registers each new window under the current deck, and
 * SaveLinkEditors later uses that register to save the modified ones. The backup functions run a
 * backup step on the session's deck and log the copies it added.
 */
#include "app/linkedit/LinkEditors.h"

#include "app/TfrmMain.h"
#include "app/linkedit/TfrmEditADO.h"
#include "app/linkedit/TfrmEditLink.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <map>
#include <vector>

namespace {

// The open editors of each deck.
std::map<const TDeck*, std::vector<QPointer<TLinkEditorWindow>>>& OpenEditors()
{
    // Keyed by the deck's address, and shared by OpenLinkEditor and SaveLinkEditors. The guarded
    // pointers do not own the windows and turn null when one is deleted.
    static std::map<const TDeck*, std::vector<QPointer<TLinkEditorWindow>>> editors;
    return editors;
}

bool IsWorkbook(const QString& file)
{
    // Decided by the last suffix alone, whatever its case: "Cards.XLSX" is a workbook, "cards.csv"
    // and "cards.xlsx.bak" are not.
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == u"xlsx" || suffix == u"xlsm" || suffix == u"ods" || suffix == u"xls";
}

} // namespace

// The callbacks hold a reference to the main window, which must outlive the host.
TLinkEditorHost MainLinkEditorHost(TfrmMain& main, const QString& file)
{
    TLinkEditorHost host;
    // The inner function keeps only the pointer to the name, so trigger must be given string
    // literals, which last as long as the program. An action that is not found is passed over.
    auto trigger = [&main](const char* name) {
        return [&main, name] {
            if (QAction* action = main.Action(QLatin1String(name)))
                action->trigger();
        };
    };
    host.Validate = trigger("actValidate");
    host.Build = trigger("actBuild");
    host.ValidateAndBuild = trigger("actValBuild");
    host.SetRange = [&main](int card) {
        main.SetUserRange(card, card);
        main.ShowCard(card);
    };
    // The file name is captured by value because this runs long after MainLinkEditorHost has
    // returned.
    host.MarkDeckModified = [&main, file] {
        // The first change of the session keeps a copy of the file.
        BackUpLinkedFiles(main, [&file](TDeck& deck) { deck.BackupLinkEditorFile(file); });
        TDeck& deck = main.Session().Deck();
        if (!deck.Window.Modified)
            deck.SetModified(true);
    };
    host.AskYesNo = [&main](const QString& question) {
        // Without a dialog callback the answer is no.
        return main.Dialogs().AskYesNo && main.Dialogs().AskYesNo(question);
    };
    host.Message = [&main](const QString& text) {
        if (main.Dialogs().Message)
            main.Dialogs().Message(text);
    };
    host.Log = [&main](const QString& line) { main.Log().Add(line); };
    host.EditorRtf = [&main] { return main.WindowSettings().EditorRtf; };
    return host;
}

TLinkEditorWindow* OpenLinkEditor(TfrmMain& main, const QString& file, QChar separator,
                                  const QStringList& fieldNames, const QString& sheet)
{
    const TDeck* deck = main.CurrentDeck();
    if (!deck)
        return nullptr;
    auto& editors = OpenEditors()[deck];
    // Must run before the loop below, which uses each pointer without testing it for null.
    std::erase_if(editors, [](const QPointer<TLinkEditorWindow>& w) { return w.isNull(); });
    for (const auto& editor : editors)
        if (editor->FileName() == file) {
            // An editor already open for this file is brought forward as it is, with its unsaved
            // changes; the separator, field names and sheet passed in are not applied to it.
            editor->show();
            editor->raise();
            return editor;
        }
    TLinkEditorWindow* window = nullptr;
    if (IsWorkbook(file)) {
        auto* ado = new TfrmEditADO(MainLinkEditorHost(main, file), &main);
        ado->SetSeparator(separator);
        for (const QString& name : fieldNames)
            ado->AddFieldName(name);
        // The separator and field names are set before the file is opened, as in the text editor's
        // branch.
        ado->OpenSheet(file, sheet);
        window = ado;
    } else {
        auto* text = new TfrmEditLink(MainLinkEditorHost(main, file), &main);
        text->SetFileName(file);
        text->SetSeparator(separator);
        for (const QString& name : fieldNames)
            text->AddFieldName(name);
        text->LoadFile();
        // The editor starts out unmodified, so SaveLinkEditors passes it over until something is
        // changed.
        text->SetModified(false);
        window = text;
    }
    editors.emplace_back(window);
    window->show();
    return window;
}

void BackUpLinkedFiles(TfrmMain& main, const std::function<void(TDeck& deck)>& backUp)
{
    TDeck& deck = main.Session().Deck();
    // The copies present beforehand are noted so that only new ones are logged: with A before and
    // A and B afterwards, just B is reported. BackupFiles and BackupCopies are read in parallel,
    // and the loop stops at the shorter list.
    QSet<QString> before;
    for (int i = 0; i < deck.Script().BackupCopies.Count(); ++i)
        before.insert(deck.Script().BackupCopies[i]);
    backUp(deck);
    const TDeckScript& script = deck.Script();
    for (int i = 0; i < script.BackupCopies.Count() && i < script.BackupFiles.Count(); ++i)
        if (!before.contains(script.BackupCopies[i]))
            main.Log().Add(QStringLiteral("Backup of <") + script.BackupFiles[i] + QStringLiteral("> kept as <")
                           + script.BackupCopies[i] + QLatin1Char('>'));
}

void BackUpLinkedFile(TfrmMain& main, const QString& file)
{
    BackUpLinkedFiles(main, [&file](TDeck& deck) { deck.BackupFile(file); });
}

void SaveLinkEditors(const TDeck* deck)
{
    // Looked up with find, since operator[] would add an empty entry for a deck that has no
    // editors.
    const auto found = OpenEditors().find(deck);
    if (found == OpenEditors().end())
        return;
    for (const auto& editor : found->second)
        if (editor && editor->Modified())
            editor->actSaveExecute();
}

bool OpenWithAssociatedProgram(const QString& file)
{
    // Made absolute first, because a file URL has no current folder to resolve a relative name
    // against.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}
