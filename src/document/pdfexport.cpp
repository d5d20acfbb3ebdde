/*
 * Exports a document to PDF by painting on a QPdfWriter at 96 dpi, so one page pixel is one PDF
 * pixel. Each page gets its background bitmap first, then its objects restored into a scratch
 * VectorLayer and drawn in handle order, clipped to the page. The file overload wraps the device
 * one in a QSaveFile, cancelling on failure and committing only after success.
 */
#include "pdfexport.h"

#include "pagebitmaps.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"
#include "vectrender.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

constexpr int PdfResolution = 96;

QImage pageBackground(const TSWPage &page, int width, int height) {
    if (page.BackgroundStyle() == TSWPage::StylePicture)
        return CreatePictureBitmap(page.BackgroundImage(), page.BackgroundImageStyle(), width, height);
    // The template style has no background of its own and renders on white, as Render does.
    return CreateColorBitmap(
        page.BackgroundStyle() == TSWPage::StyleColor ? page.BackgroundColor() : 0x00FFFFFF, width, height);
}

} // namespace

bool ExportPagesPdf(TSWDocument &document, QIODevice &device, QString *error) {
    const int width = document.PageWidth(), height = document.PageHeight();
    if (width <= 0 || height <= 0 || document.PageCount() == 0) {
        if (error)
            *error = QStringLiteral("The lesson has no page to write.");
        return false;
    }
    QPdfWriter writer(&device);
    writer.setResolution(PdfResolution);
    writer.setCreator(QStringLiteral("Slatewise"));
    // Pixels become points at 72/96: a 1920x1080 page is 1440x810 points; ExactMatch keeps that
    // custom size instead of snapping to a standard paper size.
    const QPageSize size(QSizeF(width * 72.0 / PdfResolution, height * 72.0 / PdfResolution),
                         QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Cannot write the PDF file: %1").arg(device.errorString());
        return false;
    }
    VectRenderContext context;
    context.antiAlias = true;
    // Each object is drawn once: kept pictures would only turn shapes into images.
    context.reusePictures = false;
    for (int i = 0; i < document.PageCount(); ++i) {
        // A new page precedes every page but the first; if one cannot be started the loop stops
        // and end() below reports the state.
        if (i > 0 && !writer.newPage())
            break;
        const TSWPage &page = *document.GetPage(i);
        const QImage background = pageBackground(page, width, height);
        if (!background.isNull())
            painter.drawImage(QPoint(0, 0), background);
        // A fresh layer per page, so no object of an earlier page is drawn again.
        VectorLayer scratch;
        page.RestoreObjects(&scratch);
        painter.save();
        painter.setClipRect(QRect(0, 0, width, height));
        for (int handle : scratch.handles())
            drawVectObject(painter, scratch.object(handle), context);
        painter.restore();
    }
    // end() finishes the file; its failure is reported with the device's error.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Cannot write the PDF file: %1").arg(device.errorString());
        return false;
    }
    return true;
}

bool ExportPagesPdf(TSWDocument &document, const QString &fileName, QString *error) {
    // Written beside the target and put in its place only when complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot create \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    if (!ExportPagesPdf(document, file, error)) {
        // Dropping the temporary file leaves any earlier file of that name untouched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
