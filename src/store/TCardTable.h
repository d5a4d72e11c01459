// One table of card records (num, card) behind the card store: in memory,
// in an SQLite file, or in the table "cards" of a database. Pictures are
// handed over already packed (CardCodec), so every back end keeps the same
// bytes. A table serves one store and one thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class TCardTable {
public:
    virtual ~TCardTable() = default;

    // Makes the table ready; on failure error tells why and the table stays
    // closed.
    virtual bool Open(QString& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Deletes every record.
    virtual bool Clear() = 0;
    // Writes the record, replacing one of that number.
    virtual bool Put(int num, const QByteArray& card) = 0;
    // The picture bytes of the record; empty when there is none or it holds
    // no picture.
    virtual QByteArray Get(int num) const = 0;
    virtual bool Contains(int num) const = 0;
    // The card numbers of the records, ascending.
    virtual std::vector<int> Numbers() const = 0;
    virtual qint64 Count() const = 0;

    // Removes the file behind the table, when it has one of its own.
    virtual void DeleteFile() {}
};
