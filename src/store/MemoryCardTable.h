// The card table kept in memory: the default and fastest back end, and the
// one a deck falls back to when its database cannot serve it.
#pragma once

#include "store/TCardTable.h"

#include <map>

class TMemoryCardTable final : public TCardTable {
public:
    bool Open(QString& error) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool Clear() override;
    bool Put(int num, const QByteArray& card) override;
    QByteArray Get(int num) const override;
    bool Contains(int num) const override { return m_records.count(num) != 0; }
    std::vector<int> Numbers() const override;
    qint64 Count() const override { return qint64(m_records.size()); }

private:
    std::map<int, QByteArray> m_records;
    bool m_open = false;
};
