/*
 * Keeps a settings file in memory as a list of sections, each a list of lines, and turns it back
 * into text. The constructor reads and parses the file once; after that reads and changes touch
 * only the lists until SaveTo writes them. Typed reads convert the text that findEntry finds, and
 * typed writes all end in WriteString. Lines that were not changed go out with their own text,
 * while changed and new entries are rebuilt from key and value. A file that was refused when read
 * blocks every later save.
 */
#include "platform/TIniFile.h"

#include "platform/FileHelpers.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value is one line of the file: a line break in it would start a new
// key or section there.
QString oneLine(const QString& text)
{
    QString line = text;
    // The pair goes first, so that a CR LF becomes one blank and not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

bool isQuotedWith(const QString& text, QChar quote)
{
    // A single quote character is both front and back of its text; the size test keeps it from
    // counting as a pair.
    return text.size() >= 2 && text.front() == quote && text.back() == quote;
}

bool isQuoted(const QString& text)
{
    return isQuotedWith(text, QLatin1Char('"')) || isQuotedWith(text, QLatin1Char('\''));
}

// Blanks around a value and one pair of enclosing quotes are not part of it
// when read, so a value that has them is written inside double quotes.
QString encodeValue(const QString& value)
{
    const QString line = oneLine(value);
    // An empty text has no front or back to look at, so it leaves before the next test.
    if (line.isEmpty())
        return line;
    // decodeValue takes off exactly one pair of quotes, so a value that has its own gets a second:
    // "a" in quotes is written as ""a"" and reads back with its quotes.
    if (line.front().isSpace() || line.back().isSpace() || isQuoted(line))
        return QLatin1Char('"') + line + QLatin1Char('"');
    return line;
}

QString decodeValue(const QString& stored)
{
    // Blanks are trimmed before the quotes come off, so those inside the quotes survive.
    const QString value = stored.trimmed();
    if (isQuoted(value))
        return value.mid(1, value.size() - 2);
    return value;
}

QString cleanKey(const QString& key)
{
    QString clean = oneLine(key).trimmed();
    // parse ends the key at the first "=", so one inside the key would move the rest of it into
    // the value: "a=b" is kept as "a_b".
    clean.replace(QLatin1Char('='), QLatin1Char('_'));
    return clean;
}

QString cleanSectionName(const QString& name)
{
    QString clean = oneLine(name).trimmed();
    // A "]" inside the name would keep isSectionHeader from knowing the line again, as it wants
    // the first "]" at the very end.
    clean.replace(QLatin1Char(']'), QLatin1Char('_'));
    return clean;
}

bool isSectionHeader(const QString& trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return false;
    // "[name]=value" is an entry whose key has brackets, not a section.
    return trimmed.indexOf(QLatin1Char(']')) == trimmed.size() - 1;
}

} // namespace

// parse runs even when nothing was read, because it makes the first section that the lists start
// with. A missing file leaves the refusal empty, so it can still be saved as a new one.
TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
    QString text;
    const QFileInfo info(m_fileName);
    if (info.exists() && !info.isFile()) {
        m_refusal = QStringLiteral("Settings file <") + m_fileName + QStringLiteral("> not read: not a regular file");
    } else if (info.exists()) {
        QFile file(m_fileName);
        // Read up to one byte past the bound: the file may grow meanwhile.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(kMaxBytes + 1) : QByteArray();
        // A file of exactly kMaxBytes (1048576) is accepted; the one extra byte asked for above is
        // what shows that there is more.
        if (bytes.size() > kMaxBytes)
            m_refusal = QStringLiteral("Settings file <") + m_fileName + QStringLiteral("> not read: larger than ")
                + QString::number(kMaxBytes) + QStringLiteral(" bytes");
        else
            text = DecodeText(bytes);
    }
    parse(text);
}

void TIniFile::parse(const QString& text)
{
    // Collects the lines before the first header. Having no header, it is passed over by
    // findSection and written by Text without brackets, so those lines are kept but cannot be read
    // as settings.
    Section head;
    head.hasHeader = false;
    m_sections.append(head);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines.at(i);
        // The CR of a CR LF file is dropped here, and Text ends lines in LF alone.
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // The final line break leaves an empty last item that is no line.
        if (i == lines.size() - 1 && raw.isEmpty())
            break;
        const QString trimmed = raw.trimmed();
        if (isSectionHeader(trimmed)) {
            Section section;
            // A second header with the same name makes a section of its own, so both are written
            // back in their places.
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            m_sections.append(section);
            continue;
        }
        Line line;
        line.raw = raw;
        const int eq = trimmed.indexOf(QLatin1Char('='));
        const bool comment = trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
        // A line that starts with "=" has no key and is kept as it is. The first "=" divides, so
        // "a=b=c" is the key "a" with the value "b=c".
        if (eq > 0 && !comment) {
            line.key = trimmed.left(eq).trimmed();
            line.value = decodeValue(trimmed.mid(eq + 1));
            line.isEntry = !line.key.isEmpty();
        }
        m_sections.last().lines.append(line);
    }
}

const TIniFile::Section* TIniFile::findSection(const QString& name) const
{
    for (const Section& section : m_sections) {
        // The first section of a name wins; entries in a later one of the same name are not found.
        if (section.hasHeader && sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

TIniFile::Section* TIniFile::findSection(const QString& name)
{
    // as_const picks the const overload, without which this would call itself. Casting the const
    // away is allowed, as the object is not const in this method.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const TIniFile::Line* TIniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    // Of keys that occur twice, the first counts.
    for (const Line& line : found->lines) {
        if (line.isEntry && sameName(line.key, key))
            return &line;
    }
    return nullptr;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* found = findSection(section)) {
        for (const Line& line : found->lines) {
            if (line.isEntry)
                keys.append(line.key);
        }
    }
    return keys;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* line = findEntry(section, key);
    return line ? line->value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // The whole value must be a decimal number in the range of int: "12px", "0x10" and 3000000000
    // all read as the default.
    const int value = line->value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    const qlonglong number = line->value.toLongLong(&ok, 10);
    // Every whole number but 0 is true, "2" and "-1" included. A word other than "true" and
    // "false", such as "yes", falls through to the default.
    if (ok)
        return number != 0;
    if (sameName(line->value, QStringLiteral("true")))
        return true;
    if (sameName(line->value, QStringLiteral("false")))
        return false;
    return defaultValue;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    double value = line->value.toDouble(&ok);
    if (!ok) {
        // Written where "," is the decimal separator.
        QString dotted = line->value;
        // "1,5" is read as 1.5. With both signs, "1,234.5" becomes "1.234.5", which is no number,
        // and the default is returned.
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        value = dotted.toDouble(&ok);
    }
    return ok && std::isfinite(value) ? value : defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // The names are cleaned before the search, since it is the cleaned form that is stored;
    // otherwise each write of such a name would add another section or key.
    const QString cleanName = cleanSectionName(section);
    const QString cleanedKey = cleanKey(key);
    Section* found = findSection(cleanName);
    if (!found) {
        Section added;
        added.name = cleanName;
        m_sections.append(added);
        // The pointer is taken from the list after the append, which copies the section and may
        // move the others.
        found = &m_sections.last();
    }
    const QString stored = oneLine(value);
    for (Line& line : found->lines) {
        if (line.isEntry && sameName(line.key, cleanedKey)) {
            line.value = stored;
            // An empty raw marks the entry as changed, and Text then builds its line anew. The key
            // keeps the spelling it had in the file.
            line.raw.clear();
            return;
        }
    }
    Line line;
    line.key = cleanedKey;
    line.value = stored;
    line.isEntry = true;
    // New keys go after the last entry, before trailing blank lines.
    int at = found->lines.size();
    // isEntry is tested first because a new or changed entry has an empty raw too and would pass
    // for a blank line. A comment at the end stops the walk, so the key goes below it.
    while (at > 0 && !found->lines.at(at - 1).isEntry && found->lines.at(at - 1).raw.trimmed().isEmpty())
        --at;
    found->lines.insert(at, line);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    // Written as digits, which ReadBool takes as numbers.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* found = findSection(section);
    if (!found)
        return;
    // Removes every entry with the key in that section; if only the first went, a repeated one
    // would take its place in later reads.
    found->lines.removeIf([&](const Line& line) { return line.isEntry && sameName(line.key, key); });
}

void TIniFile::EraseSection(const QString& section)
{
    // Unlike DeleteKey, this reaches all sections of the name, with their comments. The hasHeader
    // test spares the nameless first section when the name given is empty.
    m_sections.removeIf([&](const Section& s) { return s.hasHeader && sameName(s.name, section); });
}

QString TIniFile::Text() const
{
    QString text;
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            text += QLatin1Char('[') + section.name + QLatin1String("]\n");
        for (const Line& line : section.lines) {
            // An empty raw alone is not enough: a blank line has one too, and must stay blank.
            if (line.isEntry && line.raw.isEmpty())
                text += line.key + QLatin1Char('=') + encodeValue(line.value) + QLatin1Char('\n');
            else
                text += line.raw + QLatin1Char('\n');
        }
    }
    return text;
}

bool TIniFile::SaveTo(const QString& fileName, QString* error) const
{
    // What was not read would be lost by writing what is held.
    if (!m_refusal.isEmpty()) {
        if (error)
            *error = m_refusal;
        return false;
    }
    // Made absolute, so that a bare file name also yields a folder to create.
    const QString folder = QFileInfo(fileName).absolutePath();
    QStringList created;
    QString reason;
    if (!MakeFolderPath(folder, created, &reason)) {
        if (error)
            *error = UnableToCreate(fileName, reason);
        return false;
    }
    // Settings are written at the end of every run: waiting for the disk
    // there made a batch run wait for the journal of every card file it had
    // just written (a fifth of a short run). The rename still leaves the old
    // file or the new one whole.
    return WriteTextFile(fileName, Text(), error, TWriteSync::NoSync);
}
