/*
 * Run wraps a call and turns any escaping exception into a Report and a false result. Report logs,
 * shows a message, then calls OnException, swallowing whatever these throw.
 */
#include "crashreporter.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

#include <exception>

Q_LOGGING_CATEGORY(lcCrash, "slatewise.errors")

TCrashReporter::TCrashReporter() {
    ShowMessage = [](const QString &message) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), message);
    };
}

bool TCrashReporter::Run(const std::function<bool()> &deliver) noexcept {
    try {
        return deliver();
    } catch (const std::exception &e) {
        Report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Report(QStringLiteral("unknown exception"));
    }
    return false;
}

void TCrashReporter::Report(const QString &what) noexcept {
    try {
        qCCritical(lcCrash).noquote() << "unexpected error:" << what;
        // A message box runs a nested event loop whose handlers may Report again; while showing is
        // set those are logged but get no box of their own.
        if (!showing && ShowMessage) {
            showing = true;
            try {
                ShowMessage(QStringLiteral("An unexpected error occurred:\n%1").arg(what));
            } catch (...) {
            }
            showing = false;
        }
        if (OnException)
            OnException();
    } catch (...) {
        showing = false;
    }
}
