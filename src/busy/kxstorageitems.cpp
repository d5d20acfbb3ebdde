/*
 * Holds the storage's items in order and owns each through a unique_ptr: Add appends an item and
 * then runs its OnCreate, and Delete removes one by index. Clear, which the destructor also runs,
 * empties the list, and out-of-range indexes are ignored.
 */
#include "kxstorageitems.h"

#include "kxstorageitem.h"

TkxStoredItems::TkxStoredItems(TkxStorage *owner) : owner(owner) {}

TkxStoredItems::~TkxStoredItems() {
    Clear();
}

TkxStoredItem *TkxStoredItems::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        return nullptr;
    return items[size_t(Index)].get();
}

int TkxStoredItems::IndexOf(const TkxStoredItem *Item) const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == Item)
            return int(i);
    }
    return -1;
}

TkxStoredItem *TkxStoredItems::Add(const TkxStoredItemEvents &events) {
    // The item is listed before its OnCreate runs, so the handler sees it in place.
    items.emplace_back(new TkxStoredItem(this, events));
    TkxStoredItem *item = items.back().get();
    if (item->OnCreate)
        item->OnCreate(item);
    return item;
}

void TkxStoredItems::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        return;
    // Taken out first, so the item is destroyed only after erase, when the list no longer holds
    // it.
    std::unique_ptr<TkxStoredItem> gone = std::move(items[size_t(Index)]);
    items.erase(items.begin() + Index);
}

void TkxStoredItems::Clear() {
    while (!items.empty())
        Delete(Count() - 1);
}
