#pragma once

#include <QString>

#include <functional>

// The program's last line against an exception escaping an event handler: it is logged,
// shown to the user once (never a second box while one is open), and then OnException
// runs so that the toolbar comes back to the front.
class TCrashReporter {
  public:
    TCrashReporter();

    // Runs `deliver` and returns its result; false when it threw.
    bool Run(const std::function<bool()> &deliver) noexcept;
    void Report(const QString &what) noexcept;

    std::function<void(const QString &message)> ShowMessage;
    std::function<void()> OnException;

  private:
    bool showing = false;
};
