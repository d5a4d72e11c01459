#include "images/EncodedImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qsizetype kLineLength = 100;

// The file inside the folder that a script's name stands for; empty when
// the name is empty, holds a control character or would leave the folder.
QString FileInside(const QString& folder, const QString& name)
{
    QString relative = name.trimmed();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/')))
        return {};
    for (const QChar c : relative) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return {};
    }
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean == QLatin1String("."))
        return {};
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(clean);
}

} // namespace

QStringList EncodeFileBase64Lines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll().toBase64();
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += kLineLength)
        lines.append(QString::fromLatin1(text.mid(at, kLineLength)));
    return lines;
}

bool DecodeBase64LinesToFile(const QString& fileName, const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1();
    const QByteArray bytes = QByteArray::fromBase64(text);
    // Written aside and then put in place of an older file, which stays
    // when the new one cannot be written.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QStringList ImageEncBlockLines(const QString& fileName)
{
    QStringList lines{QStringLiteral("IMAGEENC=") + QFileInfo(fileName).fileName()};
    lines += EncodeFileBase64Lines(fileName);
    lines.append(QStringLiteral("ENDIMAGEENC"));
    return lines;
}

TImageEncBlock DecodeImageEncBlock(const QStringList& lines, int start, const QString& fileName,
                                   const QString& folder)
{
    TImageEncBlock block;
    for (int i = start + 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(QLatin1String("ENDIMAGEENC"), Qt::CaseInsensitive) == 0) {
            block.EndLine = i;
            break;
        }
    }
    if (block.EndLine < 0) {
        block.Error = QStringLiteral("IMAGEENC closing keyword <ENDIMAGEENC> not found");
        return block;
    }
    block.File = FileInside(folder, fileName);
    if (block.File.isEmpty()) {
        block.Error = QStringLiteral("Invalid IMAGEENC file name <%1>").arg(fileName);
        return block;
    }
    if (!DecodeBase64LinesToFile(block.File, lines.mid(start + 1, block.EndLine - start - 1)))
        block.Error = QStringLiteral("Unable to create <%1>").arg(block.File);
    return block;
}
