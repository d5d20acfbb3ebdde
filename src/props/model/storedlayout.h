#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A layout file that must exist could not be read: "Cannot open file "%s". %s".
class TLayoutFileError : public std::runtime_error {
  public:
    explicit TLayoutFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// A stored arrangement of the property panel as the program reads it at start: the layout
// file's bytes and the toolbar size from its companion INI file (the layout file's name
// followed by ".ini", section "MAIN").
struct TStoredLayout {
    QString LayoutName;
    QByteArray LayoutStream;
    int FormWidth = 100;
    int FormHeight = 100;

    // The folder "Layouts" beside the executable.
    static QString DefaultFolder();
    // Reads `name` and its INI companion from `folder` (the default folder when empty).
    // A missing or unreadable layout file throws TLayoutFileError; a missing INI file or
    // key gives 100.
    static TStoredLayout Read(const QString &name, const QString &folder = QString());
    // Writes a layout file and then its companion; false with the reason in `error` when
    // the layout file cannot be written (the companion is then left alone).
    static bool Write(const QString &fileName, const QByteArray &stream, int formWidth, int formHeight,
                      QString *error);
};
