/*
 * Encodes bytes as base64 text broken into indented CRLF lines, and decodes base64 text that may
 * contain spaces, tabs and line breaks. A lookup table built at compile time gives each byte its
 * six-bit value or marks it as whitespace, padding or invalid. The encoder sizes the string once
 * and writes through a pointer. The decoder writes into an oversized array and trims it once the
 * whole input has been checked.
 */
#include "base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t LineChars = 76;
// Fifty-seven bytes fill one 76-character line exactly, since every three bytes become four
// characters.
constexpr size_t LineBytes = LineChars / 4 * 3;

enum : int8_t { Invalid = -1, Space = -2, Pad = -3 };

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto &v : t)
        v = Invalid;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = Space;
    t['='] = Pad;
    return t;
}
constexpr std::array<int8_t, 256> DecodeTable = makeDecodeTable();

char *encodeGroups(const unsigned char *in, size_t size, char *out) {
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = Alphabet[v >> 18];
        *out++ = Alphabet[(v >> 12) & 63];
        *out++ = Alphabet[(v >> 6) & 63];
        *out++ = Alphabet[v & 63];
    }
    const size_t rest = size - i;
    // A one- or two-byte tail is zero-filled on the right and completed with one or two '='
    // characters.
    if (rest) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (rest == 2)
            v |= uint32_t(in[i + 1]) << 8;
        *out++ = Alphabet[v >> 18];
        *out++ = Alphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return out;
}

} // namespace

void appendBase64Lines(std::string &out, const char *data, size_t size, const std::string &indent) {
    if (size == 0)
        return;
    // For 100 bytes this gives 136 characters on 2 lines, and 3 breaks of CRLF plus indent: one
    // before each line and one after the last.
    const size_t chars = (size + 2) / 3 * 4;
    const size_t lines = (chars + LineChars - 1) / LineChars;
    const size_t breakSize = 2 + indent.size();
    const size_t start = out.size();
    out.resize(start + chars + (lines + 1) * breakSize);
    char *p = &out[start];
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    for (size_t done = 0; done < size; done += LineBytes) {
        *p++ = '\r';
        *p++ = '\n';
        p = std::copy(indent.begin(), indent.end(), p);
        p = encodeGroups(in + done, std::min(LineBytes, size - done), p);
    }
    *p++ = '\r';
    *p++ = '\n';
    std::copy(indent.begin(), indent.end(), p);
}

bool decodeBase64(const char *text, size_t size, QByteArray &out) {
    // Room for every whole group plus one more; trimmed to the bytes actually written.
    out.resize(qsizetype(size / 4 * 3 + 3));
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(text);
    const auto *end = src + size;
    uint32_t acc = 0;
    int count = 0; // characters of the current group
    int pads = 0;
    while (src < end) {
        const int8_t v = DecodeTable[*src++];
        if (v >= 0) {
            // A data character after a pad fails.
            if (pads)
                return false;
            // Each character adds six bits; four of them make the 24 bits of three bytes.
            acc = (acc << 6) | uint32_t(v);
            if (++count == 4) {
                *dst++ = static_cast<unsigned char>(acc >> 16);
                *dst++ = static_cast<unsigned char>(acc >> 8);
                *dst++ = static_cast<unsigned char>(acc);
                acc = 0;
                count = 0;
            }
        } else if (v == Space) {
            continue;
        } else if (v == Pad) {
            // Padding may only complete the last group, after at least two characters.
            if (count < 2)
                return false;
            ++pads;
            acc <<= 6;
            if (++count == 4) {
                *dst++ = static_cast<unsigned char>(acc >> 16);
                // A pad shifts in six zero bits: one pad leaves two real bytes, and two pads leave
                // only one.
                if (pads == 1)
                    *dst++ = static_cast<unsigned char>(acc >> 8);
                count = 0;
                // Anything but whitespace after the padded group is an error.
                while (src < end) {
                    if (DecodeTable[*src++] != Space)
                        return false;
                }
            }
        } else {
            return false;
        }
    }
    // An unfinished group, such as three characters without padding, fails.
    if (count != 0)
        return false;
    out.resize(qsizetype(dst - reinterpret_cast<unsigned char *>(out.data())));
    return true;
}
