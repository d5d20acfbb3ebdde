#pragma once

#include "kxstorageevents.h"

#include <memory>
#include <vector>

class TkxStorage;
class TkxStoredItem;

// The ordered items of a storage; owns them.
class TkxStoredItems {
  public:
    explicit TkxStoredItems(TkxStorage *owner);
    ~TkxStoredItems();
    TkxStoredItems(const TkxStoredItems &) = delete;
    TkxStoredItems &operator=(const TkxStoredItems &) = delete;

    TkxStorage *Owner() const { return owner; }
    int Count() const { return int(items.size()); }
    // The item at Index, or null outside 0 <= Index < Count.
    TkxStoredItem *Items(int Index) const;
    int IndexOf(const TkxStoredItem *Item) const;

    TkxStoredItem *Add(const TkxStoredItemEvents &events = {});
    void Delete(int Index);
    void Clear();

  private:
    TkxStorage *owner;
    std::vector<std::unique_ptr<TkxStoredItem>> items;
};
