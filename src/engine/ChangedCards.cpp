/*
 * Finds out which cards an edit changes by rendering the deck twice and comparing the images.
 * Child processes write the saved script and the edited text as PNG files into two temporary
 * folders, one after the other, while the caller waits. The CRC-32 of each image is then compared
 * by the card number in its file name, and the differing numbers are returned as a range.
 */
#include "engine/ChangedCards.h"

#include "engine/ChildRuns.h"
#include "platform/FileHelpers.h"
#include "platform/OutsideProgram.h"
#include "platform/TempFiles.h"
#include "toolkit/CardRange.h"
#include "toolkit/Crc32.h"
#include "toolkit/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <map>

namespace {

// Year to milliseconds, digits only; a stamp already used is never given
// again, so two folders made in the same millisecond differ.
QString FileStamp()
{
    // Kept per thread, so no lock is needed.
    thread_local QString last;
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    while (stamp == last) {
        QThread::msleep(1);
        stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    }
    last = stamp;
    return stamp;
}

// Renders the script to PNG files in the folder, in a hidden child.
void RenderToFolder(const QString& script, const QString& folder, const QString& id)
{
    const QString program = ProgramExecutable();
    if (program.isEmpty() || !QDir().mkpath(folder))
        return;
    StartAndWait(program, {script, QStringLiteral("/CREATEPNG"), QStringLiteral("/OUTPUT=") + folder,
                           QStringLiteral("/ID=") + id, QStringLiteral("/HIDE")});
}

QStringList PngFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// Not recursive: rmdir removes only an empty folder, so one with subfolders stays.
void RemoveFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(file);
    QDir().rmdir(folder);
}

} // namespace

int CardNumberOfPng(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return 0;
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return 0;
    bool ok = false;
    // The 5 stands for the underscore and ".png". In "deck_012.png" the underscore is at 4 and the
    // length is 12, so 12 - 4 - 5 = 3 characters, "012", give card 12.
    const int number = name.mid(underscore + 1, name.size() - underscore - 5).toInt(&ok);
    return ok ? number : 0;
}

QString ChangedCards(const QString& savedScript, const QString& editedText, const QString& deckFolder,
                     const QString& deckFileName)
{
    const QString temp = TempFolder();
    const QString folder1 = temp + QLatin1Char('1') + FileStamp() + QLatin1Char('/');
    RenderToFolder(QFileInfo(savedScript).absoluteFilePath(), folder1, QStringLiteral("1"));

    const QString stamp2 = FileStamp();
    // The stamp before the name keeps the copy apart from the deck's own file in the same folder.
    const QString copy = deckFileName.isEmpty()
        ? temp + stamp2 + QStringLiteral("temp.txt")
        : WithTrailingSlash(deckFolder) + stamp2 + QFileInfo(deckFileName).fileName();
    const QString folder2 = temp + QLatin1Char('2') + stamp2 + QLatin1Char('/');
    if (WriteTextFile(copy, editedText))
        RenderToFolder(copy, folder2, QStringLiteral("2"));

    // The checksums of the first render by card number.
    std::map<int, quint32> before;
    for (const QString& file : PngFiles(folder1))
        before[CardNumberOfPng(file)] = FileCrc32(folder1 + file);
    QStringList changed;
    for (const QString& file : PngFiles(folder2)) {
        const int card = CardNumberOfPng(file);
        const auto found = before.find(card);
        // A card without a counterpart in the first render counts as changed; one found only in
        // the first is not reported. If the first render gave nothing, all cards of the second are
        // listed.
        if (found == before.end() || found->second != FileCrc32(folder2 + file))
            changed << QString::number(card);
    }
    RemoveFolder(folder1);
    RemoveFolder(folder2);
    QFile::remove(copy);
    // Empty when no image differs, and also when the second render gave none.
    return changed.isEmpty() ? QString() : CompactRange(changed.join(QLatin1Char(',')));
}
