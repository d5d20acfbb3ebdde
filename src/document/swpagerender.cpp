// The page's traffic with the vector layer: storing and restoring objects, rendering and
// exporting the page picture.

#include "bmpcodec.h"
#include "pagebitmaps.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"
#include "vectrender.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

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

TSWPageRenderInput TSWPage::RenderInput() const {
    TSWPageRenderInput in;
    in.objects = m_IEVData;
    in.style = m_backgroundStyle;
    if (m_backgroundStyle == StyleColor)
        in.color = m_backgroundColor;
    if (m_backgroundStyle == StylePicture) {
        in.image = m_backgroundImage;
        in.imageStyle = m_backgroundImageStyle;
    }
    in.width = m_document ? m_document->PageWidth() : 0;
    in.height = m_document ? m_document->PageHeight() : 0;
    return in;
}

QImage TSWPage::RenderPicture(const TSWPageRenderInput &in) {
    QImage background;
    if (in.style == StylePicture)
        background = CreatePictureBitmap(in.image, in.imageStyle, in.width, in.height);
    else
        background = CreateColorBitmap(in.style == StyleColor ? in.color : 0x00FFFFFF, in.width, in.height);
    if (background.isNull())
        return QImage();
    VectorLayer scratch;
    scratch.setPageImage(background);
    background = QImage();
    scratch.removeAllObjects();
    if (!in.objects.isEmpty())
        scratch.loadObjects(in.objects);
    scratch.drawObjectsToPageImage(scratch.antiAlias());
    return scratch.pageImage();
}

QImage TSWPage::RenderSmall(const TSWPageRenderInput &in, const QSize &size) {
    if (size.isEmpty() || in.width <= 0 || in.height <= 0)
        return QImage();
    // Drawn at twice the size and then halved: thin lines and small text keep their weight.
    const QSize work = size * 2;
    QImage picture;
    if (in.style == StylePicture) {
        const QImage full = CreatePictureBitmap(in.image, in.imageStyle, in.width, in.height);
        if (full.isNull())
            return QImage();
        picture = full.scaled(work, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    } else {
        picture =
            CreateColorBitmap(in.style == StyleColor ? in.color : 0x00FFFFFF, work.width(), work.height());
    }
    if (picture.isNull())
        return QImage();
    if (!in.objects.isEmpty()) {
        VectorLayer scratch;
        scratch.loadObjects(in.objects);
        VectRenderContext ctx;
        ctx.antiAlias = true;
        ctx.reusePictures = false;
        QPainter p(&picture);
        const double scale = double(work.width()) / in.width;
        p.scale(scale, double(work.height()) / in.height);
        // Thin strokes would fade to nothing at this size: every outline keeps about one pixel
        // of the thumbnail, so ink and lines stay recognisable on it.
        const int thinnest = int(std::ceil(2.0 / scale));
        for (int handle : scratch.handles()) {
            const VectObject &o = scratch.object(handle);
            if (o.penWidth >= thinnest) {
                drawVectObject(p, o, ctx);
                continue;
            }
            VectObject thick = o;
            thick.penWidth = thinnest;
            drawVectObject(p, thick, ctx);
        }
    }
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage &TSWPage::Render() {
    TSWPageRenderInput in = RenderInput();
    if (!m_renderBitmap.isNull() && in == m_renderInput)
        return m_renderBitmap;
    m_renderInput = TSWPageRenderInput();
    m_renderBitmap = RenderPicture(in);
    if (!m_renderBitmap.isNull())
        m_renderInput = std::move(in);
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
