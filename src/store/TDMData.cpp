/*
 * Keeps a deck's cards in memory, in an SQLite file of its own or in an outside database, and
 * walks through them with a cursor. Nearly every access goes through Active, which makes, opens
 * and empties the table of the selected slot when it is not open yet. Cursor calls work on View, a
 * sorted list of numbers after the filter, rebuilt when m_generation has moved on; hence the calls
 * to Changed where records or the filter change. If the chosen back end fails, the store switches
 * to memory and goes on.
 */
#include "store/TDMData.h"

#include "platform/AppPaths.h"
#include "platform/CardPixels.h"
#include "shell/TCardStoreSettings.h"
#include "shell/THost.h"
#include "store/CardCodec.h"
#include "store/DbConnection.h"
#include "store/MemoryCardTable.h"
#include "store/SqlCardTable.h"
#include "toolkit/CardRange.h"
#include "toolkit/Crc32.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <set>

namespace {

constexpr char kConnectionFile[] = "dbconnection.txt";

// Numbers the stores of the process, so that each gets a table name of its own.
std::atomic<int> g_storesMade{0};

// The database tables in use by a store of this process.
std::mutex g_claimsLock;
std::set<QString> g_claims;

// Testing and taking happen in one insert under the lock, so two stores cannot both get the same
// key.
bool Claim(const QString& key)
{
    std::lock_guard<std::mutex> lock(g_claimsLock);
    return g_claims.insert(key).second;
}

void Unclaim(const QString& key)
{
    std::lock_guard<std::mutex> lock(g_claimsLock);
    g_claims.erase(key);
}

} // namespace

TDMData::TDMData() : TDMData(TCardStoreSettings()) {}

TDMData::TDMData(const TCardStoreSettings& settings, THost* host) : m_host(host)
{
    m_instance = ++g_storesMade;
    m_idSuffix = settings.InstanceId.toUpper();
    const int backend = settings.DbType;
    m_backend = backend == BackendEmbedded || backend == BackendDatabase ? backend : BackendMemory;
    // Child processes of a build keep their cards in memory: they hand them
    // to their parent through files, and must not share its table.
    if (m_backend == BackendDatabase && !m_idSuffix.isEmpty())
        m_backend = BackendMemory;
    // Without a setting, only the memory back end rebuilds. This reads m_backend, so it must
    // follow the change for child processes above.
    m_rebuild = settings.DbRebuild.value_or(m_backend == BackendMemory);
    QString path = settings.DbPath.trimmed();
    if (path.isEmpty())
        path = AppPaths::WritableFolder();
    path = QDir::fromNativeSeparators(path);
    // StoreFileName appends the name directly, so the path must end with a slash.
    m_storePath = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

TDMData::~TDMData()
{
    for (TSlot& slot : m_slots) {
        if (!slot.Table)
            continue;
        // Without rebuilding, the rows are deleted but the file or table itself stays.
        if (!m_rebuild && slot.Table->IsOpen())
            slot.Table->Clear();
        slot.Table->Close();
    }
    // After the tables are closed, since an open file cannot be deleted on every platform.
    if (m_rebuild)
        DeleteStoreFile();
    // Last, so that no other store of the process takes the database table while this one still
    // uses it.
    ReleaseClaim();
}

QString TDMData::TableName() const
{
    // Store 3 with the suffix "AB" gives "ffDeck3_AB".
    QString name = QStringLiteral("ffDeck") + QString::number(m_instance);
    if (!m_idSuffix.isEmpty())
        name += QLatin1Char('_') + m_idSuffix;
    return name;
}

QString TDMData::StoreFileName() const
{
    return m_storePath + TableName() + QStringLiteral(".sqlite");
}

// Only makes the table; OpenSlot opens it. Each failure on the database path sets m_backend to
// memory before a memory table is returned, so the two agree.
std::unique_ptr<TCardTable> TDMData::MakeTable() const
{
    if (m_backend == BackendEmbedded)
        return TSqlCardTable::EmbeddedFile(StoreFileName());
    if (m_backend != BackendDatabase)
        return std::make_unique<TMemoryCardTable>();

    const QString file = AppPaths::FileToRead(QString::fromLatin1(kConnectionFile));
    QFile text(file);
    if (!text.exists()) {
        FallBackToMemory(QStringLiteral("Connection file not found: ") + QFileInfo(file).absoluteFilePath());
        return std::make_unique<TMemoryCardTable>();
    }
    TDbConnection connection;
    QString error;
    if (!text.open(QIODevice::ReadOnly)
        || !ParseDbConnection(QString::fromUtf8(text.readAll()), connection, error)) {
        FallBackToMemory(QStringLiteral("Error while connecting to the database\n") + error);
        return std::make_unique<TMemoryCardTable>();
    }
    const QString key = connection.TableKey();
    if (!Claim(key)) {
        FallBackToMemory(QStringLiteral("The table cards of the database is in use by another deck."));
        return std::make_unique<TMemoryCardTable>();
    }
    // Remembered for ReleaseClaim; until then other stores of this process are refused this table.
    m_claimedTable = key;
    return TSqlCardTable::OutsideTable(connection);
}

void TDMData::FallBackToMemory(const QString& message) const
{
    // The switch is made every time, the message shown only once per store.
    m_backend = BackendMemory;
    if (m_failureShown)
        return;
    m_failureShown = true;
    Report(message + QStringLiteral("\nThe cards of this deck are kept in memory."));
}

void TDMData::Report(const QString& message) const
{
    if (m_host)
        m_host->ShowMessage(message);
}

void TDMData::ReleaseClaim() const
{
    if (m_claimedTable.isEmpty())
        return;
    Unclaim(m_claimedTable);
    m_claimedTable.clear();
}

bool TDMData::OpenSlot(TSlot& slot) const
{
    // A closed table stays in its slot and is opened again here.
    if (!slot.Table)
        slot.Table = MakeTable();
    if (slot.Table->IsOpen())
        return true;
    QString error;
    if (slot.Table->Open(error))
        return true;
    // Memory is the last resort, so there is nothing left to fall back to.
    if (m_backend == BackendMemory)
        return false;
    // The database failed: the cards go to memory.
    FallBackToMemory(error);
    // The table is no longer used, so another deck may claim it.
    ReleaseClaim();
    slot.Table = std::make_unique<TMemoryCardTable>();
    return slot.Table->Open(error);
}

// Null only when no table could be opened. Even a const reader such as Card can open and empty the
// table through this call, and after CloseStore the next access starts without cards.
TCardTable* TDMData::Active() const
{
    TSlot& slot = ActiveSlot();
    if (slot.Table && slot.Table->IsOpen())
        return slot.Table.get();
    if (!OpenSlot(slot))
        return nullptr;
    // A table starts empty, as the store did when it was made: a database
    // table may still hold the cards of an earlier run.
    slot.Table->Clear();
    // The old position means nothing in an emptied table.
    slot.Cursor = TCursor();
    return slot.Table.get();
}

TDMData::TSlot* TDMData::OtherOpenSlot() const
{
    // The other back ends have a single table, so a second slot exists only in memory.
    if (m_backend != BackendMemory)
        return nullptr;
    // Slots are numbered from 1 but indexed from 0: with slot 2 selected the other is index 0.
    TSlot& other = m_slots[m_slot == 2 ? 0 : 1];
    return other.Table && other.Table->IsOpen() ? &other : nullptr;
}

bool TDMData::OpenStore()
{
    Changed();
    return Active() != nullptr;
}

void TDMData::CloseStore()
{
    TSlot& slot = ActiveSlot();
    if (slot.Table)
        slot.Table->Close();
    slot.Cursor = TCursor();
    Changed();
}

void TDMData::DeleteStoreFile()
{
    if (m_backend != BackendEmbedded)
        return;
    QFile::remove(StoreFileName());
}

// Only asks; unlike Active it never opens the table.
bool TDMData::StoreActive() const
{
    const TSlot& slot = ActiveSlot();
    return slot.Table && slot.Table->IsOpen();
}

void TDMData::KeepInMemory()
{
    if (m_backend != BackendDatabase)
        return;
    // The order matters: the table is closed before its claim is given up, and the slots are
    // emptied so that the next Active makes memory tables. The cards held so far are not carried
    // over.
    CloseStore();
    ReleaseClaim();
    for (TSlot& slot : m_slots)
        slot.Table.reset();
    m_backend = BackendMemory;
    m_rebuild = true;
}

void TDMData::StartBuild(bool keepCards)
{
    // Cards can be kept only in a store that is already open; otherwise the build starts empty.
    if (!(keepCards && StoreActive())) {
        if (m_rebuild) {
            CloseStore();
            DeleteStoreFile();
        }
        // After a rebuild this goes through Active, which opens the table anew.
        Clear();
    }
    Changed();
    SetFiltered(false);
}

void TDMData::FinishBuild(bool lightBuild)
{
    if (!lightBuild && !m_filterRange.isEmpty()) {
        if (TCardTable* table = Active()) {
            // Cards outside the filter lose their picture but keep their record: if the filter
            // takes 1 to 3, record 5 stays with empty bytes. Numbers returns a list of its own, so
            // writing during the loop does not disturb it.
            for (const int num : table->Numbers()) {
                if (!CardInRange(m_filterRange, num, std::numeric_limits<int>::max()))
                    table->Put(num, QByteArray());
            }
        }
    }
    ApplyFilter();
}

// ---- Cards ----

bool TDMData::StoreCard(int num, const QImage& card)
{
    TCardTable* table = Active();
    if (!table)
        return false;
    Changed();
    return table->Put(num, CardCodec::Encode(card));
}

bool TDMData::StoreOpaqueCard(int num, const QImage& card)
{
    TCardTable* table = Active();
    if (!table)
        return false;
    Changed();
    QByteArray bytes = CardCodec::EncodeOpaque(card);
    // Empty bytes mean that EncodeOpaque gave no result; the card is then made opaque and packed
    // the general way.
    if (bytes.isEmpty())
        bytes = CardCodec::Encode(OpaqueRgb32(card));
    return table->Put(num, bytes);
}

QByteArray TDMData::CardBytes(int num) const
{
    const TCardTable* table = Active();
    return table ? table->Get(num) : QByteArray();
}

bool TDMData::StoreCardBytes(int num, const QByteArray& bytes)
{
    TCardTable* table = Active();
    if (!table)
        return false;
    Changed();
    return table->Put(num, bytes);
}

bool TDMData::AppendCard(int num)
{
    TCardTable* table = Active();
    if (!table)
        return false;
    // An existing record keeps its picture.
    if (table->Contains(num))
        return true;
    Changed();
    return table->Put(num, QByteArray());
}

bool TDMData::ClearCardImage(int num)
{
    TCardTable* table = Active();
    // A missing number is not added. The set of numbers stays the same, so the view needs no
    // rebuilding.
    return table && table->Contains(num) && table->Put(num, QByteArray());
}

QImage TDMData::Card(int num) const
{
    const TCardTable* table = Active();
    return table ? CardCodec::Decode(table->Get(num)) : QImage();
}

bool TDMData::HasCard(int num) const
{
    const TCardTable* table = Active();
    return table && table->Contains(num);
}

void TDMData::Clear()
{
    if (TCardTable* table = Active())
        table->Clear();
    ActiveSlot().Cursor = TCursor();
    Changed();
}

qint64 TDMData::CardCount() const
{
    // Counts what the filter lets through, not all records of the table.
    return qint64(View().size());
}

// ---- Filter ----

void TDMData::SetFilterRange(const QString& range)
{
    m_filterRange = range;
    Changed();
}

void TDMData::SetFiltered(bool filtered)
{
    m_filtered = filtered;
    Changed();
}

// Takes any slot, not just the selected one, and gives an empty list for a closed table instead of
// opening it.
std::vector<int> TDMData::ViewOf(const TSlot& slot) const
{
    if (!slot.Table || !slot.Table->IsOpen())
        return {};
    std::vector<int> numbers = slot.Table->Numbers();
    if (m_filtered && !m_filterRange.isEmpty()) {
        std::erase_if(numbers, [this](int num) {
            return !CardInRange(m_filterRange, num, std::numeric_limits<int>::max());
        });
    }
    return numbers;
}

const std::vector<int>& TDMData::View() const
{
    if (m_viewGeneration != m_generation) {
        // Must come first: it may open and empty the table, while ViewOf only reads an open one.
        Active();
        m_view = ViewOf(ActiveSlot());
        m_viewGeneration = m_generation;
    }
    return m_view;
}

// ---- Navigation ----

namespace {

// Index of the cursor's record in the view: the record itself, or the one
// that took its place when it left the view; -1 for an empty view.
int IndexIn(const std::vector<int>& view, int num)
{
    if (view.empty())
        return -1;
    // In the view 2, 5, 9 the number 5 gives index 1, the missing 6 gives 2 (the 9), and 12, past
    // the end, gives the last index, 2.
    const auto at = std::lower_bound(view.begin(), view.end(), num);
    return at == view.end() ? int(view.size()) - 1 : int(at - view.begin());
}

} // namespace

bool TDMData::Bof() const
{
    // An empty view is at its beginning and its end at once, so loops over it stop immediately.
    return View().empty() || ActiveSlot().Cursor.Bof;
}

bool TDMData::Eof() const
{
    return View().empty() || ActiveSlot().Cursor.Eof;
}

bool TDMData::IsFirstCard() const
{
    const std::vector<int>& view = View();
    // Goes by position; Bof is a flag that also depends on how the cursor got there.
    return !view.empty() && IndexIn(view, ActiveSlot().Cursor.Num) == 0;
}

bool TDMData::IsLastCard() const
{
    const std::vector<int>& view = View();
    return !view.empty() && IndexIn(view, ActiveSlot().Cursor.Num) == int(view.size()) - 1;
}

bool TDMData::IsEmpty() const
{
    // StoreActive is asked first, so that the question does not open a closed store.
    return !StoreActive() || View().empty();
}

void TDMData::MoveBoth(const std::function<void(TCursor&, const std::vector<int>&)>& move)
{
    // Each slot moves within its own view, so the two storages are stepped together even when
    // their records differ.
    move(ActiveSlot().Cursor, View());
    if (TSlot* other = OtherOpenSlot())
        move(other->Cursor, ViewOf(*other));
}

void TDMData::FirstCard()
{
    MoveBoth([](TCursor& cursor, const std::vector<int>& view) {
        cursor.Num = view.empty() ? 0 : view.front();
        cursor.Bof = true;
        cursor.Eof = view.empty();
    });
}

void TDMData::LastCard()
{
    MoveBoth([](TCursor& cursor, const std::vector<int>& view) {
        cursor.Num = view.empty() ? 0 : view.back();
        cursor.Bof = view.empty();
        cursor.Eof = true;
    });
}

void TDMData::NextCard()
{
    MoveBoth([](TCursor& cursor, const std::vector<int>& view) {
        const int index = IndexIn(view, cursor.Num);
        cursor.Bof = false;
        // At the last record the cursor stays and only Eof is raised. In the view 2, 5 a loop from
        // FirstCard sees 2, then 5, and ends on the third step.
        if (index < 0 || index + 1 >= int(view.size())) {
            cursor.Eof = true;
            return;
        }
        // A record that left the view has its successor in its place.
        cursor.Num = view[size_t(view[size_t(index)] == cursor.Num ? index + 1 : index)];
        cursor.Eof = false;
    });
}

void TDMData::PriorCard()
{
    MoveBoth([](TCursor& cursor, const std::vector<int>& view) {
        const int index = IndexIn(view, cursor.Num);
        cursor.Eof = false;
        // Likewise, stepping back from the first record keeps the number and raises Bof.
        if (index <= 0) {
            cursor.Bof = true;
            return;
        }
        cursor.Num = view[size_t(index - 1)];
        cursor.Bof = false;
    });
}

bool TDMData::LocateCard(int num)
{
    const std::vector<int>& view = View();
    // A number the filter hides counts as missing, and then neither cursor moves.
    if (!std::binary_search(view.begin(), view.end(), num))
        return false;
    MoveBoth([num](TCursor& cursor, const std::vector<int>& slotView) {
        // The other slot may lack the card; its cursor then stays where it was.
        if (!std::binary_search(slotView.begin(), slotView.end(), num))
            return;
        cursor.Num = num;
        cursor.Bof = false;
        cursor.Eof = false;
    });
    return true;
}

int TDMData::CardNumber() const
{
    const std::vector<int>& view = View();
    const int index = IndexIn(view, ActiveSlot().Cursor.Num);
    // If the cursor's record has left the view, this gives the number that took its place; 0 for
    // an empty view, where CurrentCard gives 1.
    return index < 0 ? 0 : view[size_t(index)];
}

int TDMData::CurrentCard() const
{
    const int num = CardNumber();
    return View().empty() ? 1 : num;
}

QImage TDMData::CurrentImage() const
{
    return View().empty() ? QImage() : Card(CardNumber());
}

quint32 TDMData::CardChecksum() const
{
    const TCardTable* table = Active();
    if (!table || View().empty())
        return Crc32(QByteArray());
    // Taken over the packed bytes, not the pixels, so the same picture packed in another way gives
    // another sum.
    return Crc32(table->Get(CardNumber()));
}

// ---- Storage slots ----

void TDMData::SelectStorage(int slot)
{
    if (slot != 1 && slot != 2) {
        Report(QStringLiteral("Unexpected storage index, please contact the author."));
        return;
    }
    // With a single table there is nothing to select, so the call passes silently.
    if (m_backend != BackendMemory)
        return;
    m_slot = slot;
    Changed();
}

qint64 TDMData::FreeDiskSpace() const
{
    // The store's folder may not exist yet; the current folder stands in for it.
    const QStorageInfo storage(QDir(m_storePath).exists() ? m_storePath : QDir::currentPath());
    return storage.isValid() ? qMax<qint64>(0, storage.bytesAvailable()) : 0;
}
