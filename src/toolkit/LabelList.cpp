#include "toolkit/LabelList.h"

int TLabelList::IndexOf(const QString& name) const
{
    const auto found = m_index.constFind(Key(name));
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
    const QString key = Key(name);
    const auto found = m_index.constFind(key);
    if (found != m_index.cend()) {
        m_labels[size_t(*found)].Value = value;
        return *found;
    }
    const int index = Count();
    m_labels.push_back({name, value});
    m_index.insert(key, index);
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
