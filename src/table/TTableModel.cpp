/*
 * Holds the table's entries, options, objects, drawing order and back pictures, and reports
 * changes to the observer. Objects stand in m_objects in creation order, while m_layers lists
 * their ids from back to front. An object's Layer must equal the place of its id in m_layers, so
 * AddObject, RemoveObject and MoveLayer update both before the observer hears of it. Indexes shift
 * when an object is removed but ids do not, so an object to be found again later is kept by id and
 * looked up with IndexOfId. Questions about the script go through m_run, which the constructor
 * fills with a stand-alone run when none is given.
 */
#include "table/TTableModel.h"

#include "table/DeckEntryTexts.h"
#include "table/TTableRunService.h"
#include "toolkit/Expression.h"
#include "toolkit/TRandom.h"
#include "toolkit/TarCounters.h"

#include <algorithm>

namespace {

// The run of a table without a script: a generator of its own, and no
// frame, tag, counter or folder.
class TNoTableRun final : public TTableRunService {
public:
    TRandom& Random() override { return m_random; }
    double Evaluate(const QString& expression) override
    {
        // Made anew for each call, so no counter value passes from one formula to the next; only
        // the generator carries on.
        TarCounters counters = MakeEmptyCounters();
        return EvalExpr(expression, QChar(), QChar(), counters, m_random);
    }
    QString ExpandBraces(const QString& text) override { return text; }
    QString Folder() const override { return QString(); }
    QString ScriptFolder() const override { return QString(); }
    QSize CardPixels() const override { return QSize(); }
    QString DisplayRange(const QString&) const override { return QString(); }
    QStringList FrameList(const QString&) override { return {}; }
    std::optional<TFrameMeasure> MeasureFrame(const QStringList&, bool) override { return std::nullopt; }
    double CardTag(int, const QString&) const override { return 0; }
    QStringList TagNames() const override { return {}; }
    QStringList MetConditions(const QStringList&) const override { return {}; }
    void ResetCounterValues() override {}
    bool RunCounter(const QString&) override { return false; }
    TSimDeckData SimulationData() const override { return {}; }
    QString EvaluateDice(const QString&) override { return QString(); }
    QStringList UndefinedCounters(const QStringList&) override { return {}; }

private:
    TRandom m_random{0};
};

} // namespace

TTableModel::TTableModel(TTableRunService* run, TDMData* store) : m_run(run), m_store(store)
{
    if (!m_run) {
        // m_ownRun only owns the object; the rest of the class uses m_run and need not know which
        // run it has.
        m_ownRun = std::make_unique<TNoTableRun>();
        m_run = m_ownRun.get();
    }
}

// Defined here because the header only declares TTableRunService, and destroying the unique_ptr
// needs the complete type.
TTableModel::~TTableModel() = default;

TRandom& TTableModel::Random()
{
    return m_run->Random();
}

// ---- Entries ----

void TTableModel::ClearEntries()
{
    // Options and card count stay as they are; only the script's lists are emptied.
    m_entries.Decks.clear();
    m_entries.Tokens.clear();
    m_entries.Draws.clear();
    m_entries.Settings.clear();
}

void TTableModel::TakeEntries(const TDeckTableEntries& entries, int cardCount)
{
    m_entries = entries;
    m_cardCount = cardCount;
    ApplyTableSettings();
}

void TTableModel::ApplyTableSettings()
{
    // Settings apply in script order, so a later one overrides an earlier one.
    for (const TTableSetting& setting : m_entries.Settings) {
        if (setting.CardsPerDoubleClick)
            m_options.CardsPerDoubleClick = *setting.CardsPerDoubleClick;
        if (!setting.Options)
            continue;
        // The whole options record is replaced below, so the count is carried across it. A count
        // of 3 set by this or an earlier setting is still 3 afterwards.
        const int cards = m_options.CardsPerDoubleClick;
        const quint8 position = m_options.DrawPosition;
        m_options = *setting.Options;
        m_options.CardsPerDoubleClick = cards;
        // This marker value means the setting chose no draw position, so the one in force before
        // it comes back.
        if (m_options.DrawPosition == kDrawPositionKept)
            m_options.DrawPosition = position;
    }
}

// ---- Offset texts ----

QString TTableModel::DeckNamesText() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::DeckNamesText(m_entries.Decks);
}

QString TTableModel::DeckRangesText() const
{
    return ::DeckRangesText(m_entries.Decks);
}

QString TTableModel::DeckBacksText() const
{
    return ::DeckBacksText(m_entries.Decks);
}

QString TTableModel::DeckFrontOffsets() const
{
    return ::DeckFrontOffsets(m_entries.Decks);
}

QString TTableModel::DeckBackOffsets() const
{
    // The place of a back card depends on the script's display sheets, so the run's lookup is
    // passed in; a table without a script gets an empty range for each name.
    return ::DeckBackOffsets(m_entries.Decks, [this](const QString& name) { return m_run->DisplayRange(name); });
}

// ---- Objects and layers ----

int TTableModel::IndexOfId(quint64 id) const
{
    for (int i = 0; i < ObjectCount(); ++i)
        if (m_objects[size_t(i)]->Id == id)
            return i;
    return -1;
}

std::vector<const TTableObject*> TTableModel::DrawingOrder() const
{
    // Needs the layers to be exactly 0 to n - 1 without gaps or repeats: each object is put
    // straight into its slot, and a gap would leave a null pointer.
    std::vector<const TTableObject*> order(m_objects.size());
    for (const auto& object : m_objects)
        order[size_t(object->Layer)] = object.get();
    return order;
}

std::vector<const TTableObject*> TTableModel::ObjectsOf(TTableKind kind) const
{
    std::vector<const TTableObject*> found;
    for (const auto& object : m_objects)
        if (object->Kind == kind)
            found.push_back(object.get());
    return found;
}

int TTableModel::MaxDeckId() const
{
    int largest = 0;
    for (const auto& object : m_objects)
        largest = std::max(largest, object->DeckId);
    return largest;
}

int TTableModel::DeckNamed(const QString& name) const
{
    for (int i = 0; i < ObjectCount(); ++i) {
        const TTableObject& object = Object(i);
        if (object.IsDeck() && object.Label.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A deck named Loot with 3 cards gives "Loot - This deck has 3 cards"; as a discard deck it starts
// with "Loot (discard) - ". A token or an index outside the list gives an empty text.
QString TTableModel::Description(int index) const
{
    if (index < 0 || index >= ObjectCount())
        return QString();
    const TTableObject& object = Object(index);
    if (object.IsCard())
        return object.Label;
    if (!object.IsDeck())
        return QString();
    QString text;
    if (!object.Discard)
        text = object.Label + QStringLiteral(" - ");
    else if (object.Label.isEmpty())
        text = QStringLiteral("Discard deck - ");
    else
        text = object.Label + QStringLiteral(" (discard) - ");
    const int cards = object.StackCount();
    if (cards == 0)
        return text + QStringLiteral("This deck is empty");
    if (cards == 1)
        return text + QStringLiteral("This deck has 1 card");
    return text + QStringLiteral("This deck has ") + QString::number(cards) + QStringLiteral(" cards");
}

TTableObject& TTableModel::AddObject(std::unique_ptr<TTableObject> object)
{
    object->Id = m_nextId++;
    // The old layer count is the next free place, so a new object lies in front of all others.
    object->Layer = int(m_layers.size());
    m_layers.push_back(object->Id);
    m_objects.push_back(std::move(object));
    TTableObject& added = *m_objects.back();
    if (m_observer)
        m_observer->ObjectAdded(added);
    return added;
}

void TTableModel::RemoveObject(int index)
{
    if (index < 0 || index >= ObjectCount())
        return;
    // Both are copied first because erasing destroys the object, and they are still needed to
    // close the gap and to name it to the observer.
    const quint64 id = Object(index).Id;
    const int layer = Object(index).Layer;
    if (m_selected == index)
        ClearSelection();
    else if (m_selected > index)
        --m_selected;
    // Indexes after it move down; the stack is collected again when needed.
    m_stackMembers.clear();
    m_objects.erase(m_objects.begin() + index);
    m_layers.erase(m_layers.begin() + layer);
    // Closes the gap in the numbering: after layer 2 goes, layers 3 and 4 become 2 and 3.
    for (auto& object : m_objects)
        if (object->Layer > layer)
            --object->Layer;
    if (m_observer)
        m_observer->ObjectRemoved(id);
}

void TTableModel::MoveLayer(int index, int layer)
{
    if (index < 0 || index >= ObjectCount())
        return;
    TTableObject& object = Object(index);
    // A place beyond either end means the back or the front.
    layer = std::clamp(layer, 0, int(m_layers.size()) - 1);
    if (object.Layer == layer)
        return;
    m_layers.erase(m_layers.begin() + object.Layer);
    m_layers.insert(m_layers.begin() + layer, object.Id);
    const int low = std::min(layer, object.Layer);
    const int high = std::max(layer, object.Layer);
    // Only the layers between the old place and the new one shift.
    const int step = layer > object.Layer ? -1 : 1;
    // Moving layer 1 to 3 gives low 1, high 3 and step -1: the objects on 2 and 3 drop to 1 and 2.
    // The moved object is skipped and gets its layer afterwards.
    for (auto& other : m_objects)
        if (other->Layer >= low && other->Layer <= high && other.get() != &object)
            other->Layer += step;
    object.Layer = layer;
    if (m_observer)
        m_observer->LayersChanged();
}

void TTableModel::BringToFront(int index)
{
    MoveLayer(index, int(m_layers.size()) - 1);
}

void TTableModel::SendToBack(int index)
{
    MoveLayer(index, 0);
}

// Goes by index, which layer moves do not change. Among several front tokens the last ends
// frontmost, among several behind tokens the last ends rearmost, and a token marked both ends at
// the back because that pass runs second.
void TTableModel::ApplyTokenLayering()
{
    for (int i = 0; i < ObjectCount(); ++i)
        if (Object(i).IsToken() && Object(i).Front)
            BringToFront(i);
    for (int i = 0; i < ObjectCount(); ++i)
        if (Object(i).IsToken() && Object(i).Behind)
            SendToBack(i);
}

void TTableModel::PictureChanged(int index)
{
    if (m_observer)
        m_observer->PictureChanged(Object(index));
}

// The index must be valid, as it is not checked. An unchanged location returns early, so the
// observer is not told of moves that move nothing.
void TTableModel::MoveObject(int index, const QRectF& location)
{
    TTableObject& object = Object(index);
    if (object.Location == location)
        return;
    object.Location = location;
    if (m_observer)
        m_observer->LocationChanged(object);
}

void TTableModel::SetStatus(const QString& text)
{
    m_status = text;
    if (m_observer)
        m_observer->StatusChanged(text);
}

// The first entry for a key stays; adding the same key again, in any case, changes nothing.
void TTableModel::AddBack(const QString& key, TColor colour, int backCard)
{
    const QString upper = key.toUpper();
    if (!m_backList.contains(upper))
        m_backList.insert(upper, TBackObject{colour, backCard});
}

// The pointer leads into the hash itself, so use it before the back list changes; null means no
// such key.
const TTableModel::TBackObject* TTableModel::FindBack(const QString& key) const
{
    const auto found = m_backList.constFind(key.toUpper());
    return found == m_backList.constEnd() ? nullptr : &found.value();
}

void TTableModel::Clear()
{
    ClearSelection();
    m_stackMembers.clear();
    // The objects are moved aside so that the table is already empty when the observer is told,
    // while each object lives until its id has been reported. m_nextId is not set back, so old ids
    // are not given out again.
    std::vector<std::unique_ptr<TTableObject>> objects;
    objects.swap(m_objects);
    m_layers.clear();
    if (m_observer)
        for (const auto& object : objects)
            m_observer->ObjectRemoved(object->Id);
    SetStatus(QString());
}
