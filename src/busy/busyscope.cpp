#include "busyscope.h"

#include "busy.h"

BusyScope::BusyScope(const QString &Text, int Kind, std::function<void()> HideVectorLayer,
                     std::function<void()> ShowVectorLayer)
    : showVectorLayer(std::move(ShowVectorLayer)) {
    BeginBusy(Text, Kind, HideVectorLayer);
}

BusyScope::~BusyScope() {
    try {
        EndBusy(showVectorLayer);
    } catch (...) {
        // A destructor must not throw; the busy count is already down.
    }
}
