// The page's traffic with the vector layer: storing and restoring objects, rendering and
// exporting the page picture.

#include "bmpcodec.h"
#include "pagebitmaps.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QImageWriter>
#include <QSaveFile>

namespace {
// zlib level 1 inside the PNG writer: nearly the size of the default for page pictures at a
// third of the time.
constexpr int PngQuality = 80;
} // namespace

void TSWPage::StoreObjects(const VectorLayer *layer) {
    if (!layer)
        return;
    m_IEVData = layer->saveObjects();
    Changed(pageIEV);
}

void TSWPage::RestoreObjects(VectorLayer *layer) const {
    if (!layer)
        return;
    layer->removeAllObjects();
    if (!m_IEVData.isEmpty())
        layer->loadObjects(m_IEVData);
    // The undo history belonged to the page shown before; undoing into it would put that
    // page's objects onto this one.
    layer->clearUndo();
}

const QImage &TSWPage::Render() {
    const int width = m_document ? m_document->PageWidth() : 0;
    const int height = m_document ? m_document->PageHeight() : 0;
    RenderKey key;
    key.objects = m_IEVData;
    key.style = m_backgroundStyle;
    key.color = m_backgroundStyle == StyleColor ? m_backgroundColor : 0;
    key.image = m_backgroundStyle == StylePicture ? m_backgroundImage.cacheKey() : 0;
    key.imageStyle = m_backgroundStyle == StylePicture ? m_backgroundImageStyle : 0;
    key.width = width;
    key.height = height;
    if (!m_renderBitmap.isNull() && key == m_renderKey)
        return m_renderBitmap;
    m_renderKey = RenderKey();
    QImage background;
    if (m_backgroundStyle == StylePicture)
        background = CreatePictureBitmap(m_backgroundImage, m_backgroundImageStyle, width, height);
    else
        background = CreateColorBitmap(m_backgroundStyle == StyleColor ? m_backgroundColor : 0x00FFFFFF,
                                       width, height);
    if (background.isNull()) {
        m_renderBitmap = QImage();
        return m_renderBitmap;
    }
    VectorLayer scratch;
    scratch.setPageImage(background);
    background = QImage();
    RestoreObjects(&scratch);
    scratch.drawObjectsToPageImage(scratch.antiAlias());
    m_renderBitmap = scratch.pageImage();
    m_renderKey = key;
    return m_renderBitmap;
}

bool TSWPage::ExportToFile(const QString &fileName) {
    const QString extension = TSWDocument::fileExtension(fileName);
    const bool bmp = extension == QLatin1String(".bmp");
    if (!bmp && extension != QLatin1String(".png"))
        return false;
    const QImage &picture = Render();
    if (picture.isNull())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written;
    if (bmp) {
        const QByteArray bytes = encodeBmp(picture);
        written = !bytes.isEmpty() && file.write(bytes) == bytes.size();
    } else {
        QImageWriter writer(&file, "png");
        writer.setQuality(PngQuality);
        written = writer.write(picture);
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
