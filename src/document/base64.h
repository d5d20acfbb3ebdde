#pragma once

#include <QByteArray>

#include <cstddef>
#include <string>

// Base64 in the document layout: the standard alphabet with "=" padding, lines of 76
// characters. Each line is preceded by CR LF and `indent`, and CR LF and `indent` follow
// the last one, so that the closing tag stands on its own line. Nothing is appended for
// empty data.
void appendBase64Lines(std::string &out, const char *data, size_t size, const std::string &indent);

// Decodes Base64 after dropping every space, tab, CR and LF. False when what remains is not
// a multiple of 4 characters, holds a character outside the alphabet, or is padded anywhere
// but at its end; `out` is then unspecified.
bool decodeBase64(const char *text, size_t size, QByteArray &out);
