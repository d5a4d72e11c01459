/*
 * Translates shortcuts between key-file text, Qt key sequences and numeric codes. A code holds a
 * virtual key in its low byte and the modifiers in its top three bits; both directions of that
 * translation search one table, so its order decides which code is written. Reading accepts either
 * notation line by line and collects problems instead of stopping, while writing uses the portable
 * notation alone.
 */
#include "toolkit/KeyFiles.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The three modifier bits lie clear of the low byte and of each other, so a code is put together
// with "|": Ctrl+A is 0x4000 | 0x41 = 0x4041, or 16449 in a file.
constexpr int kShiftCode = 0x2000;
constexpr int kCtrlCode = 0x4000;
constexpr int kAltCode = 0x8000;

// Virtual-key codes of the keys that are not letters, digits or F1-F24. Where
// two codes give one Qt key (the main keyboard's and the number pad's "-",
// "/" and "."), the main keyboard's comes first and is the one written.
constexpr std::array<std::pair<int, Qt::Key>, 36> kVirtualKeys{{
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},      {0x0D, Qt::Key_Return},    {0x13, Qt::Key_Pause},
    {0x1B, Qt::Key_Escape},    {0x20, Qt::Key_Space},    {0x21, Qt::Key_PageUp},    {0x22, Qt::Key_PageDown},
    {0x23, Qt::Key_End},       {0x24, Qt::Key_Home},     {0x25, Qt::Key_Left},      {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},     {0x28, Qt::Key_Down},     {0x2C, Qt::Key_Print},     {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},    {0x5D, Qt::Key_Menu},     {0x90, Qt::Key_NumLock},   {0x91, Qt::Key_ScrollLock},
    {0xBA, Qt::Key_Semicolon}, {0xBB, Qt::Key_Equal},    {0xBC, Qt::Key_Comma},     {0xBD, Qt::Key_Minus},
    {0xBE, Qt::Key_Period},    {0xBF, Qt::Key_Slash},    {0xC0, Qt::Key_QuoteLeft}, {0xDB, Qt::Key_BracketLeft},
    {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_Apostrophe},
    {0x6A, Qt::Key_Asterisk},  {0x6B, Qt::Key_Plus},     {0x6D, Qt::Key_Minus},     {0x6E, Qt::Key_Period},
    {0x6F, Qt::Key_Slash},
}};

// Returns 0 for a key without a code. Enter shares 0x0D with Return, so it comes back from QtKeyOf
// as Return.
int VirtualKeyOf(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    if (key == Qt::Key_Enter)
        return 0x0D;
    for (const auto& [code, qtKey] : kVirtualKeys)
        if (qtKey == key)
            return code;
    return 0;
}

// Not a strict inverse of VirtualKeyOf: the number pad's 0x61 gives Key_1, which is written back
// as 0x31.
Qt::Key QtKeyOf(int virtualKey)
{
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return Qt::Key(Qt::Key_A + (virtualKey - 0x41));
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return Qt::Key(Qt::Key_0 + (virtualKey - 0x30));
    if (virtualKey >= 0x60 && virtualKey <= 0x69) // the number pad's digits
        return Qt::Key(Qt::Key_0 + (virtualKey - 0x60));
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return Qt::Key(Qt::Key_F1 + (virtualKey - 0x70));
    for (const auto& [code, key] : kVirtualKeys)
        if (code == virtualKey)
            return key;
    return Qt::Key_unknown;
}

} // namespace

int ShortcutCode(const QKeyCombination& key)
{
    const int virtualKey = VirtualKeyOf(key.key());
    if (virtualKey == 0)
        return 0;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    // Modifiers other than these three, such as Meta, have no bit and are dropped.
    return virtualKey | (modifiers & Qt::ShiftModifier ? kShiftCode : 0) |
           (modifiers & Qt::ControlModifier ? kCtrlCode : 0) | (modifiers & Qt::AltModifier ? kAltCode : 0);
}

QKeySequence ShortcutFromCode(int code)
{
    const Qt::Key key = QtKeyOf(code & 0xFF);
    // The key was looked up from the low byte alone, so the rest of the code is checked here. Bits
    // 0x1F00 belong to neither key nor modifier: 0x2141 would otherwise pass as Shift+A.
    if (key == Qt::Key_unknown || code < 0 || code > 0xFFFF || (code & 0x1F00) != 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (code & kShiftCode)
        modifiers |= Qt::ShiftModifier;
    if (code & kCtrlCode)
        modifiers |= Qt::ControlModifier;
    if (code & kAltCode)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, key));
}

QList<TKeyFileEntry> ReadKeyFile(const QString& text, QStringList* problems, bool firstOfEachName)
{
    QList<TKeyFileEntry> entries;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Files with Windows line ends leave a carriage return after the split at "\n".
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only the first comma separates, so a shortcut such as Ctrl+, keeps its own. Lines
        // without a comma are skipped without a report but still count in the line numbers.
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        TKeyFileEntry entry{line.left(comma).trimmed().toUpper(), {}, int(i + 1)};
        // Only entries already accepted are searched, so when the first line of a name had an
        // unreadable shortcut, a later line of that name still counts.
        if (firstOfEachName && std::any_of(entries.cbegin(), entries.cend(),
                        [&](const TKeyFileEntry& seen) { return seen.Name == entry.Name; }))
            continue;
        const QString shortcut = line.mid(comma + 1).trimmed();
        if (!shortcut.isEmpty()) {
            bool number = false;
            const int code = shortcut.toInt(&number);
            // Text that reads as a decimal integer is taken as a code, anything else as portable
            // notation.
            entry.Shortcut = number ? ShortcutFromCode(code)
                                    : QKeySequence::fromString(shortcut, QKeySequence::PortableText);
            // Qt can answer unreadable text with a sequence holding Key_unknown, which is not
            // empty, so both cases are tested.
            const bool unreadable = entry.Shortcut.isEmpty() || entry.Shortcut[0].key() == Qt::Key_unknown;
            // Code 0 stands for "no shortcut" and keeps its entry, as an empty shortcut field
            // does.
            if (unreadable && !(number && code == 0)) {
                if (problems)
                    problems->append(QStringLiteral("Line %1: cannot read shortcut <%2>").arg(i + 1).arg(shortcut));
                continue;
            }
            if (unreadable)
                entry.Shortcut = QKeySequence();
        }
        entries.append(entry);
    }
    return entries;
}

QString WriteKeyFile(const QList<QPair<QString, QKeySequence>>& entries)
{
    QString text;
    // An empty shortcut is written as "name,", which ReadKeyFile reads back as an entry without a
    // shortcut.
    for (const auto& [name, shortcut] : entries)
        text += name + u',' + shortcut.toString(QKeySequence::PortableText) + u'\n';
    return text;
}
