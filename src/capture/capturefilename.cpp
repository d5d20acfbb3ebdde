/*
 * Builds a capture file name from a date and time, with every field but the year padded to two
 * digits.
 */
#include "capturefilename.h"

QString TwoDigits(int n) {
    if (n > 9)
        return QString::number(n);
    return QStringLiteral("0") + QString::number(n);
}

QString CaptureFileName(const QDateTime &when) {
    const QDate date = when.date();
    const QTime time = when.time();
    // asprintf takes C strings, so each padded QString passes through qUtf8Printable.
    return QString::asprintf("%d-%s-%s_%s-%s-%s.png", date.year(), qUtf8Printable(TwoDigits(date.month())),
                             qUtf8Printable(TwoDigits(date.day())), qUtf8Printable(TwoDigits(time.hour())),
                             qUtf8Printable(TwoDigits(time.minute())),
                             qUtf8Printable(TwoDigits(time.second())));
}
