#pragma once

#include <functional>

class QIODevice;
class TkxStoredItem;

// The notifications of a stored item. An item copies them when it is created, so that
// OnCreate can be observed too; afterwards they are assigned on the item itself.
struct TkxStoredItemEvents {
    std::function<void(TkxStoredItem *Sender)> OnCreate;
    std::function<void(TkxStoredItem *Sender)> OnDestroy;
    std::function<void(TkxStoredItem *Sender, QIODevice *Stream)> OnBeforeLoad;
    std::function<void(TkxStoredItem *Sender)> OnAfterLoad;
    std::function<void(TkxStoredItem *Sender, QIODevice *Stream)> OnBeforeSave;
    std::function<void(TkxStoredItem *Sender)> OnAfterSave;
};
