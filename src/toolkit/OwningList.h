// A list that owns its items: removing an item or clearing the list frees
// it, and the list frees what it still holds when it goes. The list of open
// decks (TListDeck = TOwningList<TDeck>) and the deck's list of rendered HTML
// images (TListHImage) are such lists.
#pragma once

#include <memory>
#include <vector>

template <class T>
class TOwningList {
public:
    TOwningList() = default;
    TOwningList(TOwningList&&) noexcept = default;
    TOwningList& operator=(TOwningList&&) noexcept = default;
    ~TOwningList() { Clear(); }

    // Takes the item and returns its index; an empty pointer is refused (-1),
    // so the list never holds an empty item.
    int Add(std::unique_ptr<T> item)
    {
        if (!item)
            return -1;
        m_items.push_back(std::move(item));
        return int(m_items.size()) - 1;
    }
    // The item at index, nullptr outside the list.
    T* Get(int index) const
    {
        return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
    }
    // Frees the item at index and removes it; false outside the list.
    bool Delete(int index)
    {
        if (index < 0 || index >= Count())
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    // Removes the item at index and hands it over; empty outside the list.
    std::unique_ptr<T> Take(int index)
    {
        if (index < 0 || index >= Count())
            return nullptr;
        std::unique_ptr<T> item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    // Puts the item at index (0 .. Count()), the later ones one further on;
    // false, with the item freed, for an empty pointer or another index.
    bool Insert(int index, std::unique_ptr<T> item)
    {
        if (!item || index < 0 || index > Count())
            return false;
        m_items.insert(m_items.begin() + index, std::move(item));
        return true;
    }
    // Frees every item, first to last.
    void Clear()
    {
        for (auto& item : m_items)
            item.reset();
        m_items.clear();
    }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
