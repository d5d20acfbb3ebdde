#include "slatewiseapplication.h"

TSlatewiseApplication::TSlatewiseApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Slatewise"));
    setApplicationDisplayName(QStringLiteral("Slatewise"));
    setOrganizationName(QStringLiteral("Veltrix"));
    setApplicationVersion(QStringLiteral("1.00"));
    setDesktopFileName(QStringLiteral("slatewise"));
    // The toolbar's close ends the program; the splash or the About window staying open
    // must not keep it alive, nor may closing them end it.
    setQuitOnLastWindowClosed(false);
}

bool TSlatewiseApplication::notify(QObject *receiver, QEvent *event) {
    return crashReporter.Run([&] { return QApplication::notify(receiver, event); });
}
