/*
 * Turns a file into Base64 text lines and such lines back into a file, and frames the lines as an
 * IMAGEENC block.
 */
#include "images/EncodedImages.h"

#include "toolkit/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype kLineLength = 100;

} // namespace

QStringList EncodeFileBase64Lines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll().toBase64();
    QStringList lines;
    // The last line may be shorter; an empty file gives no lines.
    for (qsizetype at = 0; at < text.size(); at += kLineLength)
        lines.append(QString::fromLatin1(text.mid(at, kLineLength)));
    return lines;
}

bool DecodeBase64LinesToFile(const QString& fileName, const QStringList& lines, QString* error)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1();
    // Lines are joined before decoding, so their lengths do not matter. By default Qt skips
    // characters outside the alphabet, so damaged text does not fail here.
    const QByteArray bytes = QByteArray::fromBase64(text);
    // Written aside and then put in place of an older file, which stays
    // when the new one cannot be written.
    return WriteBytesReplacing(fileName, bytes, error);
}

QStringList ImageEncBlockLines(const QString& fileName)
{
    QStringList lines{QStringLiteral("IMAGEENC=") + QFileInfo(fileName).fileName()};
    // An unreadable file adds nothing, leaving just the opening and closing lines.
    lines += EncodeFileBase64Lines(fileName);
    lines.append(QStringLiteral("ENDIMAGEENC"));
    return lines;
}
