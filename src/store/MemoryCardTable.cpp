/*
 * Keeps the records in a map ordered by number, so Numbers comes out ascending without a sort. Put
 * and Get work whether or not the table is open.
 */
#include "store/MemoryCardTable.h"

bool TMemoryCardTable::Open(QString& error)
{
    error.clear();
    m_open = true;
    return true;
}

void TMemoryCardTable::Close()
{
    // A closed in-memory table keeps nothing.
    m_records.clear();
    m_open = false;
}

bool TMemoryCardTable::Clear()
{
    m_records.clear();
    return true;
}

bool TMemoryCardTable::Put(int num, const QByteArray& card)
{
    m_records[num] = card;
    return true;
}

QByteArray TMemoryCardTable::Get(int num) const
{
    const auto found = m_records.find(num);
    // A record without picture also gives an empty array; Contains tells the two apart.
    return found == m_records.end() ? QByteArray() : found->second;
}

std::vector<int> TMemoryCardTable::Numbers() const
{
    std::vector<int> numbers;
    numbers.reserve(m_records.size());
    for (const auto& record : m_records)
        numbers.push_back(record.first);
    return numbers;
}
