/*
 * Finds the font files in the program's folders, registers them with Qt's application font
 * database and later takes them out again. Loading first gathers one list of paths and then
 * registers them one by one, remembering the id Qt gives for each, because removal works by id and
 * not by path. A font file with the game-icons prefix also sets the family in which icons are
 * drawn. Loading and unloading both end by clearing the font resolver's cache, since its answers
 * may depend on the fonts then registered.
 */
#include "run/ProgramFonts.h"

#include "platform/FontResolver.h"
#include "shell/TLog.h"
#include "platform/GameIconsFamily.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

void LoadFolderFonts(const QString& folder, QStringList& list, bool recursive)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir()) {
            if (recursive)
                LoadFolderFonts(entry.absoluteFilePath(), list, true);
            continue;
        }
        const QString suffix = entry.suffix().toLower();
        if (suffix != QLatin1String("ttf") && suffix != QLatin1String("otf"))
            continue;
        // Names are compared without their folder, so the first folder scanned wins: with
        // "fonts/Deck.TTF" already listed, a "deck.ttf" beside the program is passed over.
        const QString name = entry.fileName().toLower();
        bool known = false;
        for (const QString& path : list)
            known = known || QFileInfo(path).fileName().toLower() == name;
        if (!known)
            list << entry.absoluteFilePath();
    }
}

void TProgramFonts::LoadAll(const QString& programFolder, TLog& log,
                            const std::function<void(int file, int files, const QString& name)>& loading)
{
    QStringList files;
    LoadFolderFonts(QDir(programFolder).filePath(QStringLiteral("fonts")), files, false);
    LoadFolderFonts(programFolder, files, false);
    if (files.isEmpty())
        return;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        const QString name = QFileInfo(file).fileName();
        if (loading)
            loading(int(i + 1), int(files.size()), name);
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            log.Add(QStringLiteral("ERROR: font not loaded <") + name + QLatin1Char('>'));
            continue;
        }
        m_files << file;
        m_ids.insert(file, id);
        log.Add(QStringLiteral("Font loaded <") + name + QLatin1Char('>'));
        // The prefix has 14 characters, hence left(14). Only the last extension is cut off:
        // "Game-Icons-Net.v2.ttf" gives the alias "Game-Icons-Net.v2", its case kept.
        const QString stem = QFileInfo(file).completeBaseName();
        if (stem.left(14).toLower() == QLatin1String("game-icons-net")) {
            m_gameIconsAlias = stem;
            m_gameIconsFile = file;
            // The icons are drawn in the family the font loaded as.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                SetGameIconsFamily(families.first());
            log.Add(QStringLiteral("Font alias added <game-icons-net>"));
        }
    }
    FontResolver::Instance().ClearCache();
}

void TProgramFonts::UnloadAll()
{
    // A second call, such as the destructor's after an explicit unload, ends here and leaves the
    // icon family and the cache alone.
    if (m_files.isEmpty())
        return;
    for (qsizetype i = m_files.size() - 1; i >= 0; --i)
        QFontDatabase::removeApplicationFont(m_ids.value(m_files[i], -1));
    m_files.clear();
    m_ids.clear();
    m_gameIconsAlias.clear();
    m_gameIconsFile.clear();
    SetGameIconsFamily(QString());
    FontResolver::Instance().ClearCache();
}
