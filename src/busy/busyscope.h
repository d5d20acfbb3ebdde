#pragma once

#include <QString>

#include <functional>

// BeginBusy on construction, EndBusy on every way out of the scope, also by an exception.
class BusyScope {
  public:
    BusyScope(const QString &Text, int Kind, std::function<void()> HideVectorLayer = {},
              std::function<void()> ShowVectorLayer = {});
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

  private:
    std::function<void()> showVectorLayer;
};
