#pragma once

#include "crashreporter.h"
#include "windowstacking.h"

#include <QApplication>

// The application object: every event goes through the crash reporter.
class TSlatewiseApplication : public QApplication {
    Q_OBJECT
  public:
    TSlatewiseApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
    TCrashReporter &CrashReporter() { return crashReporter; }

  private:
    TCrashReporter crashReporter;
    TWindowStacking windowStacking;
};
