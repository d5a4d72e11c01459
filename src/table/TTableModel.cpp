#include "table/TTableModel.h"

#include "deck/TDeck.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TRandom.h"

#include <algorithm>

TTableModel::TTableModel() : m_ownRandom(std::make_unique<TRandom>(0)) {}

TTableModel::~TTableModel() = default;

void TTableModel::SetDeck(TDeck* deck)
{
    m_deck = deck;
}

TRandom& TTableModel::Random()
{
    return m_deck ? m_deck->Run.Random : *m_ownRandom;
}

// ---- Entries ----

void TTableModel::ClearEntries()
{
    m_entries.Decks.clear();
    m_entries.Tokens.clear();
    m_entries.Draws.clear();
    m_entries.Settings.clear();
}

void TTableModel::TakeEntries(const TDeckTableEntries& entries, int cardCount)
{
    m_entries = entries;
    m_cardCount = cardCount;
    for (const TTableSetting& setting : entries.Settings) {
        if (setting.CardsPerDoubleClick)
            m_options.CardsPerDoubleClick = *setting.CardsPerDoubleClick;
        if (!setting.Options)
            continue;
        const int cards = m_options.CardsPerDoubleClick;
        const quint8 position = m_options.DrawPosition;
        m_options = *setting.Options;
        m_options.CardsPerDoubleClick = cards;
        if (m_options.DrawPosition == kDrawPositionKept)
            m_options.DrawPosition = position;
    }
}

void TTableModel::TakeEntries()
{
    if (m_deck)
        TakeEntries(m_deck->Script().Table, m_deck->Script().CardCount);
}

// ---- Offset texts ----

namespace {

template <class Field>
QString JoinDecks(const std::vector<TTableDeckEntry>& decks, Field field)
{
    QStringList items;
    for (const TTableDeckEntry& deck : decks)
        items.append(field(deck));
    return items.join(QLatin1Char('|'));
}

// The first card of a range, its items in the order written.
std::optional<int> FirstCard(const QString& range)
{
    const QString first = ExpandRangeEntry(range, false, 0);
    int card = 0;
    if (first.isEmpty() || !TryStrToInt(first, card))
        return std::nullopt;
    return card;
}

// Appends a number, with "|" before every one but the first entry's.
void AppendOffset(QString& text, int entry, int offset)
{
    if (entry > 0)
        text += QLatin1Char('|');
    text += QString::number(offset);
}

} // namespace

QString TTableModel::DeckNamesText() const
{
    return JoinDecks(m_entries.Decks, [](const TTableDeckEntry& deck) { return deck.Name; });
}

QString TTableModel::DeckRangesText() const
{
    return JoinDecks(m_entries.Decks, [](const TTableDeckEntry& deck) { return deck.Range; });
}

QString TTableModel::DeckBacksText() const
{
    return JoinDecks(m_entries.Decks, [](const TTableDeckEntry& deck) {
        return deck.BackRange.isEmpty() ? QString::number(deck.BackCard) : deck.BackRange;
    });
}

QString TTableModel::DeckFrontOffsets() const
{
    QString text;
    for (int i = 0; i < int(m_entries.Decks.size()); ++i) {
        if (const std::optional<int> first = FirstCard(m_entries.Decks[size_t(i)].Range))
            AppendOffset(text, i, 1 - *first);
    }
    return text;
}

QString TTableModel::DeckBackOffsets() const
{
    QString text;
    if (!m_deck)
        return text;
    for (int i = 0; i < int(m_entries.Decks.size()); ++i) {
        const TTableDeckEntry& deck = m_entries.Decks[size_t(i)];
        const std::optional<int> back = deck.BackRange.isEmpty() ? std::optional<int>(deck.BackCard)
                                                                 : FirstCard(deck.BackRange);
        const QString sheet = m_deck->Script().FindDisplayRange(deck.Name);
        if (!back || sheet.isEmpty() || RangeCount(sheet) > 100000)
            continue;
        const qsizetype place = ExpandRange(sheet, false).indexOf(QString::number(*back));
        if (place >= 0)
            AppendOffset(text, i, int(place) - *back + 1);
    }
    return text;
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
    layer = std::clamp(layer, 0, int(m_layers.size()) - 1);
    if (object.Layer == layer)
        return;
    m_layers.erase(m_layers.begin() + object.Layer);
    m_layers.insert(m_layers.begin() + layer, object.Id);
    const int low = std::min(layer, object.Layer);
    const int high = std::max(layer, object.Layer);
    // Only the layers between the old place and the new one shift.
    const int step = layer > object.Layer ? -1 : 1;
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

void TTableModel::AddBack(const QString& key, TColor colour, int backCard)
{
    const QString upper = key.toUpper();
    if (!m_backList.contains(upper))
        m_backList.insert(upper, TBackObject{colour, backCard});
}

const TTableModel::TBackObject* TTableModel::FindBack(const QString& key) const
{
    const auto found = m_backList.constFind(key.toUpper());
    return found == m_backList.constEnd() ? nullptr : &found.value();
}

void TTableModel::Clear()
{
    ClearSelection();
    m_stackMembers.clear();
    std::vector<std::unique_ptr<TTableObject>> objects;
    objects.swap(m_objects);
    m_layers.clear();
    if (m_observer)
        for (const auto& object : objects)
            m_observer->ObjectRemoved(object->Id);
    SetStatus(QString());
}
