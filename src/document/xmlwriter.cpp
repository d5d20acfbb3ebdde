/*
 * Builds the XML text in m_buffer and hands it to the sink whenever it reaches FlushSize. m_open
 * is the stack of open element names, which gives both the indent and each closing tag;
 * m_startTagOpen records that the last start tag still lacks its ">", so attributes can follow or
 * the element can be self-closed. Every startElement needs a matching endElement.
 */
#include "xmlwriter.h"

#include "base64.h"

namespace {
// 1 MiB flush threshold; the reserve adds 4 KB of headroom for the element that crosses it.
constexpr size_t FlushSize = 1 << 20;
constexpr char LineEnd[] = "\r\n";
} // namespace

XmlWriter::XmlWriter(Sink sink) : m_sink(std::move(sink)) {
    m_buffer.reserve(FlushSize + 4096);
}

void XmlWriter::declaration(const char *text) {
    m_buffer += text;
    m_buffer += LineEnd;
}

// Runs before a child starts, giving the parent its ">" and line end.
void XmlWriter::closeStartTag() {
    if (m_startTagOpen) {
        m_buffer += '>';
        m_buffer += LineEnd;
        m_startTagOpen = false;
    }
}

void XmlWriter::appendIndent(size_t level) {
    m_buffer.append(level * 2, ' ');
}

// Only attribute values and text pass through here; element names are appended as given, and bytes
// other than the five listed, control characters included, are copied unchanged.
void XmlWriter::appendEscaped(const std::string &text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            m_buffer += "&amp;";
            break;
        case '<':
            m_buffer += "&lt;";
            break;
        case '>':
            m_buffer += "&gt;";
            break;
        case '\'':
            m_buffer += "&apos;";
            break;
        case '"':
            m_buffer += "&quot;";
            break;
        default:
            m_buffer += c;
        }
    }
}

void XmlWriter::startElement(const char *name) {
    closeStartTag();
    appendIndent(m_open.size());
    m_buffer += '<';
    m_buffer += name;
    m_open.emplace_back(name);
    m_startTagOpen = true;
}

void XmlWriter::attribute(const char *name, const std::string &value) {
    // Ignored once the start tag is closed, because the attribute would otherwise land in content.
    if (!m_startTagOpen)
        return;
    m_buffer += ' ';
    m_buffer += name;
    m_buffer += "=\"";
    appendEscaped(value);
    m_buffer += '"';
}

void XmlWriter::endElement() {
    if (m_open.empty())
        return;
    // Nothing was written inside, so "<name/>" replaces an open and close pair.
    if (m_startTagOpen) {
        m_buffer += "/>";
        m_startTagOpen = false;
    } else {
        // Depth minus one, because the element itself is still on the stack.
        appendIndent(m_open.size() - 1);
        m_buffer += "</";
        m_buffer += m_open.back();
        m_buffer += '>';
    }
    m_buffer += LineEnd;
    m_open.pop_back();
    flushIfLarge();
}

void XmlWriter::textElement(const char *name, const std::string &text) {
    startElement(name);
    if (!text.empty()) {
        // The ">" is written without a line end, so text and closing tag stay on the start tag's
        // line.
        m_buffer += '>';
        m_startTagOpen = false;
        appendEscaped(text);
        closeContentElement();
        return;
    }
    endElement();
}

void XmlWriter::base64Element(const std::string &name, const char *data, size_t size) {
    startElement(name);
    if (size == 0) {
        endElement();
        return;
    }
    m_buffer += '>';
    m_startTagOpen = false;
    // The element's own level, used as the indent of each Base64 line.
    std::string indent((m_open.size() - 1) * 2, ' ');
    // Large pictures would double the buffer; hand over what is pending first.
    if (m_buffer.size() + size * 2 > FlushSize)
        flush();
    appendBase64Lines(m_buffer, data, size, indent);
    closeContentElement();
}

void XmlWriter::closeContentElement() {
    m_buffer += "</";
    m_buffer += m_open.back();
    m_buffer += '>';
    m_buffer += LineEnd;
    m_open.pop_back();
    flushIfLarge();
}

void XmlWriter::flushIfLarge() {
    if (m_buffer.size() >= FlushSize)
        flush();
}

bool XmlWriter::flush() {
    // After the first refused write the sink is never called again, yet the buffer is still
    // cleared so memory stays bounded.
    if (m_ok && !m_buffer.empty())
        m_ok = m_sink(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    // A buffer grown past 4 MiB, as by a large Base64 element, is released instead of kept.
    if (m_buffer.capacity() > 4 * FlushSize)
        m_buffer.shrink_to_fit();
    return m_ok;
}
