// The card store's table file: a header naming the format and its fields,
// then the records in card order, each its number and its picture bytes as
// the store keeps them.
#include "store/TDMData.h"

#include "store/CardCodec.h"
#include "store/TCardTable.h"
#include "toolkit/CardRange.h"
#include "toolkit/ReplacingFile.h"

#include <QDataStream>
#include <QFile>

#include <functional>
#include <limits>
#include <map>

namespace {

const QByteArray kTableMagic("QUILLOR-CARD-TABLE");
// Version 1 kept the pictures as PNG; they are still read.
constexpr qint32 kVersion = 2;
const QStringList kFields = {QStringLiteral("num:integer"), QStringLiteral("card:picture")};
// As many records as a deck may have cards: a damaged count stops the
// reading.
constexpr qint32 kMaxRecords = kMaxExpandedCards;

} // namespace

bool TDMData::WriteTable(QIODevice& device) const
{
    const TCardTable* table = Active();
    if (!table)
        return false;
    QDataStream out(&device);
    out.setVersion(QDataStream::Qt_6_0);
    const std::vector<int> numbers = table->Numbers();
    out << kTableMagic << kVersion << kFields << qint32(numbers.size());
    for (const int num : numbers)
        out << qint32(num) << table->Get(num);
    return out.status() == QDataStream::Ok;
}

bool TDMData::SaveTableToFile(const QString& fileName, QString* error, TWriteSync sync) const
{
    return WriteFileReplacing(
        fileName, [this](QIODevice& file, QString*) { return WriteTable(file); }, error, sync);
}

bool TDMData::LoadTableFromFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && LoadTableFromDevice(file);
}

namespace {

// The records of a table file, by number; false for a stream that is no
// table or a damaged one.
bool ReadTableRecords(QIODevice& device, std::map<int, QByteArray>& records)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_0);
    // The name of the format first, as a byte array of its length: any
    // other length is no table, whatever it claims to hold.
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length != quint32(kTableMagic.size()))
        return false;
    QByteArray magic(kTableMagic.size(), Qt::Uninitialized);
    if (in.readRawData(magic.data(), int(magic.size())) != magic.size() || magic != kTableMagic)
        return false;
    qint32 version = 0;
    QStringList fields;
    qint32 count = 0;
    in >> version >> fields >> count;
    if (in.status() != QDataStream::Ok || version < 1 || version > kVersion || fields != kFields || count < 0
        || count > kMaxRecords)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 num = 0;
        QByteArray card;
        in >> num >> card;
        if (in.status() != QDataStream::Ok)
            return false;
        // Pictures in another form (the PNG of older files) are checked
        // and taken into the store's own.
        if (!card.isEmpty() && !CardCodec::IsEncoded(card)) {
            const QImage picture = CardCodec::Decode(card);
            if (picture.isNull())
                return false;
            card = CardCodec::Encode(picture);
        }
        records[num] = card;
    }
    return true;
}

} // namespace

bool TDMData::LoadTableFromDevice(QIODevice& device)
{
    std::map<int, QByteArray> records;
    if (!ReadTableRecords(device, records))
        return false;

    Clear();
    TCardTable* table = Active();
    if (!table)
        return false;
    for (const auto& [num, card] : records) {
        if (!table->Put(num, card))
            return false;
    }
    SetFiltered(false);
    Changed();
    return true;
}

bool TDMData::ReadHandOver(const QString& cardsFile, THandOver& handOver)
{
    handOver = THandOver();
    QFile file(cardsFile);
    return file.open(QIODevice::ReadOnly) && ReadTableRecords(file, handOver.Cards);
}

int TDMData::MergeTable(const THandOver& handOver, int first, int last)
{
    return MergeWhere(handOver, [first, last](int num) { return num >= first && num <= last; });
}

int TDMData::MergeTable(const THandOver& handOver, const QString& range)
{
    return MergeWhere(handOver,
                      [&range](int num) { return CardInRange(range, num, std::numeric_limits<int>::max()); });
}

int TDMData::MergeWhere(const THandOver& handOver, const std::function<bool(int num)>& taken)
{
    TCardTable* table = Active();
    if (!table)
        return -1;
    int count = 0;
    // The cards are taken as they are packed: none is decoded.
    for (const auto& [num, card] : handOver.Cards) {
        if (!taken(num))
            continue;
        if (!table->Put(num, card))
            return -1;
        ++count;
    }
    Changed();
    return count;
}
