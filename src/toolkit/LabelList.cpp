#include "toolkit/LabelList.h"

#include "toolkit/AsciiText.h"

#include <QHashFunctions>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// A name in the case-folded form the index compares: ASCII (nearly every
// name) folded into a buffer on the stack, since the label passes look names
// up on every line; anything else by QString::toCaseFolded.
class FoldedName {
public:
    explicit FoldedName(const QString& name)
    {
        if (!IsAsciiText(name)) {
            m_owned = name.toCaseFolded();
            m_view = m_owned;
            return;
        }
        m_buffer.resize(name.size());
        CopyLowerAscii(name, m_buffer.data());
        m_view = QStringView(m_buffer.constData(), m_buffer.size());
    }
    QStringView View() const { return m_view; }
    size_t Hash() const { return qHash(m_view, QHashSeed::globalSeed()); }

private:
    QVarLengthArray<QChar, 64> m_buffer;
    QString m_owned;
    QStringView m_view;
};

// The stored name folds to folded.
bool FoldsTo(const QString& stored, QStringView folded)
{
    if (!IsAsciiText(stored))
        return stored.toCaseFolded() == folded;
    if (stored.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (LowerAsciiChar(stored[i]) != folded[i])
            return false;
    }
    return true;
}

} // namespace

size_t TLabelList::SlotOf(QStringView folded, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.Label < 0 || (slot.Hash == hash && FoldsTo(m_labels[size_t(slot.Label)].Name, folded)))
            return at;
    }
}

void TLabelList::Grow(qsizetype n)
{
    size_t size = m_slots.empty() ? 16 : m_slots.size();
    while (size < 2 * size_t(n))
        size *= 2;
    if (size == m_slots.size())
        return;
    std::vector<Slot> old(size);
    old.swap(m_slots);
    const size_t mask = size - 1;
    for (const Slot& slot : old) {
        if (slot.Label < 0)
            continue;
        size_t at = slot.Hash & mask;
        while (m_slots[at].Label >= 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

int TLabelList::IndexOf(const QString& name) const
{
    if (m_slots.empty())
        return -1;
    const FoldedName folded(name);
    return m_slots[SlotOf(folded.View(), folded.Hash())].Label;
}

const QString* TLabelList::Find(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_labels[size_t(i)].Value;
}

QString TLabelList::ValueOf(const QString& name) const
{
    const QString* value = Find(name);
    return value ? *value : QString();
}

int TLabelList::Set(const QString& name, const QString& value)
{
    const int found = IndexOf(name);
    if (found >= 0) {
        m_labels[size_t(found)].Value = value;
        return found;
    }
    return AddNew(name, value);
}

int TLabelList::AddNew(const QString& name, const QString& value)
{
    const int index = Count();
    Grow(qsizetype(index) + 1);
    const FoldedName folded(name);
    const size_t hash = folded.Hash();
    const size_t at = SlotOf(folded.View(), hash);
    m_labels.push_back({name, value});
    m_slots[at] = Slot{hash, index};
    return index;
}

int TLabelList::Append(const QString& name, const QString& value)
{
    const int i = IndexOf(name);
    if (i < 0)
        return Set(name, value);
    QString& old = m_labels[size_t(i)].Value;
    old += QLatin1Char('|');
    old += value;
    return i;
}

void TLabelList::Clear()
{
    m_labels.clear();
    m_slots.clear();
}

void TLabelList::Reserve(int n)
{
    if (n <= 0)
        return;
    m_labels.reserve(size_t(n));
    Grow(n);
}

QStringList TLabelList::Names() const
{
    QStringList names;
    names.reserve(Count());
    for (const TLabel& label : m_labels)
        names.append(label.Name);
    return names;
}
