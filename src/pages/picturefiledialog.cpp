/*
 * Builds the open-dialog filter from the formats QImageReader reports, runs the standard Qt open
 * dialog with it, and loads a chosen file as an opaque RGB32 background picture. Run builds the
 * filter again on every call, so it follows whatever formats the reader reports at that moment.
 */
#include "picturefiledialog.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

namespace PictureFileDialog {

QString Filter() {
    QStringList all;
    QStringList each;
    // Each reported format, e.g. "png", yields the pattern "*.png" for the combined entry and its
    // own entry "PNG (*.png)".
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format);
        all << pattern;
        each << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(format).toUpper(), pattern);
    }
    QStringList filters;
    filters << QStringLiteral("All supported pictures (%1)").arg(all.join(QLatin1Char(' ')));
    filters << QStringLiteral("All files (*)");
    filters << each;
    // Qt's file dialog separates filter entries with ";;".
    return filters.join(QStringLiteral(";;"));
}

QString Run(QWidget *parent, const QString &title, const QString &folder) {
    return QFileDialog::getOpenFileName(parent, title, folder, Filter());
}

QImage ReadAsBackground(const QString &fileName) {
    QImageReader reader(fileName);
    // Applies the file's orientation metadata, such as EXIF rotation, so photos come out upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // Drawing onto a white-filled RGB32 image blends partly transparent pixels with white instead
    // of simply dropping their alpha.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    return flat;
}

} // namespace PictureFileDialog
