/*
 * Reads one value from an INI file and turns text into an integer. readString scans the file line
 * by line, tracking whether it is inside the wanted section, and returns the first matching key's
 * value. readInteger passes that text to parseInteger, which accepts an optional sign and then a
 * decimal, "$" or "0x" hexadecimal number within the int range.
 */
#include "inireader.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <climits>

std::optional<QString> IniReader::readString(const QString &path, const QString &section,
                                             const QString &key) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Configuration files are small; a huge file is not one of ours.
    if (file.size() > 1024 * 1024)
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    bool inSection = false;
    // Splitting on '\n' alone also handles CRLF files, because trimming drops the remaining '\r'.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // A header without a closing bracket takes the rest of the line as its name; "[]"
            // gives an empty name.
            const QStringView name = close > 0 ? line.mid(1, close - 1).trimmed() : line.mid(1);
            // Each header resets the flag, so a section that appears again later in the file is
            // searched again.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Keys before the first header never match, since inSection starts false.
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Only the first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c".
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed().toString();
    }
    return std::nullopt;
}

std::optional<int> IniReader::parseInteger(const QString &raw) {
    QString text = raw.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        const bool digit = base == 10 ? c.isDigit() : std::isxdigit(c.toLatin1()) != 0;
        // The check above 127 rejects non-ASCII digits, which isDigit would accept.
        if (!digit || c.unicode() > 127)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, base);
    // The magnitude may reach INT_MAX + 1 only when negative: "-$80000000" gives 2147483648 and
    // returns INT_MIN, while "2147483648" fails.
    if (!ok || value > qlonglong(INT_MAX) + (negative ? 1 : 0))
        return std::nullopt;
    return int(negative ? -value : value);
}

std::optional<int> IniReader::readInteger(const QString &path, const QString &section, const QString &key) {
    const auto text = readString(path, section, key);
    if (!text)
        return std::nullopt;
    return parseInteger(*text);
}
