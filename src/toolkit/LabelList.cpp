#include "toolkit/LabelList.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Looks name up by its case-folded form without making a new string for
// it: ASCII is folded into a buffer on the stack (the label passes look
// names up on every line), anything else by QString::toCaseFolded, the
// form the keys are stored in.
QHash<QString, int>::const_iterator FindFolded(const QHash<QString, int>& index, const QString& name)
{
    const qsizetype n = name.size();
    const QChar* s = name.constData();
    QVarLengthArray<QChar, 64> folded(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80)
            return index.constFind(name.toCaseFolded());
        folded[i] = QChar((c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c);
    }
    return index.constFind(QString::fromRawData(folded.constData(), n));
}

} // namespace

QString TLabelList::Key(const QString& name)
{
    // ASCII (nearly every name) folds by lowering A to Z, as FindFolded
    // looks it up; anything else as QString::toCaseFolded folds it.
    if (!std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return name.toCaseFolded();
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        *out++ = QChar((u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u);
    }
    return key;
}

int TLabelList::IndexOf(const QString& name) const
{
    const auto found = FindFolded(m_index, name);
    return found == m_index.cend() ? -1 : *found;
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
    const auto found = FindFolded(m_index, name);
    if (found != m_index.cend()) {
        m_labels[size_t(*found)].Value = value;
        return *found;
    }
    return AddNew(name, value);
}

int TLabelList::AddNew(const QString& name, const QString& value)
{
    const int index = Count();
    m_labels.push_back({name, value});
    m_index.insert(Key(name), index);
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
    m_index.clear();
}

void TLabelList::Reserve(int n)
{
    if (n <= 0)
        return;
    m_labels.reserve(size_t(n));
    m_index.reserve(n);
}

QStringList TLabelList::Names() const
{
    QStringList names;
    names.reserve(Count());
    for (const TLabel& label : m_labels)
        names.append(label.Name);
    return names;
}
