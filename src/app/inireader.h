#pragma once

#include <QString>

#include <optional>

// Reads single values from INI text the way the classic profile functions do: section and
// key names compare without letter case, the first matching key wins, and blanks around
// names and values do not count.
class IniReader {
  public:
    // The value's text, or nothing when the file, section or key is missing or unreadable.
    static std::optional<QString> readString(const QString &path, const QString &section, const QString &key);
    // The value as a decimal (optionally signed) or "$"/"0x" hexadecimal integer; nothing
    // when it is missing or not an integer.
    static std::optional<int> readInteger(const QString &path, const QString &section, const QString &key);
    static std::optional<int> parseInteger(const QString &text);
};
