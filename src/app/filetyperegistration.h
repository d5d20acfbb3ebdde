#pragma once

#include <QByteArray>
#include <QString>

// Makes the desktop open ".slate" and ".xslate" documents with a given executable: a
// shared-mime-info package, a desktop entry and the program icon under a data folder
// ($XDG_DATA_HOME), then the desktop's database tools when they are installed.
class TFileTypeRegistration {
  public:
    static QString MimePackagePath(const QString &dataHome);
    static QString DesktopEntryPath(const QString &dataHome);
    static QString IconPath(const QString &dataHome);
    // The link through which the desktop entry runs a program whose path holds a "%".
    static QString LauncherPath(const QString &dataHome);

    static QByteArray MimePackage();
    static QByteArray DesktopEntry(const QString &executable);
    // The executable path quoted for a desktop entry's Exec key.
    static QString QuoteExecArgument(const QString &argument);

    // Writes the files in order and stops at the first failure, leaving what was written.
    // An empty icon is not written. Returns false on a failure.
    static bool Write(const QString &dataHome, const QString &executable, const QByteArray &iconSvg);
    // Starts update-mime-database and update-desktop-database on the folders, detached and
    // without a shell; missing tools are skipped.
    static void UpdateDatabases(const QString &dataHome);
};
