#pragma once

#include <pugixml.hpp>

#include <QtGlobal>

#include <map>
#include <string>

// Lookups of the document reader: names compared without regard to letter case, element
// searches depth first in document order below (never at) the starting element, and the
// numbers of the format.
namespace XmlRead {

bool namesEqual(const char *a, const char *b);

// First element named `name` anywhere below `node`.
pugi::xml_node findDescendant(const pugi::xml_node &node, const char *name);
// First direct child element named `name`.
pugi::xml_node findChild(const pugi::xml_node &node, const char *name);
pugi::xml_attribute findAttribute(const pugi::xml_node &node, const char *name);

// The elements below `node` named `prefix` followed by a decimal index below `count`
// (written without leading zeros), the first of each index in document order, by index.
std::map<qint64, pugi::xml_node> findIndexed(const pugi::xml_node &node, const char *prefix, qint64 count);

// The element's text: its text and CDATA children joined. Points into the document when
// there is only one, else into `scratch`.
const char *elementText(const pugi::xml_node &node, std::string &scratch, size_t *size);

// A 32-bit integer: optional sign and decimal digits, or "$" or "0x" and hexadecimal
// digits (up to 32 bits, so "$FFFFFFFF" is -1); surrounding whitespace is ignored.
bool parseInteger(const char *text, qint32 *value);
qint32 integerOr(const char *text, qint32 fallback);

} // namespace XmlRead
