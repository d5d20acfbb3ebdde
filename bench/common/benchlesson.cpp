/*
 * Builds a reproducible large lesson for the benchmarks. makeDesktop paints a picture background,
 * makeObjects serialises a VectorLayer of shapes and ink pictures into a byte stream, and
 * BuildBenchLesson puts both on each page through the page's own loader, then writes two files of
 * random bytes into each page's images folder. Page i uses i as the seed for its picture and its
 * objects, so every run produces the same lesson.
 */
#include "benchlesson.h"

#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

QImage makeDesktop(int seed) {
    QImage img(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb(20 + y / 8, 60 + x / 16, 140);
    }
    // Seeded from `seed`, so each page gets different windows, text and noise, but the same ones
    // on every run.
    QRandomGenerator gen{quint32(seed)};
    QPainter p(&img);
    for (int w = 0; w < 8; ++w) {
        // Windows may reach past the right or bottom edge (x up to 1499 plus width up to 799);
        // QPainter clips the fill to the image.
        const QRect r(gen.bounded(1500), gen.bounded(800), 200 + gen.bounded(600), 150 + gen.bounded(400));
        p.fillRect(r, QColor(230 + gen.bounded(25), 230 + gen.bounded(25), 230 + gen.bounded(25)));
        // Moves the bottom edge by 30 minus the height, which leaves a 30-pixel title bar; for a
        // height of 200 the bottom moves up by 170.
        p.fillRect(r.adjusted(0, 0, 0, 30 - r.height()), QColor(40, 80, 160));
        p.setPen(Qt::black);
        // Text line count is height / 20 - 2, at 18-pixel spacing; a 150-pixel window gets 5
        // lines.
        for (int line = 0; line < r.height() / 20 - 2; ++line)
            p.drawText(
                r.left() + 10, r.top() + 50 + line * 18,
                QStringLiteral("Line %1 of window %2 on page %3: some text").arg(line).arg(w).arg(seed));
    }
    // The painter is ended before the loop below writes pixels straight into the scan lines.
    p.end();
    // A 300 x 200 patch of random pixels with alpha forced to opaque. Since px < 1500 and py <
    // 800, it ends by x 1799 and y 999, inside the image.
    const int px = gen.bounded(1500), py = gen.bounded(800);
    for (int y = py; y < py + 200; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = px; x < px + 300; ++x)
            row[x] = gen.generate() | 0xFF000000u;
    }
    return img;
}

QByteArray makeObjects(int seed, int shapes, int inks) {
    VectorLayer layer;
    QRandomGenerator gen{quint32(seed)};
    const VectKind kinds[] = {vkLine, vkBox, vkEllipse, vkText, vkPolyline, vkRuler};
    for (int i = 0; i < shapes; ++i) {
        VectObject o;
        // Kinds cycle in a fixed order, so 100 shapes give 17 of each of the first four kinds and
        // 16 of each of the last two.
        o.kind = kinds[i % 6];
        o.left = gen.bounded(1700);
        o.top = gen.bounded(900);
        o.width = 20 + gen.bounded(200);
        o.height = 20 + gen.bounded(150);
        // Only the low 24 bits are kept, so the top byte of each colour is zero.
        o.penColor = gen.generate() & 0xFFFFFF;
        o.brushColor = gen.generate() & 0xFFFFFF;
        o.penWidth = 1 + gen.bounded(5);
        if (o.kind == vkText)
            o.text = QStringLiteral("Label %1").arg(i);
        if (o.kind == vkPolyline)
            o.points = {QPointF(0, 0), QPointF(0.5, 1), QPointF(1, 0.2), QPointF(0.3, 0.7)};
        layer.addObject(o);
    }
    for (int i = 0; i < inks; ++i) {
        VectObject o;
        o.kind = vkPicture;
        o.left = gen.bounded(1600);
        o.top = gen.bounded(900);
        // Each ink is a transparent 256 x 128 image holding one 8-segment round-capped red path,
        // with y values from 10 to 117.
        QImage ink(256, 128, QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        QPainter p(&ink);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(QPointF(5, 60));
        for (int k = 0; k < 8; ++k)
            path.lineTo(15 + k * 30, 10 + gen.bounded(108));
        p.drawPath(path);
        p.end();
        o.bitmap = ink;
        o.width = ink.width();
        o.height = ink.height();
        layer.addObject(o);
    }
    return layer.saveObjects();
}

void BuildBenchLesson(TSWDocument &doc, int pages) {
    // A single generator with a fixed seed feeds the image bytes of all pages in turn.
    QRandomGenerator gen(7);
    for (int i = 0; i < pages; ++i) {
        // The document already holds one page, so the first pass fills that page rather than
        // adding one.
        TSWPage *page = i == 0 ? doc.CurrentPage() : doc.AddPage();
        page->SetBackgroundStyle(TSWPage::StylePicture);
        page->SetBackgroundImageStyle(TSWPage::ImageNormal);
        page->SetBackgroundImage(makeDesktop(i));
        QByteArray objects = makeObjects(i, 100, 20);
        QBuffer buffer(&objects);
        buffer.open(QIODevice::ReadOnly);
        page->LoadObjectsFromStream(&buffer);
        for (int k = 0; k < 2; ++k) {
            // 500 KiB is filled as 128,000 32-bit words of random data, whatever the file
            // extension says.
            QByteArray image(500 * 1024, '\0');
            gen.fillRange(reinterpret_cast<quint32 *>(image.data()), image.size() / 4);
            QFile f(page->PageImagesFolder() + QStringLiteral("image%1.jpg").arg(k));
            f.open(QIODevice::WriteOnly);
            f.write(image);
        }
    }
}
