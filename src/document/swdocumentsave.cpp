// Writing documents: SaveToFile, SaveToStream, the page writer and the page exports.

#include "bmpcodec.h"
#include "docxmlnames.h"
#include "swdocument.h"
#include "swpage.h"
#include "xmlwriter.h"
#include "zlibcodec.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// The system's own words for a failed write. Qt's message for a failed buffered write is
// often only "Unknown error"; the errno of the failing call says what happened (a full disk,
// a file size limit, a device gone).
QString systemReason(const QIODevice &device, int savedErrno) {
    const QString qtReason = device.errorString();
    // The saved errno is used only when Qt gives nothing better; 0 means no failing call left one.
    if (savedErrno != 0 && (qtReason.isEmpty() || qtReason == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return qtReason;
}

// Where saving `fileName` really writes: the final target of a symbolic link (so the link
// stays a link), or the name itself.
QString saveTarget(const QString &fileName) {
    QFileInfo info(fileName);
    // At most 40 hops, so a loop of links ends; a link whose target comes back empty stops the
    // walk.
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) {
        QString target = info.symLinkTarget();
        if (target.isEmpty())
            break;
        info = QFileInfo(target);
    }
    // A walk that ends on a link (a loop, a chain over 40, an empty target) gives an empty name,
    // which SaveToFile refuses; a broken link ends on its missing target, which the save then
    // creates.
    return info.isSymLink() ? QString() : info.absoluteFilePath();
}

std::string decimal(qint64 v) {
    return std::to_string(v);
}

std::string colorText(SwColor color) {
    char text[16];
    // "$" and eight upper-case hex digits: white 0x00FFFFFF is written "$00FFFFFF", nine
    // characters and the terminator in a 16-byte buffer.
    std::snprintf(text, sizeof text, "$%08X", unsigned(color));
    return text;
}

} // namespace

// The colour is written only for the colour style and the picture elements only for the picture
// style, so a template page writes neither.
bool TSWPage::SaveToXml(XmlWriter &writer, QString *error) const {
    writer.textElement(DocXml::BackgroundStyle, decimal(m_backgroundStyle));
    if (m_backgroundStyle == StyleColor)
        writer.textElement(DocXml::BackgroundColor, colorText(m_backgroundColor));
    if (m_backgroundStyle == StylePicture) {
        writer.textElement(DocXml::BackgroundImageStyle, decimal(m_backgroundImageStyle));
        writer.base64Element(DocXml::BackgroundImage, encodeBmp(m_backgroundImage));
    }
    writer.base64Element(DocXml::IEVData, m_IEVData);
    const QDir folder(m_pageImagesFolder);
    // The same listing as CustomImageCount, so the count written matches the elements that follow;
    // files are numbered by position, and the reader writes them back under numbered names, not
    // the original ones.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    writer.textElement(DocXml::CustomImagesCount, decimal(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        QFile file(m_pageImagesFolder + files.at(i));
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read the page image \"%1\": %2")
                             .arg(file.fileName(), file.errorString());
            // The page element is left half written; SaveToFile then cancels the whole file.
            return false;
        }
        const QByteArray bytes = file.readAll();
        writer.base64Element(DocXml::CustomImagePrefix + decimal(i), bytes);
    }
    return true;
}

// Writes a header with id and version, then a pages element with the count and one numbered
// element per page, through a sink that either deflates into the stream or writes to it directly.
bool TSWDocument::SaveToStream(QIODevice &stream, bool compressed) {
    m_lastError.clear();
    int writeErrno = 0;
    try {
        std::unique_ptr<ZlibDeflater> deflater;
        XmlWriter::Sink sink;
        if (compressed) {
            deflater = std::make_unique<ZlibDeflater>(stream);
            // errno is cleared before each write so that only the first failing write's own errno
            // is kept.
            sink = [&deflater, &writeErrno](const char *data, size_t size) {
                errno = 0;
                const bool ok = deflater->write(data, size);
                if (!ok && !writeErrno)
                    writeErrno = errno;
                return ok;
            };
        } else {
            sink = [&stream, &writeErrno](const char *data, size_t size) {
                errno = 0;
                // A short write counts as a failure.
                const bool ok = stream.write(data, qint64(size)) == qint64(size);
                if (!ok && !writeErrno)
                    writeErrno = errno;
                return ok;
            };
        }
        XmlWriter writer(sink);
        writer.declaration(DocXml::Declaration);
        writer.startElement(DocXml::Root);
        writer.startElement(DocXml::Header);
        writer.attribute(DocXml::Id, m_id.toStdString());
        writer.attribute(DocXml::VersionMajor, decimal(m_versionMajor));
        writer.attribute(DocXml::VersionMinor, decimal(m_versionMinor));
        writer.endElement();
        writer.startElement(DocXml::Pages);
        writer.attribute(DocXml::PageCount, decimal(PageCount()));
        // Stops adding pages once the writer reports a failure.
        for (int i = 0; i < PageCount() && writer.ok(); ++i) {
            writer.startElement(DocXml::PagePrefix + decimal(i));
            // m_lastError is filled by the page; this return skips the flush and leaves m_modified
            // as it was.
            if (!m_pages[size_t(i)]->SaveToXml(writer, &m_lastError))
                return false;
            writer.endElement();
        }
        writer.endElement();
        writer.endElement();
        // Cleared so that only a failure inside flush or finish is reported.
        errno = 0;
        // finish runs only for the compressed form, and not at all when the flush already failed.
        if (!writer.flush() || (deflater && !deflater->finish())) {
            if (!writeErrno)
                writeErrno = errno;
            m_lastError =
                QStringLiteral("Cannot write the document: %1").arg(systemReason(stream, writeErrno));
            return false;
        }
    } catch (const std::exception &e) {
        // Exceptions such as a failed allocation for a large page become the error text instead of
        // leaving this method.
        m_lastError = QStringLiteral("Cannot write the document: %1").arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Only a complete write clears the flag; SaveToFile puts it back if the file is then not
    // committed.
    m_modified = false;
    return true;
}

// The extension must match exactly, case included: "lesson.SLATE" is refused with the name
// message.
bool TSWDocument::SaveToFile(const QString &fileName) {
    m_lastError.clear();
    const QString extension = fileExtension(fileName);
    if (extension == QLatin1String(".bmp"))
        return ExportPagesBmp(fileName);
    if (extension == QLatin1String(".png"))
        return ExportPagesPng(fileName);
    if (extension != QLatin1String(".slate") && extension != QLatin1String(".xslate")) {
        m_lastError = QStringLiteral("\"%1\" is not a Slatewise file name (.slate, .xslate, .bmp, .png).")
                          .arg(fileName);
        return false;
    }
    // Through a link the link's target is saved, and the link stays. Only a regular file is
    // replaced: a pipe, a device or a folder of that name is not a document to overwrite.
    const QString target = saveTarget(fileName);
    // Reached when the link walk ended on a link.
    if (target.isEmpty()) {
        m_lastError = QStringLiteral("Cannot save \"%1\": too many levels of symbolic links.").arg(fileName);
        return false;
    }
    const QFileInfo targetInfo(target);
    // A missing target is fine and gets created; only an existing non-file is refused.
    if (targetInfo.exists() && !targetInfo.isFile()) {
        m_lastError = QStringLiteral("Cannot save \"%1\": it is not a regular file.").arg(fileName);
        return false;
    }
    // Written beside the target and put in its place only when complete, so a failed save
    // never destroys the previous file.
    QSaveFile file(target);
    // Cleared so that systemReason sees only the errno of this open.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("Cannot create \"%1\": %2").arg(fileName, systemReason(file, errno));
        return false;
    }
    // SaveToStream clears m_modified on success, so the old flag is kept to restore if the file is
    // then discarded.
    const bool wasModified = m_modified;
    if (!SaveToStream(file, extension == QLatin1String(".slate"))) {
        // The target is not replaced; the temporary file is dropped.
        file.cancelWriting();
        m_modified = wasModified;
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        m_lastError = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, systemReason(file, errno));
        m_modified = wasModified;
        return false;
    }
    // The name given, not the link target, becomes FileName, so later saves go through the link
    // again.
    m_fileName = fileName;
    return true;
}

bool TSWDocument::ExportPagesBmp(const QString &fileName) {
    return exportPages(fileName, QStringLiteral(".bmp"));
}

bool TSWDocument::ExportPagesPng(const QString &fileName) {
    return exportPages(fileName, QStringLiteral(".png"));
}

// Pages are written in order with 1-based numbers; the first failure stops the export and leaves
// the files of earlier pages in place.
bool TSWDocument::exportPages(const QString &fileName, const QString &extension) {
    m_lastError.clear();
    for (int i = 0; i < PageCount(); ++i) {
        const QString name = exportPageFileName(fileName, extension, i + 1);
        if (!m_pages[size_t(i)]->ExportToFile(name)) {
            // ExportToFile gives no reason, so the message has only the name.
            m_lastError = QStringLiteral("Cannot write \"%1\".").arg(name);
            return false;
        }
    }
    return true;
}
