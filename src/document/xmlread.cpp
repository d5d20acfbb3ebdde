/*
 * Looks up elements and attributes in a pugixml tree by name with ASCII letter case ignored,
 * collects elements named by a prefix plus a decimal index, joins an element's text pieces and
 * parses the format's 32-bit integers. Every name comparison goes through namesEqual, so callers
 * may spell names in any case.
 */
#include "xmlread.h"

#include <cctype>
#include <cstring>

namespace {

// Folds only ASCII capitals; every other byte, UTF-8 sequences included, is compared exactly.
inline char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isElement(const pugi::xml_node &n) {
    return n.type() == pugi::node_element;
}

// The index after `prefix` in `name`, or -1 when the name is not prefix + canonical decimal.
qint64 indexAfterPrefix(const char *name, const char *prefix) {
    // A name shorter than the prefix fails here, since its terminator cannot match a prefix
    // character.
    for (; *prefix; ++prefix, ++name) {
        if (lower(*name) != lower(*prefix))
            return -1;
    }
    // Rejects an empty index and leading zeros: with prefix "Item", "item12" gives 12 and "item0"
    // gives 0, but "item" and "item07" give -1.
    if (!*name || (name[0] == '0' && name[1]))
        return -1;
    qint64 v = 0;
    // At most ten digits keeps the value well inside qint64; any non-digit ends the match with -1.
    for (int digits = 0; *name; ++name, ++digits) {
        if (*name < '0' || *name > '9' || digits >= 10)
            return -1;
        v = v * 10 + (*name - '0');
    }
    return v;
}

} // namespace

// The loop stops at the shorter string, and the terminator comparison then makes "Page" and
// "PAGES" unequal while "page" and "PAGE" are equal.
bool XmlRead::namesEqual(const char *a, const char *b) {
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b))
            return false;
    }
    return *a == *b;
}

pugi::xml_node XmlRead::findDescendant(const pugi::xml_node &node, const char *name) {
    return node.find_node(
        [name](const pugi::xml_node &n) { return isElement(n) && namesEqual(n.name(), name); });
}

pugi::xml_node XmlRead::findChild(const pugi::xml_node &node, const char *name) {
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (isElement(n) && namesEqual(n.name(), name))
            return n;
    }
    return pugi::xml_node();
}

pugi::xml_attribute XmlRead::findAttribute(const pugi::xml_node &node, const char *name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (namesEqual(a.name(), name))
            return a;
    }
    return pugi::xml_attribute();
}

std::map<qint64, pugi::xml_node> XmlRead::findIndexed(const pugi::xml_node &node, const char *prefix,
                                                      qint64 count) {
    std::map<qint64, pugi::xml_node> found;
    // The callback always returns false, so find_node walks every descendant; emplace keeps the
    // first element found for an index and drops later ones.
    node.find_node([&](const pugi::xml_node &n) {
        if (isElement(n)) {
            const qint64 i = indexAfterPrefix(n.name(), prefix);
            if (i >= 0 && i < count)
                found.emplace(i, n);
        }
        return false;
    });
    return found;
}

const char *XmlRead::elementText(const pugi::xml_node &node, std::string &scratch, size_t *size) {
    pugi::xml_node only;
    int parts = 0;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            only = n;
            ++parts;
        }
    }
    // With zero or one text piece the result points into the document, or at a literal empty
    // string, and scratch is not touched.
    if (parts <= 1) {
        const char *text = only ? only.value() : "";
        *size = std::strlen(text);
        return text;
    }
    // Pieces split by a comment or a child element, as in "ab<!--x-->cd", are joined into scratch
    // as "abcd"; the pointer lives until scratch next changes.
    scratch.clear();
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            scratch += n.value();
    }
    *size = scratch.size();
    return scratch.c_str();
}

bool XmlRead::parseInteger(const char *text, qint32 *value) {
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int base = 10;
    // A sign may precede either hex marker, so "-$10" gives -16.
    if (*text == '$') {
        base = 16;
        ++text;
    } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    quint64 v = 0;
    int digits = 0;
    for (;; ++text) {
        const char c = *text;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && lower(c) >= 'a' && lower(c) <= 'f')
            d = lower(c) - 'a' + 10;
        else
            break;
        v = v * quint64(base) + quint64(d);
        // Fails as soon as the magnitude passes 32 bits, before v could overflow.
        if (++digits > 20 || v > 0xFFFFFFFFull)
            return false;
    }
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // Trailing non-space characters or no digits fail, so "12px", "" and "0x" are rejected.
    if (*text || digits == 0)
        return false;
    // Decimal keeps the signed range: "2147483648" fails while "-2147483648" passes; hex is only
    // held to 32 bits.
    if (base == 10 && v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    // Negating in unsigned arithmetic avoids signed overflow for -2147483648; the bit pattern is
    // then read as signed.
    const quint32 bits = negative ? quint32(0u - quint32(v)) : quint32(v);
    *value = qint32(bits);
    return true;
}

qint32 XmlRead::integerOr(const char *text, qint32 fallback) {
    qint32 v;
    return parseInteger(text, &v) ? v : fallback;
}
