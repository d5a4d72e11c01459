/*
 * Runs the find and replace bars over the script in the editor. Typing, Next, Previous and the
 * quiet search all go through one look-up, which reads the text and selection from the editor,
 * searches it and writes the new selection back. The editor's own selection is therefore the only
 * search position kept between calls. The editor is asked for through a callback on every
 * operation, and without one the searches and replacements do nothing. SetActions has to run once
 * after construction, since it lays out the fields the constructor made.
 */
#include "app/aids/TFindBars.h"

#include "app/aids/EditorAccess.h"
#include "toolkit/ScriptSearch.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The default action supplies the button's text, enabled state and click, so the button follows
// later changes to the action. The parent owns the button.
QToolButton* FindBarButton(QWidget* parent, QAction* action)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TFindBars::TFindBars(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    pnSearch = new QWidget(this);
    pnSearch->setObjectName(QStringLiteral("pnSearch"));
    pnReplace = new QWidget(this);
    pnReplace->setObjectName(QStringLiteral("pnReplace"));
    layout->addWidget(pnSearch);
    layout->addWidget(pnReplace);
    edtSearch = new QLineEdit(pnSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtReplace = new QLineEdit(pnReplace);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    edtSearch->setMinimumWidth(140);
    edtReplace->setMinimumWidth(140);
    labSearch = new QLabel(pnSearch);
    labSearch->setObjectName(QStringLiteral("labSearch"));
    labSearch->setMinimumWidth(70);
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { Incremental(); });
    connect(edtReplace, &QLineEdit::textChanged, this, [this] { Incremental(); });
    // Hidden explicitly, so that showing the parent does not bring up both bars; each appears only
    // when its own show() is called.
    pnSearch->hide();
    pnReplace->hide();
}

void TFindBars::SetActions(QAction* next, QAction* previous, QAction* close, QAction* replace, QAction* replaceAll,
                           QAction* replaceAllSel)
{
    // A widget takes only one layout, so a second call would not replace the first arrangement.
    auto* search = new QHBoxLayout(pnSearch);
    search->setContentsMargins(2, 1, 2, 1);
    search->addWidget(new QLabel(QStringLiteral("Find"), pnSearch));
    search->addWidget(edtSearch, 1);
    search->addWidget(FindBarButton(pnSearch, next));
    search->addWidget(FindBarButton(pnSearch, previous));
    search->addWidget(labSearch);
    search->addWidget(FindBarButton(pnSearch, close));
    auto* bar = new QHBoxLayout(pnReplace);
    bar->setContentsMargins(2, 1, 2, 1);
    bar->addWidget(new QLabel(QStringLiteral("Replace"), pnReplace));
    bar->addWidget(edtReplace, 1);
    bar->addWidget(FindBarButton(pnReplace, replace));
    bar->addWidget(FindBarButton(pnReplace, replaceAll));
    bar->addWidget(FindBarButton(pnReplace, replaceAllSel));
}

QString TFindBars::Status() const
{
    return labSearch->text();
}

void TFindBars::ShowStatus(const QString& status, bool show)
{
    if (show)
        labSearch->setText(status);
}

// Searches from the selection start plus from: 0 can find the hit at the selection again, 1 or -1
// starts a character beside it. With the selection at 0, Previous thus passes -1 to find. A
// missing editor or empty search returns true and leaves selection and status as they were, so
// true does not prove a hit.
bool TFindBars::LookUp(const QString& search, bool showStatus, int from,
                       TSearchHit (*find)(const QString&, const QString&, int))
{
    QsciScintilla* editor = Editor ? Editor() : nullptr;
    if (!editor || search.isEmpty())
        return true;
    const TEditorText text = ReadEditorText(*editor);
    const TSearchHit hit = find(text.Text, search, text.SelStart + from);
    // Nothing found: an empty selection at the former start.
    SelectCharacters(*editor, text.Text, hit.Found ? hit.SelStart : text.SelStart, hit.SelLength);
    ShowStatus(hit.Status, showStatus);
    return hit.Found;
}

bool TFindBars::FindForward(const QString& search, bool showStatus)
{
    // The leading :: picks the toolkit function; without it the name would mean this method.
    return LookUp(search, showStatus, 0, &::FindForward);
}

bool TFindBars::FindBackward(const QString& search, bool showStatus)
{
    return LookUp(search, showStatus, 0, &::FindBackward);
}

bool TFindBars::FindQuiet(const QString& search)
{
    return LookUp(search, false, 1, &::FindForward);
}

void TFindBars::ShowSearchBar()
{
    QsciScintilla* editor = Editor ? Editor() : nullptr;
    // isVisibleTo ignores whether the window itself is on screen, so the test tells only whether
    // the bar was opened.
    if (!pnSearch->isVisibleTo(this)) {
        pnSearch->show();
        show();
    }
    if (editor && editor->hasSelectedText()) {
        // Blocked so that filling the field does not start a search; Find runs one itself
        // afterwards, while Replace only opens the bars.
        const QSignalBlocker block(edtSearch);
        edtSearch->setText(editor->selectedText());
    }
    edtSearch->setFocus();
    edtSearch->selectAll();
}

void TFindBars::Find()
{
    ShowSearchBar();
    Incremental();
}

// Starts at the selection itself, so a hit at 10 for "ab" stays selected when the text grows to
// "abc" and still matches there. Typing in the replace field comes here too.
void TFindBars::Incremental()
{
    FindForward(edtSearch->text().toUpper(), true);
}

void TFindBars::Next()
{
    // One character on: the hit at the selection is passed over.
    if (LookUp(edtSearch->text().toUpper(), true, 1, &::FindForward) && Editor && Editor())
        Editor()->setFocus();
}

void TFindBars::Previous()
{
    // One character back: the hit at the selection is passed over.
    if (LookUp(edtSearch->text().toUpper(), true, -1, &::FindBackward) && Editor && Editor())
        Editor()->setFocus();
}

void TFindBars::Close()
{
    pnSearch->hide();
    pnReplace->hide();
    hide();
}

// The first call only opens the bars; a replacement is made only if the replace bar was already
// open.
void TFindBars::Replace()
{
    if (!pnSearch->isVisibleTo(this))
        ShowSearchBar();
    if (pnReplace->isVisibleTo(this)) {
        ReplaceNext();
        return;
    }
    pnReplace->show();
    show();
}

void TFindBars::ReplaceNext()
{
    QsciScintilla* editor = Editor ? Editor() : nullptr;
    if (!editor)
        return;
    const QString search = edtSearch->text();
    // Only a selection equal to the search text, ignoring case, is replaced. Otherwise this call
    // just moves to the next hit, and the following one can replace it.
    if (!search.isEmpty() && editor->selectedText().toUpper() == search.toUpper()) {
        editor->replaceSelectedText(edtReplace->text());
        if (MarkModified)
            MarkModified();
        // The look-up goes on right after the replacement, so a hit that
        // follows it at once is not passed over.
        if (FindForward(search.toUpper(), true))
            editor->setFocus();
        return;
    }
    Next();
}

void TFindBars::ReplaceAll()
{
    QsciScintilla* editor = Editor ? Editor() : nullptr;
    if (!editor)
        return;
    const QString text = editor->text();
    const TReplaceAll result = ReplaceAllIn(text, edtSearch->text(), edtReplace->text());
    // With no hits the text, undo history and modified mark stay untouched, but the message is
    // still given.
    if (result.Count > 0) {
        // One undo step for the whole text.
        editor->beginUndoAction();
        editor->selectAll();
        editor->replaceSelectedText(result.Text);
        editor->endUndoAction();
        if (MarkModified)
            MarkModified();
    }
    if (Message)
        Message(ReplaceAllMessage(result.Count, false));
}

void TFindBars::ReplaceAllInSelection()
{
    QsciScintilla* editor = Editor ? Editor() : nullptr;
    if (!editor)
        return;
    const TEditorText before = ReadEditorText(*editor);
    const QString selected = before.Text.mid(before.SelStart, before.SelLength);
    const TReplaceAll result = ReplaceAllIn(selected, edtSearch->text(), edtReplace->text());
    if (result.Count > 0) {
        TEditOutcome outcome;
        // The offsets count characters in the text read before the edit, so both must come from
        // the same reading.
        outcome.Edits.append({before.SelStart, before.SelLength, result.Text});
        outcome.SelStart = before.SelStart;
        // The selection is resized to the new text: "ab ab" at 5 with "ab" replaced by "xyz"
        // becomes 7 characters from 5, so a repeated call covers the same passage.
        outcome.SelLength = int(result.Text.size());
        ApplyEditorOutcome(*editor, before, outcome);
        if (MarkModified)
            MarkModified();
    }
    if (Message)
        Message(ReplaceAllMessage(result.Count, true));
}
