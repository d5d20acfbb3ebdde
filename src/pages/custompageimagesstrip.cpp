/*
 * Shows the current page's own image files as a horizontal row of thumbnails and copies picture
 * files dropped on the row, or on its caption, into the page's images folder. Drops reach DropFile
 * through an event filter on the thumbnail viewport and on the caption. Both cover the whole
 * strip. After a copy, or after a thumbnail drag ends, the row is refilled from the page's folder.
 * The strip does not delete the document it is given.
 */
#include "custompageimagesstrip.h"

#include "kxthumbnailview.h"
#include "swdocument.h"
#include "swpage.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <stdexcept>

namespace {
constexpr int StripWidth = 200;
constexpr int StripHeight = 60;

QString canonicalFolder(const QString &folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // Both folders are resolved through links and relative parts, so the same folder compares
    // equal however it is written. The trailing slash is added only to a resolved path.
    return canonical.isEmpty() ? QString() : canonical + QLatin1Char('/');
}
} // namespace

TCustomPageImagesStrip::TCustomPageImagesStrip(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grpCustomPageImages"));
    setFocusPolicy(Qt::NoFocus);
    resize(StripWidth, StripHeight);

    iemwCustomPageImages = new TkxThumbnailView(this);
    iemwCustomPageImages->setObjectName(QStringLiteral("iemwCustomPageImages"));
    iemwCustomPageImages->SetThumbnailSize(QSize(50, 40));
    iemwCustomPageImages->SetThumbnailBorders(1, 1);
    iemwCustomPageImages->SetGaps(1, 0);
    iemwCustomPageImages->SetHorizontal(true);
    iemwCustomPageImages->SetDragSource(true);
    iemwCustomPageImages->setFrameShape(QFrame::NoFrame);
    QPalette white = iemwCustomPageImages->palette();
    white.setColor(QPalette::Base, Qt::white);
    iemwCustomPageImages->setPalette(white);
    iemwCustomPageImages->viewport()->setPalette(white);
    iemwCustomPageImages->setAcceptDrops(true);
    iemwCustomPageImages->viewport()->setAcceptDrops(true);
    // Drops land on the viewport rather than on the view, so the filter sits there and hands them
    // to DropFile.
    iemwCustomPageImages->viewport()->installEventFilter(this);
    connect(iemwCustomPageImages, &TkxThumbnailView::DragStarted, this, [this] {
        if (OnDragStarted)
            OnDragStarted();
    });
    connect(iemwCustomPageImages, &TkxThumbnailView::DragEnded, this, [this] {
        if (OnDragEnded)
            OnDragEnded();
        // A thumbnail dropped on the trash has lost its file.
        if (m_document && m_document->PageCount() > 0)
            ShowCustomPageImages(m_document->CurrentPage());
    });

    lblCutomPageImagesCaption = new QLabel(tr("Drag and drop image here from image gallery."), this);
    lblCutomPageImagesCaption->setObjectName(QStringLiteral("lblCutomPageImagesCaption"));
    lblCutomPageImagesCaption->setAlignment(Qt::AlignCenter);
    lblCutomPageImagesCaption->setWordWrap(true);
    lblCutomPageImagesCaption->setStyleSheet(QStringLiteral("QLabel { background: white; color: #606060; }"));
    lblCutomPageImagesCaption->setAcceptDrops(true);
    // The caption is made after the view and shares its rectangle, so it lies on top while visible
    // and needs the same drop handling.
    lblCutomPageImagesCaption->installEventFilter(this);
}

void TCustomPageImagesStrip::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    iemwCustomPageImages->setGeometry(rect());
    lblCutomPageImagesCaption->setGeometry(rect());
}

void TCustomPageImagesStrip::ShowCustomPageImages(TSWPage *Page) {
    iemwCustomPageImages->clear();
    const int count = Page ? Page->CustomImageCount() : 0;
    // The caption shows only for a null page or one without custom images, and then covers the
    // empty view.
    lblCutomPageImagesCaption->setVisible(count == 0);
    for (int i = 0; i < count; ++i)
        iemwCustomPageImages->AppendFile(Page->GetCustomImageFile(i));
}

QString TCustomPageImagesStrip::FreeFileName(const QString &folder, const QString &fileName) {
    const QDir dir(folder);
    if (!dir.exists(fileName))
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Example: with "cat.png" and "cat (2).png" taken, the loop tries "cat (2).png" and returns
    // "cat (3).png". For "a.tar.gz" the number goes before the last suffix, as in "a.tar (2).gz".
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return candidate;
    }
}

bool TCustomPageImagesStrip::DropFile(const QString &FileName) {
    if (!m_document || m_document->PageCount() == 0 || FileName.isEmpty())
        return false;
    TSWPage *page = m_document->CurrentPage();
    const QString folder = page->PageImagesFolder();
    const QFileInfo source(FileName);
    // A folder or a missing path is refused here.
    if (!source.isFile())
        return false;
    // One of the page's own images dropped back: nothing to copy.
    if (canonicalFolder(source.absolutePath()) == canonicalFolder(folder))
        return false;
    const QString target = folder + FreeFileName(folder, source.fileName());
    // FreeFileName has already picked a name that is not taken, so the copy is not blocked by an
    // existing file. A failed copy returns before the document is marked modified.
    if (!QFile::copy(source.absoluteFilePath(), target))
        return false;
    // The copy is part of the lesson now: leaving without saving must ask.
    m_document->SetModified();
    ShowCustomPageImages(page);
    return true;
}

bool TCustomPageImagesStrip::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == iemwCustomPageImages->viewport() || watched == lblCutomPageImagesCaption) &&
        TkxThumbnailView::FilterFileDrop(event, [this](const QString &file) { DropFile(file); }))
        return true;
    return QWidget::eventFilter(watched, event);
}
