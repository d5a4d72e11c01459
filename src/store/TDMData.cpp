#include "store/TDMData.h"

#include "platform/TempFiles.h"

#include <QDir>
#include <QStorageInfo>

void TDMData::StoreCard(int num, const QImage& card)
{
    m_cards[num] = card;
}

QImage TDMData::Card(int num) const
{
    const auto found = m_cards.find(num);
    return found == m_cards.end() ? QImage() : found->second;
}

qint64 TDMData::FreeDiskSpace() const
{
    const QString folder = TempFolder().isEmpty() ? QDir::currentPath() : TempFolder();
    const QStorageInfo storage(folder);
    return storage.isValid() ? qMax<qint64>(0, storage.bytesAvailable()) : 0;
}
