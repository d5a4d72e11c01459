// The card store of a deck: the built cards as records (num, card picture),
// kept in memory, with the card-range filter the preview and the report
// apply. Each deck owns one; build threads fill their own deck's store.
#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <map>

class TDMData {
public:
    // Stores the picture as record num, replacing a record of that number.
    void StoreCard(int num, const QImage& card);
    // The picture of record num; a null image when there is none.
    QImage Card(int num) const;
    bool HasCard(int num) const { return m_cards.count(num) != 0; }
    // Empties the store.
    void Clear() { m_cards.clear(); }
    // The number of records of the active card table.
    qint64 CardCount() const { return qint64(m_cards.size()); }

    // The card range that filters the records shown and output; empty: none.
    void SetFilterRange(const QString& range) { m_filterRange = range; }
    const QString& FilterRange() const { return m_filterRange; }

    // The table file: every record with its number and picture. Written
    // through a temporary file, so a failed save leaves an existing file
    // as it was. True on success.
    bool SaveTableToFile(const QString& fileName) const;
    // Replaces the records by those of a table file; on failure (no such
    // file, not a table file, a damaged one) the store stays as it was.
    bool LoadTableFromFile(const QString& fileName);

    // Free bytes on the disk that holds the store's folder (the temporary
    // folder for the in-memory store); 0 when unknown.
    qint64 FreeDiskSpace() const;

private:
    std::map<int, QImage> m_cards;
    QString m_filterRange;
};
