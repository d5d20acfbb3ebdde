#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Writes the document XML straight into a sink, in the exact text layout of the document
// files: CR LF line ends, two spaces of indent per level, empty elements self-closed, text
// elements on one line, Base64 elements broken into indented lines of 76 characters.
// Output is buffered and handed to the sink in large pieces; once the sink refuses a write,
// everything after it is dropped and ok() turns false.
class XmlWriter {
  public:
    using Sink = std::function<bool(const char *data, size_t size)>;

    explicit XmlWriter(Sink sink);

    void declaration(const char *text);
    void startElement(const char *name);
    void startElement(const std::string &name) { startElement(name.c_str()); }
    // Only between startElement and the element's first child or content.
    void attribute(const char *name, const std::string &value);
    void endElement();

    // A whole element with text content, self-closed when the text is empty.
    void textElement(const char *name, const std::string &text);
    // A whole element holding the Base64 of `data`, self-closed when there is none.
    void base64Element(const std::string &name, const char *data, size_t size);
    void base64Element(const std::string &name, const QByteArray &data) {
        base64Element(name, data.constData(), size_t(data.size()));
    }

    // Hands the rest to the sink; false when any write failed.
    bool flush();
    bool ok() const { return m_ok; }

  private:
    void closeStartTag();
    // The closing tag of the innermost element, right after its content.
    void closeContentElement();
    void appendIndent(size_t level);
    void appendEscaped(const std::string &text);
    void flushIfLarge();

    Sink m_sink;
    std::string m_buffer;
    std::vector<std::string> m_open;
    bool m_startTagOpen = false;
    bool m_ok = true;
};
