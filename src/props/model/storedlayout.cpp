/*
 * Loads and saves a stored panel arrangement: the layout file's bytes, plus the toolbar width and
 * height kept under section MAIN of a companion file named after it with ".ini" appended. Read
 * throws when the layout file cannot be opened; Write reports failure through its return value.
 */
#include "storedlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

QString TStoredLayout::DefaultFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Layouts"));
}

TStoredLayout TStoredLayout::Read(const QString &name, const QString &folder) {
    const QString dir = folder.isEmpty() ? DefaultFolder() : folder;
    const QString path = QDir(dir).filePath(name);
    TStoredLayout out;
    out.LayoutName = name;
    QFile file(path);
    // Arrangements are small; anything larger is not one of ours.
    if (!file.open(QIODevice::ReadOnly))
        throw TLayoutFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // At most one mebibyte is read; whatever follows in a larger file is left out of LayoutStream.
    out.LayoutStream = file.read(1024 * 1024);
    const QString ini = path + QStringLiteral(".ini");
    if (QFile::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        bool ok = false;
        // A missing key or a non-numeric value leaves ok false, so the field keeps its default of
        // 100.
        const int w = settings.value(QStringLiteral("MAIN/FormWidth")).toInt(&ok);
        if (ok)
            out.FormWidth = w;
        const int h = settings.value(QStringLiteral("MAIN/FormHeight")).toInt(&ok);
        if (ok)
            out.FormHeight = h;
    }
    return out;
}

bool TStoredLayout::Write(const QString &fileName, const QByteArray &stream, int formWidth, int formHeight,
                          QString *error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier layout file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QSettings settings(fileName + QStringLiteral(".ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MAIN/FormWidth"), formWidth);
    settings.setValue(QStringLiteral("MAIN/FormHeight"), formHeight);
    // sync writes the companion now, so status tells whether it could be saved.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("the size file \"%1.ini\" cannot be written").arg(fileName);
        return false;
    }
    return true;
}
