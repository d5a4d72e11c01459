// The card store's table file: a header naming the format and its fields,
// then the records, each its number and its picture as PNG.
#include "store/TDMData.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kMagic("QUILLOR-CARD-TABLE");
constexpr qint32 kVersion = 1;
const QStringList kFields = {QStringLiteral("num:integer"), QStringLiteral("card:picture")};
// Far more records than any deck has: a damaged count stops the reading.
constexpr qint32 kMaxRecords = 10000000;

} // namespace

bool TDMData::SaveTableToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << kFields << qint32(m_cards.size());
    for (const auto& [num, card] : m_cards) {
        QByteArray picture;
        if (!card.isNull()) {
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            if (!card.save(&buffer, "PNG")) {
                file.cancelWriting();
                return false;
            }
        }
        out << qint32(num) << picture;
    }
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TDMData::LoadTableFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray magic;
    qint32 version = 0;
    QStringList fields;
    qint32 count = 0;
    in >> magic;
    if (magic != kMagic)
        return false;
    in >> version >> fields >> count;
    if (in.status() != QDataStream::Ok || version != kVersion || fields != kFields || count < 0
        || count > kMaxRecords)
        return false;
    std::map<int, QImage> cards;
    for (qint32 i = 0; i < count; ++i) {
        qint32 num = 0;
        QByteArray picture;
        in >> num >> picture;
        if (in.status() != QDataStream::Ok)
            return false;
        QImage card;
        if (!picture.isEmpty() && !card.loadFromData(picture, "PNG"))
            return false;
        cards[num] = card;
    }
    m_cards = std::move(cards);
    return true;
}
