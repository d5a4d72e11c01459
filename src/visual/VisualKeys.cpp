/*
 * Turns key names and shortcut numbers into Qt keys and back, and lays the user's keys file over
 * the built-in shortcuts. TVisualKeys starts with the defaults from kActions, Read replaces single
 * entries through KeyFromName and, failing that, KeyFromCode, and Text writes the result with
 * KeyName in a form that Read takes back. An action is found by its index in kActions, which
 * Shortcuts shares, so the vector has to keep that length and order. The key functions answer what
 * they cannot resolve with an empty result, which Read turns into an entry in Problems.
 */
#include "visual/VisualKeys.h"

#include "platform/AppPaths.h"

#include <QKeyCombination>

namespace {

// A row's index is also its index in Shortcuts. Keys files refer to the names, so renaming an
// action sends its existing lines to Problems. A default must be spelled as KeyFromName reads it:
// the constructor stores an empty key for any other text, without a message.
constexpr TVisualActionInfo kActions[] = {
    {"actConfirm", "Confirm", "F4"},
    {"actObjectDel", "Delete object", "Del"},
    {"actObjectMod", "Modify object", "F2"},
    {"actObjectData", "Modify properties", "F3"},
    {"actObjectDup", "Duplicate object", "Ctrl+D"},
    {"actObjectLock", "Lock", "Ctrl+L"},
    {"actObjectUnlock", "Unlock", "Ctrl+U"},
    {"actObjectUp", "Up", "Up"},
    {"actObjectRight", "Right", "Right"},
    {"actObjectDown", "Down", "Down"},
    {"actObjectLeft", "Left", "Left"},
    {"actTileWindows", "Tile windows", "Ctrl+T"},
    {"actObjectTrans", "Toggle 50%", "Ctrl+H"},
    {"actSnapPosi", "Snap to grid", "Ctrl+G"},
    {"actSnapSize", "Snap to size", "Ctrl+S"},
    {"actGroupCycle", "G", "Ctrl+R"},
    {"actGroup1", "G1", "Ctrl+1"},
    {"actGroup2", "G2", "Ctrl+2"},
    {"actGroup3", "G3", "Ctrl+3"},
    {"actGroupUp", "Align top", "Ctrl+Up"},
    {"actGroupDown", "Align bottom", "Ctrl+Down"},
    {"actGroupRight", "Align right", "Ctrl+Right"},
    {"actGroupLeft", "Align left", "Ctrl+Left"},
    {"actGroupCenH", "Align center hor.", "Ctrl+Home"},
    {"actGroupCenV", "Align center ver.", "Ctrl+End"},
    {"actGroupDisH", "Distribute hor.", "Ctrl+PgUp"},
    {"actGroupDisV", "Distribute ver.", "Ctrl+PgDn"},
    {"actGroup1all", "G1a", "Shift+Ctrl+1"},
    {"actGroup2all", "G2a", "Shift+Ctrl+2"},
    {"actGroup3all", "G3a", "Shift+Ctrl+3"},
    {"actCmdMoveFirst", "First", "Alt+Home"},
    {"actCmdMovePUp", "-10", "Alt+PgUp"},
    {"actCmdMoveUp", "-1", "Alt+Up"},
    {"actCmdMoveDown", "+1", "Alt+Down"},
    {"actCmdMovePDown", "+10", "Alt+PgDn"},
    {"actCmdMoveLast", "Last", "Alt+End"},
    {"actUndo", "Undo", "Ctrl+Z"},
    {"actRedo", "Redo", "Shift+Ctrl+Z"},
    {"actFirst", "|<", ""},
    {"actPrior", "<", ""},
    {"actNext", ">", ""},
    {"actLast", ">|", ""},
    {"actCardAdd", "Add card", ""},
    {"actCardDel", "Del card", ""},
    {"actFrameAdd", "Add frame", ""},
    {"actFrameDel", "Delete frame", ""},
    {"actFrameRen", "Rename frame", ""},
    {"actCancel", "Cancel", ""},
    {"actViewAll", "1:1", ""},
    {"actGroupSnap", "Sn", ""},
    {"actGroupSize", "Si", ""},
    {"actGroupDup", "D", ""},
    {"actGroupAlign", "A", ""},
};

// The named keys: their name, the key's code in a shortcut's number and
// the key.
struct TKeyRow {
    const char* Name;
    // Has to stay clear of the codes worked out by rule, 48 to 57 for digits, 65 to 90 for letters
    // and 112 to 135 for F1 to F24, because KeyFromCode applies those rules after the table and
    // they would win.
    int Code;
    Qt::Key Key;
};

constexpr TKeyRow kKeys[] = {
    {"BkSp", 8, Qt::Key_Backspace}, {"Tab", 9, Qt::Key_Tab},     {"Enter", 13, Qt::Key_Return},
    {"Esc", 27, Qt::Key_Escape},    {"Space", 32, Qt::Key_Space}, {"PgUp", 33, Qt::Key_PageUp},
    {"PgDn", 34, Qt::Key_PageDown}, {"End", 35, Qt::Key_End},     {"Home", 36, Qt::Key_Home},
    {"Left", 37, Qt::Key_Left},     {"Up", 38, Qt::Key_Up},       {"Right", 39, Qt::Key_Right},
    {"Down", 40, Qt::Key_Down},     {"Ins", 45, Qt::Key_Insert},  {"Del", 46, Qt::Key_Delete},
};

struct TModifierRow {
    const char* Name; // with its "+"
    // A single bit above the low byte, so it can be added to a key's code and tested with & on its
    // own.
    int Code;
    Qt::KeyboardModifier Modifier;
};

// In the order the names are written.
constexpr TModifierRow kModifiers[] = {
    {"Shift+", 8192, Qt::ShiftModifier}, {"Ctrl+", 16384, Qt::ControlModifier}, {"Alt+", 32768, Qt::AltModifier}};

// The key of a name without modifiers: a named key, a letter, a digit, or F
// and a number 1..24; Qt::Key_unknown for none.
Qt::Key KeyOfBareName(const QString& name)
{
    for (const TKeyRow& row : kKeys)
        if (name.compare(QLatin1String(row.Name), Qt::CaseInsensitive) == 0)
            return row.Key;
    // A single "F" is settled here as the letter, before the function keys are tried. Qt's values
    // for letter and digit keys equal the upper-case character, hence the toUpper.
    if (name.size() == 1) {
        const QChar c = name[0].toUpper();
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return Qt::Key(c.unicode());
    }
    if (name.size() >= 2 && name[0].toUpper() == QLatin1Char('F')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24)
            return Qt::Key(Qt::Key_F1 + n - 1);
    }
    return Qt::Key_unknown;
}

// The key's code in a shortcut's number; 0 for a key the table has not.
int CodeOfKey(Qt::Key key)
{
    for (const TKeyRow& row : kKeys)
        if (row.Key == key)
            return row.Code;
    // These Qt values are plain character codes, so they fit the low byte of a shortcut's number
    // as they are.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return int(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    return 0;
}

// Gives the spelling that KeyOfBareName reads back to the same key: Key_F1 + 11 becomes "F12",
// letters come out in upper case, and a key that neither the table nor the rules cover gives an
// empty text.
QString NameOfKey(Qt::Key key)
{
    for (const TKeyRow& row : kKeys)
        if (row.Key == key)
            return QLatin1String(row.Name);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QString(QChar(int(key)));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return QStringLiteral("F") + QString::number(key - Qt::Key_F1 + 1);
    return {};
}

} // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const TVisualActionInfo> VisualActions()
{
    return kActions;
}

QKeySequence KeyFromName(const QString& text)
{
    // Read through once: each modifier moves the start past it, the text
    // is never copied.
    QStringView rest = QStringView(text).trimmed();
    Qt::KeyboardModifiers modifiers;
    bool found = true;
    // Passes repeat until one strips nothing, so modifiers may come in any order. "Shift+Ctrl+Z"
    // loses both in one pass, while "Ctrl+Shift+Z" needs a second, as Shift is tried before Ctrl.
    while (found && !rest.isEmpty()) {
        found = false;
        for (const TModifierRow& row : kModifiers) {
            const QLatin1String name(row.Name);
            // The strict size test leaves at least one character for the key. "Ctrl+" alone is
            // therefore not stripped, matches no key name and ends as an empty key.
            if (rest.size() > name.size() && rest.startsWith(name, Qt::CaseInsensitive)) {
                modifiers |= row.Modifier;
                rest = rest.mid(name.size());
                found = true;
            }
        }
    }
    const Qt::Key key = KeyOfBareName(rest.toString());
    if (key == Qt::Key_unknown)
        return {};
    return QKeySequence(QKeyCombination(modifiers, key));
}

// Splits the number into key and modifiers: 24666 is 8192 + 16384 + 90, which gives Shift+Ctrl+Z.
// Zero, negative numbers and anything above 16 bits are refused first.
QKeySequence KeyFromCode(int code)
{
    if (code <= 0 || code > 0xFFFF)
        return {};
    const int low = code & 0xFF;
    Qt::Key key = Qt::Key_unknown;
    for (const TKeyRow& row : kKeys)
        if (row.Code == low)
            key = row.Key;
    if ((low >= 'A' && low <= 'Z') || (low >= '0' && low <= '9'))
        key = Qt::Key(low);
    if (low >= 112 && low <= 135)
        key = Qt::Key(Qt::Key_F1 + low - 112);
    // Only the three modifiers may be added to the key.
    if (key == Qt::Key_unknown || (code & ~0xE0FF) != 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    for (const TModifierRow& row : kModifiers)
        if (code & row.Code)
            modifiers |= row.Modifier;
    return QKeySequence(QKeyCombination(modifiers, key));
}

// Looks only at the first combination of the sequence. The modifiers come out in table order, so a
// key read from "Ctrl+Shift+Z" is written as "Shift+Ctrl+Z".
QString KeyName(const QKeySequence& key)
{
    if (key.isEmpty())
        return {};
    const QKeyCombination combination = key[0];
    const QString name = NameOfKey(combination.key());
    if (name.isEmpty() || CodeOfKey(combination.key()) == 0)
        return {};
    QString text;
    for (const TModifierRow& row : kModifiers)
        if (combination.keyboardModifiers() & row.Modifier)
            text += QLatin1String(row.Name);
    return text + name;
}

// Pushes an entry for every action, an empty key where the default is "", because the other
// methods index Shortcuts by the action's row.
TVisualKeys::TVisualKeys()
{
    for (const TVisualActionInfo& action : kActions)
        Shortcuts.push_back(KeyFromName(QLatin1String(action.Shortcut)));
}

// The name must match exactly, case included, unlike the names in Read. An unknown name gives an
// empty key, the same answer as an action without a shortcut.
QKeySequence TVisualKeys::Of(const char* action) const
{
    for (size_t k = 0; k < std::size(kActions); ++k)
        if (qstrcmp(kActions[k].Name, action) == 0)
            return Shortcuts[k];
    return {};
}

// Changes only the actions that the text names with a usable key. When an action is named twice
// the later line wins, and Problems grows with each call, as it is not emptied here.
void TVisualKeys::Read(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        const QString name = line.left(comma).trimmed();
        const QString keyText = line.mid(comma + 1).trimmed();
        // A line too long to be a key or an action is shown by its start.
        const auto shown = [](const QString& text) {
            constexpr qsizetype kShown = 60;
            return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
        };
        const QString where = kVisualKeysFileName + QStringLiteral(" line ") + QString::number(n + 1) + QStringLiteral(": ");
        // One past the last row stands for "not found".
        size_t action = std::size(kActions);
        for (size_t k = 0; k < std::size(kActions); ++k)
            if (name.compare(QLatin1String(kActions[k].Name), Qt::CaseInsensitive) == 0)
                action = k;
        if (action == std::size(kActions)) {
            Problems << where + QStringLiteral("no action <") + shown(name) + QLatin1Char('>');
            continue;
        }
        // The name is tried before the number, so a lone digit means that digit's key: "5" is the
        // 5 key, while "46" is no key name and goes on to KeyFromCode, which makes it Del.
        QKeySequence key = KeyFromName(keyText);
        bool isNumber = false;
        const int code = keyText.toInt(&isNumber);
        if (key.isEmpty() && isNumber)
            key = KeyFromCode(code);
        // An empty key text also ends here, so a line such as "actUndo," is reported and leaves
        // the shortcut as it was.
        if (key.isEmpty()) {
            Problems << where + QStringLiteral("no key <") + shown(keyText) + QLatin1Char('>');
            continue;
        }
        Shortcuts[action] = key;
    }
}

QString TVisualKeys::Text() const
{
    QString text;
    for (size_t k = 0; k < std::size(kActions); ++k) {
        const QString name = KeyName(Shortcuts[k]);
        if (!name.isEmpty())
            text += QLatin1String(kActions[k].Name) + QLatin1Char(',') + name + QLatin1Char('\n');
    }
    return text;
}

QString VisualKeysFileToRead()
{
    return AppPaths::FileToRead(kVisualKeysFileName);
}

QString VisualKeysFileToWrite()
{
    return AppPaths::FileToWrite(kVisualKeysFileName);
}
