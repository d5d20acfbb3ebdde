#pragma once

#include <QImage>
#include <QString>

// Compares two pictures pixel by pixel. A pixel matches when every channel differs by at
// most `tolerance`; at most `maxBadPixels` may differ (anti-aliased edges). On failure
// the actual picture is written to the test output folder beside a copy of the expected
// one, and `message` says where.
bool compareImages(const QImage &actual, const QImage &expected, const QString &name, int tolerance,
                   int maxBadPixels, QString *message);

// Folder for pictures written by failing tests.
QString testOutputDir();
