/*
 * Checks file names for control characters and for leaving the folder they belong in, and
 * remembers which names on a script line hold linked data. Lines must be added before names are
 * recorded, because Record looks its line up at once and keeps the result. ResolveOutputPath joins
 * both halves: the remembered part names the folder, and InsideFolder compares the two paths after
 * resolving them through links.
 */
#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

QString VisibleControlCharacters(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // The code is written in decimal: a tab becomes \9\, DEL becomes \127\.
        if (IsControl(c))
            shown += QLatin1Char('\\') + QString::number(c.unicode()) + QLatin1Char('\\');
        else
            shown += c;
    }
    return shown;
}

QString RefusedFileNameMessage(const QString& name)
{
    if (!HasControlCharacter(name))
        return QString();
    return QStringLiteral("Control character in file name <") + VisibleControlCharacters(name) + QLatin1Char('>');
}

QString RealPath(const QString& path)
{
    if (path.isEmpty() || HasControlCharacter(path))
        return QString();
    // Made absolute without cleaning: "link/.." leads where the system takes
    // it, not where the text suggests.
    QString existing = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    // A trailing slash would give an empty last part in the walk below; the size test leaves the
    // root "/" alone.
    while (existing.size() > 1 && existing.endsWith(QLatin1Char('/')))
        existing.chop(1);
    // Walk up to the longest part that exists; what lies below it does not
    // exist, so it holds no link and is cleaned as text.
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || existing == QLatin1String("/"))
            return QString();
        // Parts are met from last to first, so each goes in front: for "/out/new/a.png" with only
        // "/out" there, rest ends as "new", "a.png".
        rest.prepend(existing.mid(slash + 1));
        // For "/a" the slash is at 0 and left(0) would be empty, so the root is named outright.
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

bool InsideFolder(const QString& path, const QString& folder, bool folderItself)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString realFolder = RealPath(folder.trimmed());
    const QString realPath = RealPath(path);
    if (realFolder.isEmpty() || realPath.isEmpty())
        return false;
    if (folderItself && realPath == realFolder)
        return true;
    const QString prefix = realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/');
    // Only for the root are folder and prefix the same text "/"; the length test keeps it from
    // counting as inside itself.
    return realPath.startsWith(prefix) && realPath.size() > prefix.size();
}

bool InsideAnyFolder(const QString& path, const QStringList& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString& folder) { return InsideFolder(path, folder); });
}

bool NameStaysInside(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.isEmpty() || QDir::isAbsolutePath(text) || text.startsWith(QLatin1Char('~')))
        return false;
    // A drive letter of another system is absolute too.
    if (text.size() >= 2 && text[1] == QLatin1Char(':'))
        return false;
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would land
    // inside.
    const QStringList parts = text.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part == QLatin1String(".."); });
}

namespace {

// The folders both texts lead to: their common leading parts.
QString CommonFolder(const QString& a, const QString& b)
{
    // Equal texts return early, since the loop below drops whatever follows the last "/".
    // Otherwise "pics/a/" and "pics/b/" give "pics/", and texts with no common start give an empty
    // text, the output folder itself.
    if (a == b)
        return a;
    const QStringList left = a.split(QLatin1Char('/'));
    const QStringList right = b.split(QLatin1Char('/'));
    QString common;
    // The last part of each is what follows the last "/": no folder.
    for (qsizetype i = 0; i + 1 < left.size() && i + 1 < right.size() && left[i] == right[i]; ++i)
        common += left[i] + QLatin1Char('/');
    return common;
}

} // namespace

// Forgets the literal labels too: until SetLiteralLabels is called again, each label counts as one
// that may hold linked data.
void TLinkedNames::Clear()
{
    m_lines.clear();
    m_recorded.clear();
    m_literalLabels.clear();
}

void TLinkedNames::AddLine(const QString& line, int firstParam, const QString& folder)
{
    // The lowest parameter wins and brings its own folder; a later, higher one changes nothing.
    // With 3 and then 2 the entry becomes 2, and another 3 is ignored. Equal parameters keep the
    // folder common to both.
    const auto found = m_lines.find(line);
    if (found == m_lines.end()) {
        m_lines.insert(line, {firstParam, folder});
    } else if (firstParam < found->FirstParam) {
        *found = {firstParam, folder};
    } else if (firstParam == found->FirstParam) {
        found->Folder = CommonFolder(found->Folder, folder);
    }
}

std::optional<TDataPart> TLinkedNames::Part(const QString& line, int param) const
{
    const auto found = m_lines.constFind(line);
    if (found == m_lines.constEnd() || param < found->FirstParam)
        return std::nullopt;
    // Only the first linked parameter has a literal start; those after it get an empty folder,
    // which stands for the output folder.
    return TDataPart{param == found->FirstParam ? found->Folder : QString(), line};
}

void TLinkedNames::Record(const QString& name, const QString& line, int param)
{
    const std::optional<TDataPart> part = Part(line, param);
    const auto found = m_recorded.find(name);
    if (found == m_recorded.end()) {
        // A name written literally is stored as well, with no folder value, so that LineOf can
        // still find its line.
        m_recorded.insert(name, {line, part ? std::optional<QString>(part->Folder) : std::nullopt});
        return;
    }
    // The same name from two lines: the stricter of both.
    if (!part)
        return;
    found->Line = line;
    // No folder value means the name was literal so far, so the linked part's folder is taken as
    // it is. An empty folder is a value and takes part in the comparison.
    found->Folder = found->Folder ? CommonFolder(*found->Folder, part->Folder) : part->Folder;
}

std::optional<TDataPart> TLinkedNames::PartOf(const QString& recordedName) const
{
    const auto found = m_recorded.constFind(recordedName);
    if (found == m_recorded.constEnd() || !found->Folder)
        return std::nullopt;
    return TDataPart{*found->Folder, found->Line};
}

QString TLinkedNames::LineOf(const QString& recordedName) const
{
    return m_recorded.value(recordedName).Line;
}

std::optional<TDataPart> TLinkedNames::LineDataPart(const QString& line) const
{
    if (m_lines.isEmpty())
        return std::nullopt;
    const bool number = IsLineNumber(line);
    if (number && !m_lines.contains(line))
        return std::nullopt;
    // A text that is no number is left out of the part, so Line stays empty.
    return TDataPart{QString(), number ? line : QString()};
}

bool TLinkedNames::IsLiteralLabel(const QString& label) const
{
    // The stored labels are upper case in brackets, so " name " is looked up as "[NAME]".
    QString key = label.trimmed().toUpper();
    if (!key.startsWith(QLatin1Char('[')))
        key = QLatin1Char('[') + key + QLatin1Char(']');
    return m_literalLabels.contains(key);
}

bool IsLineNumber(const QString& text)
{
    // all_of is true for an empty text, hence the separate test.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QString LiteralFolderOf(const QString& literalStart)
{
    QString text = literalStart;
    // Quotes go first, so that blanks behind an opening quote become leading ones.
    text.remove(QLatin1Char('"'));
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (!text.isEmpty() && (text[0].isSpace() || text[0] == QLatin1Char('?')))
        text.remove(0, 1);
    // Without a "/" lastIndexOf gives -1 and the result is empty: "pics\card" gives "pics/",
    // "card" gives nothing.
    return text.left(text.lastIndexOf(QLatin1Char('/')) + 1);
}

TOutputPath ResolveOutputPath(const QString& name, const QString& outputFolder, const std::optional<TDataPart>& part)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = outputFolder.isEmpty() ? QDir::currentPath() : outputFolder;
    const QString path = QDir::isAbsolutePath(text) ? QDir::cleanPath(text)
                                                    : QDir::cleanPath(QDir(base).absoluteFilePath(text));
    // A name without linked data may lead anywhere the script says.
    if (!part)
        return {path, QString()};
    const QString folder = part->Folder.isEmpty() ? base
        : QDir::isAbsolutePath(part->Folder)      ? QDir::cleanPath(part->Folder)
                                                  : QDir::cleanPath(QDir(base).absoluteFilePath(part->Folder));
    // With output folder "/out" and part folder "pics/", the name "pics/../a.png" becomes
    // "/out/a.png", which is not under "/out/pics", and is refused. A path equal to the folder is
    // refused too.
    if (InsideFolder(path, folder))
        return {path, QString()};
    return {QString(), QStringLiteral("File name outside the output folder <") + name + QLatin1Char('>')};
}
