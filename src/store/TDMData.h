// The card store of a deck: the built cards as records (num, card picture)
// in ascending card order, behind the card preview, the navigation and the
// report. Each deck owns one; all calls come from the deck's thread.
//
// The back end follows the setting dbtype the store is made with (the
// deck's owner reads it, with dbrebuild, dbpath and the /ID= of a child
// process, when it makes the deck):
//   0  an SQLite file of the store's own in the folder of the setting
//      dbpath (default: the folder the program writes its files to),
//   1  memory (the default), in two storage slots,
//   2  the table "cards" of the database named by "dbconnection.txt"
//      (see DbConnection.h), which serves one deck at a time.
// The table is opened on first use. A database that cannot be reached,
// or whose table another deck of the program uses, is reported once, through
// the deck's host, and the store keeps its cards in memory instead, so no
// card is lost and no deck empties another's table.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class TCardTable;
class THost;
struct TCardStoreSettings;

class TDMData {
public:
    enum TBackend { BackendEmbedded = 0, BackendMemory = 1, BackendDatabase = 2 };

    // A store kept as settings say; what it has to report goes to host,
    // nowhere without one.
    explicit TDMData(const TCardStoreSettings& settings, THost* host = nullptr);
    // A store in memory that reports nowhere.
    TDMData();
    // Empties the store and closes it, or, with Rebuild, closes it and
    // deletes its file.
    ~TDMData();
    TDMData(const TDMData&) = delete;
    TDMData& operator=(const TDMData&) = delete;

    // The host the store reports through: the deck's, which each run
    // attaches anew.
    void SetHost(THost* host) { m_host = host; }

    // ---- Back end ----

    int Backend() const { return m_backend; }
    // The store is made anew (not just emptied) by each full build.
    bool Rebuild() const { return m_rebuild; }
    // Folder of the SQLite file, with a trailing "/".
    const QString& StorePath() const { return m_storePath; }
    // Stores made since the program started, this one included.
    int Instance() const { return m_instance; }
    // The /ID= value of a child process, upper case; empty otherwise.
    const QString& IdSuffix() const { return m_idSuffix; }
    // "ffDeck" + Instance, with "_" + IdSuffix when there is one: keeps the
    // files of several decks and processes apart in one folder.
    QString TableName() const;
    // The SQLite file of back end 0.
    QString StoreFileName() const;

    // Opens the table of the back end; true when it is open afterwards.
    bool OpenStore();
    void CloseStore();
    // Back end 0: deletes the SQLite file.
    void DeleteStoreFile();
    bool StoreActive() const;
    // A deck copy working beside its source (Build max) keeps its cards in
    // memory rather than share its source's database table. Call before the
    // store is used.
    void KeepInMemory();

    // The store at the start of a build: kept as it is when keepCards and
    // the store is open, else made anew (Rebuild) or emptied; the filter
    // off. At the end: the cards outside the filter range lose their
    // picture (not in a light build), then the filter applies.
    void StartBuild(bool keepCards);
    void FinishBuild(bool lightBuild);

    // ---- Cards ----

    // Stores the picture as record num, replacing a record of that number.
    // False when the back end could not write it.
    bool StoreCard(int num, const QImage& card);
    // The same for a card kept at 24 bits: read in place when every pixel
    // is opaque, through an opaque RGB32 copy otherwise.
    bool StoreOpaqueCard(int num, const QImage& card);
    // The packed picture of record num as the store keeps it (empty when
    // there is none), and such bytes stored as record num: a copied card
    // is neither decoded nor packed again.
    QByteArray CardBytes(int num) const;
    bool StoreCardBytes(int num, const QByteArray& bytes);
    // A record without picture, unless one of that number exists.
    bool AppendCard(int num);
    // The record keeps its number, its picture is dropped.
    bool ClearCardImage(int num);
    // The picture of record num, whatever the filter; a null image when
    // there is none.
    QImage Card(int num) const;
    bool HasCard(int num) const;
    // Deletes every record of the active table.
    void Clear();
    // The records the filter lets through.
    qint64 CardCount() const;

    // ---- Filter ----

    // The card range that filters the records shown and output; empty: none.
    void SetFilterRange(const QString& range);
    const QString& FilterRange() const { return m_filterRange; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return m_filtered; }
    // Filtered exactly when the filter range is not empty.
    void ApplyFilter() { SetFiltered(!m_filterRange.isEmpty()); }

    // ---- Navigation over the records the filter lets through ----

    bool Bof() const;
    bool Eof() const;
    bool IsFirstCard() const;
    bool IsLastCard() const;
    // Closed, or no record.
    bool IsEmpty() const;
    // With slot 2 selected, each move also moves slot 1's table (and the
    // other way round).
    void FirstCard();
    void PriorCard();
    void NextCard();
    void LastCard();
    // Moves to record num; false, and no move, when it is not there.
    bool LocateCard(int num);
    // num of the current record; 0 when there is none.
    int CardNumber() const;
    // num of the current record; 1 when there is none.
    int CurrentCard() const;
    // The picture of the current record.
    QImage CurrentImage() const;
    // CRC-32 of the current record's stored bytes: equal cards, equal sums.
    quint32 CardChecksum() const;

    // ---- Storage slots (memory back end) ----

    // Slot 1 or 2; any other value is refused with a message.
    void SelectStorage(int slot);
    int StorageSlot() const { return m_slot; }

    // ---- Files ----

    // The table file: every record of the active table with its number
    // and picture. Written through a temporary file, so a failed save
    // leaves an existing file as it was. True on success; otherwise error,
    // when given, says why.
    // sync: whether the file reaches the disk before it replaces the old
    // one (a child's hand-over to its parent, gone after the run, need not).
    bool SaveTableToFile(const QString& fileName, QString* error = nullptr,
                         TWriteSync sync = TWriteSync::Sync) const;
    // The same table file written into a device (an entry of a packed store
    // file); false when there is no table or the device refused.
    bool WriteTable(QIODevice& device) const;
    // Replaces the records of the active table by those of a table file and
    // switches the filter off; on failure (no such file, not a table file,
    // a damaged one) the store stays as it was.
    bool LoadTableFromFile(const QString& fileName);
    // The same from a stream (a store file's entry as it unpacks): a stream
    // that does not begin like a table is refused at once.
    bool LoadTableFromDevice(QIODevice& in);

    // What a child process hands its parent, read (on any thread) before it
    // joins the store: its table file's records by card number (cards of a
    // build that writes a PDF come as their PDF pictures, see
    // CardCodec::EncodePdfRows).
    struct THandOver {
        std::map<int, QByteArray> Cards;
    };
    // Reads a child's table file; false when it cannot be read, is no table
    // file or is damaged.
    static bool ReadHandOver(const QString& cardsFile, THandOver& handOver);
    // The records numbered first to last join the store (replacing records of
    // the same numbers), taken as they are packed. The number taken; -1 when
    // the back end refused a record.
    int MergeTable(const THandOver& handOver, int first, int last);
    // The same for the records of the cards of a range.
    int MergeTable(const THandOver& handOver, const QString& range);

    // Free bytes on the disk of StorePath; 0 when unknown.
    qint64 FreeDiskSpace() const;

private:
    // The hand-over's records whose numbers are taken join the store.
    int MergeWhere(const THandOver& handOver, const std::function<bool(int num)>& taken);
    struct TCursor {
        int Num = 0;      // the current record; 0 before the first move
        bool Bof = true;
        bool Eof = true;
    };
    struct TSlot {
        std::unique_ptr<TCardTable> Table;
        TCursor Cursor;
    };

    // The table of the selected slot, opened on first use.
    TCardTable* Active() const;
    TSlot& ActiveSlot() const { return m_slots[m_slot == 2 ? 1 : 0]; }
    TSlot* OtherOpenSlot() const;
    bool OpenSlot(TSlot& slot) const;
    std::unique_ptr<TCardTable> MakeTable() const;
    void FallBackToMemory(const QString& message) const;
    void ReleaseClaim() const;
    void Report(const QString& message) const;

    // The card numbers of a slot's table the filter lets through, ascending.
    std::vector<int> ViewOf(const TSlot& slot) const;
    // The same for the active slot, kept until the records change.
    const std::vector<int>& View() const;
    void Changed() { ++m_generation; }
    // Applies a move to the active slot's cursor and, when it is open, to
    // the other slot's.
    void MoveBoth(const std::function<void(TCursor&, const std::vector<int>&)>& move);

    THost* m_host = nullptr;
    mutable int m_backend = BackendMemory;
    bool m_rebuild = true;
    QString m_storePath;
    int m_instance = 0;
    QString m_idSuffix;
    QString m_filterRange;
    bool m_filtered = false;
    int m_slot = 1;

    mutable TSlot m_slots[2];
    mutable QString m_claimedTable;
    mutable bool m_failureShown = false;

    mutable std::vector<int> m_view;
    mutable quint64 m_viewGeneration = ~quint64(0);
    quint64 m_generation = 0;
};
