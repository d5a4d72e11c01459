// The labels of a deck: one record per label (its name, as stored, usually
// upper case in square brackets, and its value, a sequence being its
// elements joined by "|"), in the order they were first defined, with an
// index of the case-folded names beside the list. Looking a name up costs
// the same however many labels there are, so a label pass that defines and
// reads n labels does linear work. The index (TNameIndex) keeps part of each
// name's hash beside its number, so that a lookup reads a name only when the
// hashes agree.
#pragma once

#include "toolkit/NameIndex.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct TLabel {
    QString Name;
    QString Value;
};

class TLabelList {
public:
    int Count() const { return int(m_labels.size()); }
    bool IsEmpty() const { return m_labels.empty(); }
    const TLabel& At(int i) const { return m_labels[size_t(i)]; }
    const QString& Name(int i) const { return m_labels[size_t(i)].Name; }
    const QString& Value(int i) const { return m_labels[size_t(i)].Value; }

    // The index of the label called name, in any case; -1 when none.
    int IndexOf(const QString& name) const;
    bool Contains(const QString& name) const { return IndexOf(name) >= 0; }
    // Readies a coming lookup of the name (TNameIndex::Prefetch).
    void Prefetch(const QString& name) const;
    // The value of the label, or nullptr when there is none.
    const QString* Find(const QString& name) const;
    // The value of the label; empty when there is none.
    QString ValueOf(const QString& name) const;

    // A new label at the end, or the existing one's value replaced; the index.
    int Set(const QString& name, const QString& value);
    // A label the caller found missing, added at the end without a second
    // search; the index.
    int AddNew(const QString& name, const QString& value);
    // A new label takes the value; an existing one gets "|" + value.
    int Append(const QString& name, const QString& value);
    void SetValue(int i, const QString& value) { m_labels[size_t(i)].Value = value; }
    void Clear();
    void Reserve(int n);

    // The names, in order (for traces and tests).
    QStringList Names() const;

    auto begin() const { return m_labels.cbegin(); }
    auto end() const { return m_labels.cend(); }

private:
    // The label whose name folds to folded (hash its hash); -1 when none.
    int IndexOfFolded(QStringView folded, size_t hash) const;

    std::vector<TLabel> m_labels;
    TNameIndex m_index; // of the case-folded names
};
