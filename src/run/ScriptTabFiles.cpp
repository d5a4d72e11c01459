/*
 * Turns script and dropped file names into new names, kinds and script lines, and keeps two lists
 * of files in the settings. DropKindOf sorts a dropped name, and the functions after it give the
 * script text for the data, picture and folder kinds. TRecentFiles holds its list in memory
 * between Load and Save, while ReadLastWork and WriteLastWork pass theirs straight through. Both
 * lists live under numbered keys, and a save erases its section first so that a shorter list
 * leaves no old keys behind.
 */
#include "run/ScriptTabFiles.h"

#include "platform/FileHelpers.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "toolkit/Quoting.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kRecentSection = QStringLiteral("MRU");
const QString kLastWorkSection = QStringLiteral("LW");
// The value a missing key reads as: no script is named like this.
const QString kNoLastWork = QStringLiteral("S_C_R_I_P_T_N_U_L_L");

} // namespace

QString NextVersionName(const QString& file)
{
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString base = info.filePath().left(info.filePath().size() - suffix.size());
    // At most nine digits are taken from the end, so the number fits however long the run is:
    // deck123456789012 keeps deck123 and counts from 456789012.
    qsizetype digits = base.size();
    while (digits > 0 && base.at(digits - 1).isDigit() && base.size() - digits < 9)
        --digits;
    // A name that is all digits after its folder keeps them as its name.
    bool ok = false;
    qint64 number = base.mid(digits).toLongLong(&ok);
    if (!ok)
        number = 1;
    // The first candidate carries the number already in the name, so deck9.qlr comes back as it is
    // while no such file exists. Leading zeros go: deck007.qlr is tried as deck7.qlr, then
    // deck8.qlr.
    base.truncate(digits);
    QString candidate;
    do {
        candidate = base + QString::number(number) + suffix;
        ++number;
    } while (QFileInfo::exists(candidate));
    return candidate;
}

bool RenameDropsOldFile(const QString& oldFile, const QString& newFile)
{
    const QFileInfo old(oldFile);
    if (oldFile.isEmpty() || !old.exists())
        return false;
    // canonicalFilePath resolves links but gives an empty string for a file that does not exist,
    // and empty counts as different here. The question therefore belongs after the new file has
    // been written.
    const QString newCanonical = QFileInfo(newFile).canonicalFilePath();
    return newCanonical.isEmpty() || old.canonicalFilePath() != newCanonical;
}

QStringList FolderScripts(const QString& folder)
{
    QStringList scripts;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString suffix = entry.suffix().toLower();
        if (suffix == QLatin1String("txt") || suffix == QLatin1String("qlr"))
            scripts.append(entry.absoluteFilePath());
    }
    // QString order goes by character code, so Beta.txt comes before alpha.txt.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

TDropKind DropKindOf(const QString& name)
{
    if (name.isEmpty() || name.size() > MaxDroppedNameLength)
        return TDropKind::None;
    // Asked before the extension, so that a folder named cards.png is taken as a folder and not as
    // a picture.
    if (QFileInfo(name).isDir())
        return TDropKind::Folder;
    static const QStringList data = {QStringLiteral(".txt"), QStringLiteral(".csv"), QStringLiteral(".xls"),
                                     QStringLiteral(".xlsx"), QStringLiteral(".xlsm"), QStringLiteral(".ods")};
    static const QStringList pictures = {QStringLiteral(".bmp"), QStringLiteral(".png"), QStringLiteral(".gif"),
                                         QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".tif"),
                                         QStringLiteral(".tiff")};
    const QString extension = LowerFileExt(name);
    if (data.contains(extension))
        return TDropKind::Data;
    if (pictures.contains(extension))
        return TDropKind::Picture;
    return TDropKind::Script;
}

QString DroppedLinkLine(const QString& name)
{
    return QStringLiteral("LINK=") + QuoteIfNeeded(name);
}

QString DroppedPictureLine(const QString& name)
{
    return QStringLiteral("IMAGE=,") + QuoteIfNeeded(name) + QStringLiteral(",0,0,100%,100%,0,P");
}

QStringList DroppedFolderLines(const QString& folder)
{
    return {QStringLiteral("[img]=DIRFILES(\"") + WithTrailingSlash(folder) + QStringLiteral("*.*\")"),
            QStringLiteral("IMAGE=1-{(img)},[img],0,0,100%,100%")};
}

QString TRecentFiles::CaptionOf(const QString& name)
{
    // replace works in place, hence the copy. Qt menus read a single & as the mark of a shortcut
    // key and show && as one &, so R&D.qlr is kept as R&&D.qlr.
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString TRecentFiles::NameOf(const QString& caption)
{
    QString name = caption;
    return name.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TRecentFiles::Add(const QString& name)
{
    const QString caption = CaptionOf(name);
    // The comparison is exact, case included. Removing before prepending keeps a reopened file
    // from being listed twice.
    m_captions.removeAll(caption);
    m_captions.prepend(caption);
    while (m_captions.size() > MaxCount)
        m_captions.removeLast();
}

void TRecentFiles::Remove(const QString& name)
{
    m_captions.removeAll(CaptionOf(name));
}

void TRecentFiles::Load()
{
    m_captions.clear();
    const TIniFile ini = OpenSettings();
    for (int key = 1; key <= MaxCount; ++key) {
        // Saved values are captions already, so they are not doubled again. An empty or missing
        // key is passed over and later ones move up, unlike ReadLastWork, which stops at a missing
        // key.
        const QString value = ini.ReadString(kRecentSection, QString::number(key), QString());
        if (!value.isEmpty())
            m_captions.append(value);
    }
}

bool TRecentFiles::Save(QString* error) const
{
    TIniFile ini = OpenSettings();
    ini.EraseSection(kRecentSection);
    for (int k = 0; k < m_captions.size() && k < MaxCount; ++k)
        ini.WriteString(kRecentSection, QString::number(k + 1), m_captions.at(k));
    return SaveSettings(ini, error);
}

QStringList ReadLastWork()
{
    QStringList files;
    const TIniFile ini = OpenSettings();
    for (int key = 1; key <= MaxLastWork; ++key) {
        // The default has to differ from an empty string, since an empty value stands for a tab
        // and only a missing key ends the list.
        const QString value = ini.ReadString(kLastWorkSection, QString::number(key), kNoLastWork);
        if (value == kNoLastWork)
            break;
        files.append(value);
    }
    return files;
}

bool WriteLastWork(const QStringList& files, QString* error)
{
    TIniFile ini = OpenSettings();
    ini.EraseSection(kLastWorkSection);
    int key = 0;
    // The key goes up for tabs without a file too: a.qlr, an unnamed tab and b.qlr give 1=a.qlr,
    // an empty 2 and 3=b.qlr. A skipped number would end the reading there and lose b.qlr.
    for (const QString& file : files)
        ini.WriteString(kLastWorkSection, QString::number(++key),
                        !file.isEmpty() && QFileInfo::exists(file) ? file : QString());
    return SaveSettings(ini, error);
}
