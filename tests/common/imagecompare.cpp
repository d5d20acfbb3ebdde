/*
 * Pixel comparison for picture tests that keeps failing pictures for inspection. compareImages
 * converts both inputs to ARGB32, so inputs of different formats are compared by channel value. It
 * counts the pixels where any channel differs by more than tolerance, and on a size mismatch or
 * too many bad pixels it writes <name>_actual.png and <name>_expected.png into testOutputDir.
 */
#include "imagecompare.h"

#include <QDir>

#include <cstdlib>

QString testOutputDir() {
    // The folder is created on each call so callers can write into it at once; mkpath also
    // succeeds when the folder already exists.
    QDir().mkpath(QStringLiteral(SW_TEST_OUTPUT_DIR));
    return QStringLiteral(SW_TEST_OUTPUT_DIR);
}

bool compareImages(const QImage &actualIn, const QImage &expectedIn, const QString &name, int tolerance,
                   int maxBadPixels, QString *message) {
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedIn.convertToFormat(QImage::Format_ARGB32);
    QString why;
    int bad = 0;
    if (actual.size() != expected.size()) {
        why = QStringLiteral("size %1x%2, expected %3x%4")
                  .arg(actual.width())
                  .arg(actual.height())
                  .arg(expected.width())
                  .arg(expected.height());
    } else {
        for (int y = 0; y < actual.height(); ++y) {
            // In ARGB32 each pixel is one QRgb, so a scan line can be read as an array of width
            // QRgb values.
            const QRgb *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
            const QRgb *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
            for (int x = 0; x < actual.width(); ++x) {
                if (std::abs(qRed(a[x]) - qRed(e[x])) > tolerance ||
                    std::abs(qGreen(a[x]) - qGreen(e[x])) > tolerance ||
                    std::abs(qBlue(a[x]) - qBlue(e[x])) > tolerance ||
                    std::abs(qAlpha(a[x]) - qAlpha(e[x])) > tolerance)
                    ++bad;
            }
        }
        // With tolerance 2 and maxBadPixels 5, six pixels off by 3 fail and five pass.
        if (bad > maxBadPixels)
            why = QStringLiteral("%1 pixels differ (at most %2 allowed)").arg(bad).arg(maxBadPixels);
    }
    if (why.isEmpty())
        return true;
    const QString dir = testOutputDir();
    const QString actualPath = dir + QLatin1Char('/') + name + QStringLiteral("_actual.png");
    const QString expectedPath = dir + QLatin1Char('/') + name + QStringLiteral("_expected.png");
    actual.save(actualPath);
    expected.save(expectedPath);
    // The message is optional; the pictures are written whether or not a caller asks for it.
    if (message)
        *message = why + QStringLiteral("; actual picture: ") + actualPath;
    return false;
}
