/*
 * Turns file bytes into text by trying strict UTF-8 first, then Windows-1252, then Latin-1 where
 * Qt lacks that codec.
 */
#include "build/TextDecoding.h"

#include <QStringDecoder>

QString DecodeText(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi(body);
    return QString::fromLatin1(body);
}
