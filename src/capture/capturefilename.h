#pragma once

#include <QDateTime>
#include <QString>

// n as at least two decimal digits: 7 gives "07", 12 gives "12".
QString TwoDigits(int n);

// The dated name of a capture file, "2024-03-07_09-05-01.png" for 7 March 2024 at 09:05:01.
QString CaptureFileName(const QDateTime &when);
