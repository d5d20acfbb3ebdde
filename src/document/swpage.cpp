/*
 * Implements a page's setters, object loading and image-folder handling. Each setter stores its
 * value and calls Changed, which marks the owning document modified and raises its change event
 * unless the document is updating; a page without a document raises nothing. The custom-image
 * folder is named in the constructor, made on first request and removed in the destructor only if
 * it was made.
 */
#include "swpage.h"

#include "pagefolders.h"
#include "privateroot.h"
#include "swdocument.h"

#include <QDir>
#include <QIODevice>

TSWPage::TSWPage(TSWDocument *document) : m_document(document) {
    // Named now, made when the page first needs it (see PageImagesFolder()).
    m_pageImagesFolder =
        PageFolders::name(m_document ? m_document->TempFolder() : PrivateRoot::processFolder());
}

TSWPage::~TSWPage() {
    DeletePageImagesFolder();
}

void TSWPage::Changed(TSWChangeType changeType) {
    if (!m_document)
        return;
    m_document->SetModified();
    m_document->DoDocumentChanged(changeType);
}

void TSWPage::SetBackgroundStyle(quint8 style) {
    if (style == m_backgroundStyle)
        return;
    m_backgroundStyle = style;
    Changed(pageBackgroundStyle);
}

void TSWPage::SetBackgroundColor(SwColor color) {
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    Changed(pageBackgroundColor);
}

void TSWPage::SetBackgroundImageStyle(quint8 style) {
    if (style == m_backgroundImageStyle)
        return;
    m_backgroundImageStyle = style;
    Changed(pageBackgroundImageStyle);
}

void TSWPage::SetBackgroundImage(const QImage &image) {
    m_backgroundImage = image;
    Changed(pageBackgroundImage);
}

void TSWPage::LoadObjectsFromStream(QIODevice *stream) {
    if (!stream)
        return;
    // A sequential stream cannot rewind, so from one only what is still unread is taken.
    if (!stream->isSequential())
        stream->seek(0);
    m_IEVData = stream->readAll();
    Changed(pageIEV);
}

namespace {
QStringList listCustomImages(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}
} // namespace

// Lists the folder anew each time; a folder never made lists as empty, giving 0.
int TSWPage::CustomImageCount() const {
    return int(listCustomImages(m_pageImagesFolder).size());
}

QString TSWPage::GetCustomImageFile(int index) const {
    const QStringList files = listCustomImages(m_pageImagesFolder);
    if (index < 0 || index >= files.size())
        return QString();
    return m_pageImagesFolder + files.at(index);
}

const QString &TSWPage::PageImagesFolder() const {
    // mutable lets this const getter make the folder; a failed make leaves the flag false, so the
    // next call tries again.
    if (!m_folderMade)
        m_folderMade = PageFolders::make(m_pageImagesFolder);
    return m_pageImagesFolder;
}

QString TSWPage::MakePageImagesFolder() {
    m_folderMade = PageFolders::make(m_pageImagesFolder);
    return m_pageImagesFolder;
}

void TSWPage::DeletePageImagesFolder() {
    // A folder that was only named, never made, is not touched.
    if (m_folderMade)
        PageFolders::remove(m_pageImagesFolder);
    m_folderMade = false;
}
