/*
 * Stores labels in a vector in order of definition, with an index from the hash of each
 * case-folded name to its position in that vector. A lookup folds and hashes the name once, and
 * the index confirms a candidate by comparing it with the stored name. Vector and index must grow
 * and be cleared together, since the index holds positions.
 */
#include "toolkit/LabelList.h"

#include "toolkit/AsciiText.h"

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
    size_t Hash() const { return NameHash(m_view); }

private:
    QVarLengthArray<QChar, 64> m_buffer;
    QString m_owned;
    // Points into m_buffer or m_owned, whichever the constructor filled, so a view taken from this
    // object must not outlive it.
    QStringView m_view;
};

// The stored name folds to folded.
bool FoldsTo(const QString& stored, QStringView folded)
{
    if (!IsAsciiText(stored))
        return stored.toCaseFolded() == folded;
    // Equal length is what makes folded[i] below valid, and it settles most mismatches cheaply.
    if (stored.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (LowerAsciiChar(stored[i]) != folded[i])
            return false;
    }
    return true;
}

} // namespace

int TLabelList::IndexOfFolded(QStringView folded, size_t hash) const
{
    // Different names can share a hash, so the stored name has the last word.
    return m_index.Find(hash, [&](int label) { return FoldsTo(m_labels[size_t(label)].Name, folded); });
}

int TLabelList::IndexOf(const QString& name) const
{
    if (m_labels.empty())
        return -1;
    const FoldedName folded(name);
    return IndexOfFolded(folded.View(), folded.Hash());
}

void TLabelList::Prefetch(const QString& name) const
{
    if (!m_labels.empty())
        m_index.Prefetch(FoldedName(name).Hash());
}

const QString* TLabelList::Find(const QString& name) const
{
    const int i = IndexOf(name);
    // The pointer leads into the vector: adding a label may move the records and Clear destroys
    // them, so it must not be kept across either.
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
    // Taken before the push, the count is the position of the new record. The name must not be
    // present in any case, or the list would hold two records for it.
    const int index = Count();
    m_labels.push_back({name, value});
    m_index.Add(FoldedName(name).Hash(), index);
    return index;
}

int TLabelList::Append(const QString& name, const QString& value)
{
    const int i = IndexOf(name);
    if (i < 0)
        return Set(name, value);
    QString& old = m_labels[size_t(i)].Value;
    // The bar is added even when the old value is empty, so appending x to an empty value gives
    // "|x".
    old += QLatin1Char('|');
    old += value;
    return i;
}

void TLabelList::Clear()
{
    m_labels.clear();
    m_index.Clear();
}

void TLabelList::Reserve(int n)
{
    // A negative number would turn into a huge size_t in the call below.
    if (n <= 0)
        return;
    m_labels.reserve(size_t(n));
    m_index.Reserve(n);
}

QStringList TLabelList::Names() const
{
    QStringList names;
    names.reserve(Count());
    for (const TLabel& label : m_labels)
        names.append(label.Name);
    return names;
}
