/*
 * Names, makes and deletes the pages' image folders. name() joins the temporary folder with a
 * fresh braced upper-case UUID, make() creates it owner-only, and remove() deletes recursively
 * only a path whose last part has that GUID shape.
 */
#include "pagefolders.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
bool isGuidName(const QString &name) {
    if (name.size() != 38 || name.front() != QLatin1Char('{') || name.back() != QLatin1Char('}'))
        return false;
    // Positions 9, 14, 19 and 24 are the hyphens of the 8-4-4-4-12 layout; every other inner
    // character must be 0-9 or A-F, so a lower-case GUID is refused.
    for (int i = 1; i < 37; ++i) {
        const QChar c = name.at(i);
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (hyphen ? c != QLatin1Char('-') : !hex)
            return false;
    }
    return true;
}

} // namespace

QString PageFolders::name(const QString &tempFolder) {
    return tempFolder + QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QLatin1Char('/');
}

bool PageFolders::make(const QString &folder) {
    if (folder.isEmpty())
        return false;
    if (QDir(folder).exists())
        return true;
    return QDir().mkpath(folder) &&
           QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void PageFolders::remove(const QString &folder) {
    QString path = folder;
    // Trailing slashes are dropped so that dirName() yields the GUID and not an empty name.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!isGuidName(QDir(path).dirName()))
        return;
    QDir(path).removeRecursively();
}
