// Reading documents: LoadFromFile, LoadFromStream and the page reader.

#include "base64.h"
#include "bmpcodec.h"
#include "docxmlnames.h"
#include "growbuffer.h"
#include "swdocument.h"
#include "swpage.h"
#include "xmlread.h"
#include "zlibcodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <functional>

namespace {

// Lets the busy window animate between the steps of a long read.
void pumpMessages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString notFoundMessage(const QString &fileName) {
    return QStringLiteral("File \"%1\" not found.").arg(fileName);
}

QString formatMessage(const QString &fileName) {
    return QStringLiteral(
               "File \"%1\" has not valid Slatewise format\n\ror is saved in newer version of Slatewise.")
        .arg(fileName);
}

bool readAllBounded(QIODevice &in, GrowBuffer &out, qint64 limit) {
    if (!in.isSequential()) {
        const qint64 left = in.size() - in.pos();
        if (left > limit || !out.reserveMore(size_t(qMax<qint64>(left, 0)) + 1))
            return false;
    }
    for (;;) {
        if (!out.reserveMore(256 * 1024))
            return false;
        const qint64 got = in.read(out.tail(), qint64(out.freeSpace()));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.grow(size_t(got));
        if (qint64(out.size()) > limit)
            return false;
    }
}

// The first bytes of an element's Base64 (a picture's header) without decoding the rest.
QByteArray peekElementBase64(const pugi::xml_node &node, int bytes) {
    std::string scratch;
    size_t size = 0;
    const char *text = XmlRead::elementText(node, scratch, &size);
    std::string head;
    const size_t wanted = size_t((bytes + 2) / 3 * 4);
    for (size_t i = 0; i < size && head.size() < wanted; ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            head += c;
    }
    head.resize(head.size() / 4 * 4);
    QByteArray out;
    decodeBase64(head.data(), head.size(), out);
    return out;
}

bool decodeElementBase64(const pugi::xml_node &node, QByteArray &out) {
    std::string scratch;
    size_t size = 0;
    const char *text = XmlRead::elementText(node, scratch, &size);
    return decodeBase64(text, size, out);
}

const char *childText(const pugi::xml_node &page, const char *name) {
    const pugi::xml_node n = XmlRead::findChild(page, name);
    return n ? n.child_value() : "";
}

} // namespace

bool TSWPage::LoadFromXml(const pugi::xml_node &node) {
    try {
        m_backgroundStyle = quint8(XmlRead::integerOr(childText(node, DocXml::BackgroundStyle), 0));
        if (m_backgroundStyle == StyleColor) {
            const pugi::xml_node color = XmlRead::findChild(node, DocXml::BackgroundColor);
            qint32 v = 0;
            if (color && !XmlRead::parseInteger(color.child_value(), &v))
                return false;
            m_backgroundColor = SwColor(quint32(v));
        } else if (m_backgroundStyle == StylePicture) {
            m_backgroundImageStyle =
                quint8(XmlRead::integerOr(childText(node, DocXml::BackgroundImageStyle), ImageNormal));
            const pugi::xml_node image = XmlRead::findDescendant(node, DocXml::BackgroundImage);
            if (image) {
                const qint64 limit = m_document ? m_document->picturePixelLimit() : qint64(4096) * 4096;
                // Far larger than the screen is a hostile file, not a damaged value: the
                // whole document is refused, told by the header before the rest is decoded.
                if (bmpPixelCount(peekElementBase64(image, 54)) > limit) {
                    m_exceededLimits = true;
                    return false;
                }
                QByteArray bytes;
                if (!decodeElementBase64(image, bytes))
                    return false;
                // An empty element is a page whose picture was never set, as the writer
                // writes it; it must not cost the page its objects.
                if (!bytes.isEmpty()) {
                    QImage picture = decodeBmp(bytes, limit);
                    if (picture.isNull())
                        return false;
                    m_backgroundImage = picture;
                }
            }
        }

        const pugi::xml_node iev = XmlRead::findDescendant(node, DocXml::IEVData);
        if (iev) {
            QByteArray bytes;
            if (!decodeElementBase64(iev, bytes))
                return false;
            m_IEVData = bytes;
        }

        const qint32 count = XmlRead::integerOr(childText(node, DocXml::CustomImagesCount), 0);
        if (count > 0) {
            for (const auto &entry : XmlRead::findIndexed(node, DocXml::CustomImagePrefix, count)) {
                QByteArray bytes;
                if (!decodeElementBase64(entry.second, bytes))
                    return false;
                QFile file(PageImagesFolder() +
                           QString::fromLatin1(DocXml::CustomImageFileFormat).arg(entry.first));
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                    file.write(bytes) != bytes.size())
                    return false;
            }
        }
        return true;
    } catch (const std::exception &) {
        return false; // out of memory for a huge value: the page keeps what it has
    }
}

bool TSWDocument::LoadFromStream(QIODevice &stream, bool compressed) {
    const bool oldUpdating = m_updating;
    m_updating = true;
    // The pages are read aside and replace the document's only when the whole read
    // succeeded, so a bad file never costs the user the open lesson.
    std::vector<std::unique_ptr<TSWPage>> pages;
    bool ok = false;
    try {
        pumpMessages();
        GrowBuffer text;
        pugi::xml_document xml;
        // The longest steps of a read; the owner may run them off the user-interface thread.
        const std::function<void()> inflateAndParse = [&] {
            if (compressed)
                ok = inflateDevice(stream, text, xmlSizeLimit()) == InflateResult::Ok;
            else
                ok = readAllBounded(stream, text, xmlSizeLimit());
            if (ok && text.size() > 0)
                ok = bool(xml.load_buffer_inplace(text.data(), text.size()));
            else
                ok = false;
        };
        if (RunLongStep)
            RunLongStep(inflateAndParse);
        else
            inflateAndParse();
        pumpMessages();

        const pugi::xml_node root = xml.document_element();
        const pugi::xml_node header = ok ? XmlRead::findDescendant(root, DocXml::Header) : pugi::xml_node();
        if (header) {
            const auto major =
                quint8(XmlRead::integerOr(XmlRead::findAttribute(header, DocXml::VersionMajor).value(), 0));
            const auto minor =
                quint8(XmlRead::integerOr(XmlRead::findAttribute(header, DocXml::VersionMinor).value(), 0));
            ok =
                major < CurrentVersionMajor || (major == CurrentVersionMajor && minor <= CurrentVersionMinor);
        } else {
            ok = false;
        }
        pumpMessages();

        const pugi::xml_node pagesNode = ok ? XmlRead::findDescendant(root, DocXml::Pages) : pugi::xml_node();
        const qint32 count =
            pagesNode ? XmlRead::integerOr(XmlRead::findAttribute(pagesNode, DocXml::PageCount).value(), 0)
                      : 0;
        // A document without pages is as good as none; one with more than any lesson has is
        // refused before a single page is made.
        ok = count > 0 && count <= MaxPageCount;
        if (ok) {
            const auto found = XmlRead::findIndexed(pagesNode, DocXml::PagePrefix, count);
            for (qint32 i = 0; i < count; ++i) {
                const auto it = found.find(i);
                if (it == found.end()) {
                    ok = false;
                    break;
                }
                pages.push_back(std::make_unique<TSWPage>(this));
                pumpMessages();
                pages.back()->LoadFromXml(it->second);
                pumpMessages();
                if (pages.back()->ExceededLimits()) {
                    ok = false;
                    break;
                }
            }
        }
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        m_updating = oldUpdating;
        return false;
    }
    m_pages.swap(pages);
    SetCurrentPageIndex(0);
    m_modified = false;
    m_updating = oldUpdating;
    pumpMessages();
    DoDocumentChanged(pageAll);
    // The old pages and their folders go once the new ones are shown, one at a time, the
    // busy window moving in between.
    for (auto &old : pages) {
        old.reset();
        pumpMessages();
    }
    pages.clear();
    pumpMessages();
    return true;
}

bool TSWDocument::LoadFromFile(const QString &fileName) {
    if (fileName.isEmpty())
        return false;
    if (!QFileInfo(fileName).isFile()) {
        showMessage(notFoundMessage(fileName));
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(formatMessage(fileName));
        return false;
    }
    if (file.peek(3) == "IEV") {
        // A single page of objects, whatever the file is called.
        if (file.size() > xmlSizeLimit()) {
            showMessage(formatMessage(fileName));
            return false;
        }
        QByteArray objects = file.readAll();
        if (objects.size() != file.size()) {
            showMessage(formatMessage(fileName));
            return false;
        }
        QBuffer buffer(&objects);
        buffer.open(QIODevice::ReadOnly);
        Clear(true);
        CurrentPage()->LoadObjectsFromStream(&buffer);
        m_fileName = fileName;
        return true;
    }
    const QString extension = fileExtension(fileName);
    if (extension != QLatin1String(".slate") && extension != QLatin1String(".xslate"))
        return false;
    if (!LoadFromStream(file, extension == QLatin1String(".slate"))) {
        showMessage(formatMessage(fileName));
        return false;
    }
    m_fileName = fileName;
    return true;
}
