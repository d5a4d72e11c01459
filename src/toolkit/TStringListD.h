// The string list used for every parameter and value list: items with an
// attached value object, sorting, name=value access and the language's own
// quote-aware split and join.
#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <vector>

class TStringListD {
public:
    enum class Duplicates { Ignore, Accept, Error };

    struct Item {
        QString text;
        std::any object; // a value object kept with the item; empty when none
    };

    TStringListD() = default;
    explicit TStringListD(const QStringList& items);

    // Plain list operations.
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const QString& operator[](int i) const { return m_items[size_t(i)].text; }
    const QString& Get(int i) const { return m_items[size_t(i)].text; }
    void Put(int i, const QString& text);
    // Appends (or, in a sorted list, inserts in order) and returns the index;
    // a sorted list that rejects duplicates returns the existing index
    // (Duplicates::Ignore) or -1 (Duplicates::Error).
    int Add(const QString& text);
    int AddObject(const QString& text, std::any object);
    void AddStrings(const TStringListD& other);
    void AddStrings(const QStringList& other);
    void Insert(int i, const QString& text);
    void InsertObject(int i, const QString& text, std::any object);
    void Delete(int i);
    void Clear() { m_items.clear(); }
    void Exchange(int i, int j);
    void Move(int from, int to);
    void Reserve(int n) { m_items.reserve(size_t(n > 0 ? n : 0)); }

    // Attached objects; ObjectAs gives nullptr when the item holds no T.
    std::any& Object(int i) { return m_items[size_t(i)].object; }
    const std::any& Object(int i) const { return m_items[size_t(i)].object; }
    void SetObject(int i, std::any object) { m_items[size_t(i)].object = std::move(object); }
    template <class T> T* ObjectAs(int i) { return std::any_cast<T>(&m_items[size_t(i)].object); }
    template <class T> const T* ObjectAs(int i) const { return std::any_cast<T>(&m_items[size_t(i)].object); }

    // Search and order. Comparisons follow CaseSensitive (off by default);
    // they compare code points (after case folding when case-insensitive), so
    // the order does not depend on the system locale.
    int IndexOf(const QString& text) const;
    // Binary search of a sorted list: true when found; index is the first
    // match or the place where text would be inserted.
    bool Find(const QString& text, int& index) const;
    void Sort();
    void CustomSort(const std::function<bool(const Item&, const Item&)>& less);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    Duplicates DuplicatesMode() const { return m_duplicates; }
    void SetDuplicates(Duplicates mode) { m_duplicates = mode; }
    int Compare(const QString& a, const QString& b) const;

    // name=value access.
    QString Name(int i) const;
    QString ValueFromIndex(int i) const;
    int IndexOfName(const QString& name) const;
    QString Value(const QString& name) const;
    // An empty value removes the entry, a new name is appended.
    void SetValue(const QString& name, const QString& value);

    // Lines: Text() writes each item followed by "\n"; SetText splits at
    // CR LF, CR or LF.
    QString Text() const;
    void SetText(const QString& text);
    QStringList ToStringList() const;

    // Delimited text with the language's quoting rules.
    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar delimiter) { m_delimiter = delimiter; }
    QChar QuoteChar() const { return m_quote; }
    void SetQuoteChar(QChar quote) { m_quote = quote; }
    bool SkipBlanks() const { return m_skipBlanks; }
    void SetSkipBlanks(bool value) { m_skipBlanks = value; }
    void SetDelimitedText(const QString& text);
    // Items holding the quote or the delimiter are written between quotes, with
    // inner quotes left single: the form other readers of our files expect.
    QString GetDelimitedText() const;
    // For the program's own round trips: SetDelimitedText gives back exactly
    // these items (inner quotes doubled, leading blanks and segment marks
    // protected). A "|" list cannot quote, so there an item must not hold "|"
    // or begin with a blank.
    QString GetDelimitedTextLossless() const;
    void SetCommaText(const QString& text);
    QString GetCommaText() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Item> m_items;
    QChar m_delimiter = QLatin1Char(',');
    QChar m_quote = QLatin1Char('"');
    bool m_skipBlanks = true;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    Duplicates m_duplicates = Duplicates::Ignore;
};

// Splits text at delimiter with the list's rules (blanks skipped between
// items, double quotes, "|" never quoting) without keeping a list object.
QStringList SplitDelimited(const QString& text, QChar delimiter = QLatin1Char(','));
// Joins items with the list's quoting rules.
QString JoinDelimited(const QStringList& items, QChar delimiter = QLatin1Char(','));
// Splits text the way plain string lists always have (linked-data rows,
// alignment lists): double quotes honoured (doubled inside), but an unquoted
// item also ends at a blank or control character, and blanks between items
// are skipped, so "a b" gives two items. The delimiter itself is never
// skipped, so empty cells of tab-separated rows keep their places.
QStringList SplitStandardDelimited(const QString& text, QChar delimiter);
