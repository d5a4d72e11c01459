/*
 * Translates between the key bindings inside a QScintilla editor and lists of named key entries,
 * in both directions. One static table pairs command names with QsciCommand values, and both
 * directions search it. EditorKeyTable reads the bindings out of an editor, a main key before its
 * alternate. ApplyEditorKeys first clears the bindings, then hands out the entries in list order,
 * so the same order puts a key back in the slot it came from. Nothing is kept between calls; the
 * state lives in the command set of the editor passed in.
 */
#include "app/insert/EditorKeys.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>


namespace {

// One row of the table. Name is read as Latin-1 by both lookups, and it must stay unique without
// regard to case, because ApplyEditorKeys compares in upper case.
struct TEditorCommandName {
    const char* Name;
    QsciCommand::Command Command;
};

// The editor commands by the names the key file uses.
constexpr TEditorCommandName kEditorCommands[] = {
    {"LineDown", QsciCommand::LineDown},
    {"LineDownExtend", QsciCommand::LineDownExtend},
    {"LineDownRectExtend", QsciCommand::LineDownRectExtend},
    {"LineScrollDown", QsciCommand::LineScrollDown},
    {"LineUp", QsciCommand::LineUp},
    {"LineUpExtend", QsciCommand::LineUpExtend},
    {"LineUpRectExtend", QsciCommand::LineUpRectExtend},
    {"LineScrollUp", QsciCommand::LineScrollUp},
    {"ScrollToStart", QsciCommand::ScrollToStart},
    {"ScrollToEnd", QsciCommand::ScrollToEnd},
    {"VerticalCentreCaret", QsciCommand::VerticalCentreCaret},
    {"ParaDown", QsciCommand::ParaDown},
    {"ParaDownExtend", QsciCommand::ParaDownExtend},
    {"ParaUp", QsciCommand::ParaUp},
    {"ParaUpExtend", QsciCommand::ParaUpExtend},
    {"CharLeft", QsciCommand::CharLeft},
    {"CharLeftExtend", QsciCommand::CharLeftExtend},
    {"CharLeftRectExtend", QsciCommand::CharLeftRectExtend},
    {"CharRight", QsciCommand::CharRight},
    {"CharRightExtend", QsciCommand::CharRightExtend},
    {"CharRightRectExtend", QsciCommand::CharRightRectExtend},
    {"WordLeft", QsciCommand::WordLeft},
    {"WordLeftExtend", QsciCommand::WordLeftExtend},
    {"WordRight", QsciCommand::WordRight},
    {"WordRightExtend", QsciCommand::WordRightExtend},
    {"WordLeftEnd", QsciCommand::WordLeftEnd},
    {"WordLeftEndExtend", QsciCommand::WordLeftEndExtend},
    {"WordRightEnd", QsciCommand::WordRightEnd},
    {"WordRightEndExtend", QsciCommand::WordRightEndExtend},
    {"WordPartLeft", QsciCommand::WordPartLeft},
    {"WordPartLeftExtend", QsciCommand::WordPartLeftExtend},
    {"WordPartRight", QsciCommand::WordPartRight},
    {"WordPartRightExtend", QsciCommand::WordPartRightExtend},
    {"Home", QsciCommand::Home},
    {"HomeExtend", QsciCommand::HomeExtend},
    {"HomeRectExtend", QsciCommand::HomeRectExtend},
    {"HomeDisplay", QsciCommand::HomeDisplay},
    {"HomeDisplayExtend", QsciCommand::HomeDisplayExtend},
    {"HomeWrap", QsciCommand::HomeWrap},
    {"HomeWrapExtend", QsciCommand::HomeWrapExtend},
    {"VCHome", QsciCommand::VCHome},
    {"VCHomeExtend", QsciCommand::VCHomeExtend},
    {"VCHomeRectExtend", QsciCommand::VCHomeRectExtend},
    {"VCHomeWrap", QsciCommand::VCHomeWrap},
    {"VCHomeWrapExtend", QsciCommand::VCHomeWrapExtend},
    {"LineEnd", QsciCommand::LineEnd},
    {"LineEndExtend", QsciCommand::LineEndExtend},
    {"LineEndRectExtend", QsciCommand::LineEndRectExtend},
    {"LineEndDisplay", QsciCommand::LineEndDisplay},
    {"LineEndDisplayExtend", QsciCommand::LineEndDisplayExtend},
    {"LineEndWrap", QsciCommand::LineEndWrap},
    {"LineEndWrapExtend", QsciCommand::LineEndWrapExtend},
    {"DocumentStart", QsciCommand::DocumentStart},
    {"DocumentStartExtend", QsciCommand::DocumentStartExtend},
    {"DocumentEnd", QsciCommand::DocumentEnd},
    {"DocumentEndExtend", QsciCommand::DocumentEndExtend},
    {"PageUp", QsciCommand::PageUp},
    {"PageUpExtend", QsciCommand::PageUpExtend},
    {"PageUpRectExtend", QsciCommand::PageUpRectExtend},
    {"PageDown", QsciCommand::PageDown},
    {"PageDownExtend", QsciCommand::PageDownExtend},
    {"PageDownRectExtend", QsciCommand::PageDownRectExtend},
    {"StutteredPageUp", QsciCommand::StutteredPageUp},
    {"StutteredPageUpExtend", QsciCommand::StutteredPageUpExtend},
    {"StutteredPageDown", QsciCommand::StutteredPageDown},
    {"StutteredPageDownExtend", QsciCommand::StutteredPageDownExtend},
    {"Delete", QsciCommand::Delete},
    {"DeleteBack", QsciCommand::DeleteBack},
    {"DeleteBackNotLine", QsciCommand::DeleteBackNotLine},
    {"DeleteWordLeft", QsciCommand::DeleteWordLeft},
    {"DeleteWordRight", QsciCommand::DeleteWordRight},
    {"DeleteWordRightEnd", QsciCommand::DeleteWordRightEnd},
    {"DeleteLineLeft", QsciCommand::DeleteLineLeft},
    {"DeleteLineRight", QsciCommand::DeleteLineRight},
    {"LineDelete", QsciCommand::LineDelete},
    {"LineCut", QsciCommand::LineCut},
    {"LineCopy", QsciCommand::LineCopy},
    {"LineTranspose", QsciCommand::LineTranspose},
    {"LineDuplicate", QsciCommand::LineDuplicate},
    {"SelectAll", QsciCommand::SelectAll},
    {"MoveSelectedLinesUp", QsciCommand::MoveSelectedLinesUp},
    {"MoveSelectedLinesDown", QsciCommand::MoveSelectedLinesDown},
    {"SelectionDuplicate", QsciCommand::SelectionDuplicate},
    {"SelectionLowerCase", QsciCommand::SelectionLowerCase},
    {"SelectionUpperCase", QsciCommand::SelectionUpperCase},
    {"SelectionCut", QsciCommand::SelectionCut},
    {"SelectionCopy", QsciCommand::SelectionCopy},
    {"Paste", QsciCommand::Paste},
    {"EditToggleOvertype", QsciCommand::EditToggleOvertype},
    {"Newline", QsciCommand::Newline},
    {"Formfeed", QsciCommand::Formfeed},
    {"Tab", QsciCommand::Tab},
    {"Backtab", QsciCommand::Backtab},
    {"Cancel", QsciCommand::Cancel},
    {"Undo", QsciCommand::Undo},
    {"Redo", QsciCommand::Redo},
    {"ZoomIn", QsciCommand::ZoomIn},
    {"ZoomOut", QsciCommand::ZoomOut},
    {"ReverseLines", QsciCommand::ReverseLines},
};

// Scans the table from the top and returns the first row with this command, or a null string when
// there is none. EditorKeyTable relies on that null string to leave such commands out, so a
// command missing from the table never reaches the written list.
QString CommandName(QsciCommand::Command command)
{
    for (const TEditorCommandName& row : kEditorCommands)
        if (row.Command == command)
            return QLatin1String(row.Name);
    return QString();
}

} // namespace

// Walks the editor's own command set, so the result follows that order and not the table's. A
// command with both keys gives two entries under one name, and a command with no key gives none.
QList<QPair<QString, QKeySequence>> EditorKeyTable(QsciScintilla& editor)
{
    QList<QPair<QString, QKeySequence>> entries;
    for (const QsciCommand* command : editor.standardCommands()->commands()) {
        const QString name = CommandName(command->command());
        if (name.isEmpty())
            continue;
        // The main key comes first because ApplyEditorKeys gives the first entry of a name to the
        // main slot and the second to the alternate. A key of 0 marks an empty slot.
        for (int key : {command->key(), command->alternateKey()})
            if (key != 0)
                entries.append({name, QKeySequence(QKeyCombination::fromCombined(key))});
    }
    return entries;
}

// A command that no entry mentions ends up without a key, even if QScintilla binds it by default.
// problems may be null; keys the editor cannot take are then skipped silently.
void ApplyEditorKeys(QsciScintilla& editor, const QList<TKeyFileEntry>& entries, QStringList* problems)
{
    QsciCommandSet& commands = *editor.standardCommands();
    // Clearing has to come before filling, since the code below takes a key of 0 as a free slot. A
    // default binding left in place would push the first entry into the alternate slot.
    for (QsciCommand* command : commands.commands()) {
        command->setKey(0);
        command->setAlternateKey(0);
    }
    for (const TKeyFileEntry& entry : entries) {
        const TEditorCommandName* row = nullptr;
        // entry.Name has to arrive in upper case: the table's "LineDown" is compared as
        // "LINEDOWN", so an entry still spelled "LineDown" would match nothing.
        for (const TEditorCommandName& candidate : kEditorCommands)
            if (QString::fromLatin1(candidate.Name).toUpper() == entry.Name)
                row = &candidate;
        QsciCommand* command = row ? commands.find(row->Command) : nullptr;
        if (!command || entry.Shortcut.isEmpty())
            continue; // names of no editor command are left alone
        // An editor command is bound to single key combinations, so only the first one of the
        // sequence counts: "Ctrl+K, Ctrl+D" binds Ctrl+K. The test for an empty sequence must stay
        // ahead of this, as there would be no element 0 to read.
        const int key = entry.Shortcut[0].toCombined();
        if (!QsciCommand::validKey(key)) {
            if (problems)
                problems->append(QStringLiteral("Line %1: the editor cannot take the key %2")
                                     .arg(entry.Line)
                                     .arg(entry.Shortcut.toString()));
            continue;
        }
        // With three entries Ctrl+D, Ctrl+E and Ctrl+G for one command, Ctrl+D becomes the key,
        // Ctrl+E the alternate, and Ctrl+G is dropped without a message.
        if (command->key() == 0)
            command->setKey(key);
        else if (command->alternateKey() == 0)
            command->setAlternateKey(key);
    }
}
