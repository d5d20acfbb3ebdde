// Saving and opening a large lesson against zlib and the parser alone on the same bytes,
// the memory both take, and the rendering of one page.
//
// Figures are printed at the end as ratios against the baselines of the same run.
// SW_BENCH_PAGES sets the number of pages (default 50).

#include "base64.h"
#include "benchsupport.h"
#include "growbuffer.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"
#include "zlibcodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <cstdio>
#include <memory>

namespace {

// Takes whatever is written and keeps only the count, so no output buffer skews a figure.
class NullDevice : public QIODevice {
  public:
    NullDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override {
        written += size;
        return size;
    }
};

// A desktop-like screenshot: a gradient, flat windows, text and one photo-like area.
QImage makeDesktop(int seed) {
    QImage img(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb(20 + y / 8, 60 + x / 16, 140);
    }
    QRandomGenerator gen{quint32(seed)};
    QPainter p(&img);
    for (int w = 0; w < 8; ++w) {
        const QRect r(gen.bounded(1500), gen.bounded(800), 200 + gen.bounded(600), 150 + gen.bounded(400));
        p.fillRect(r, QColor(230 + gen.bounded(25), 230 + gen.bounded(25), 230 + gen.bounded(25)));
        p.fillRect(r.adjusted(0, 0, 0, 30 - r.height()), QColor(40, 80, 160));
        p.setPen(Qt::black);
        for (int line = 0; line < r.height() / 20 - 2; ++line)
            p.drawText(
                r.left() + 10, r.top() + 50 + line * 18,
                QStringLiteral("Line %1 of window %2 on page %3: some text").arg(line).arg(w).arg(seed));
    }
    p.end();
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
        o.kind = kinds[i % 6];
        o.left = gen.bounded(1700);
        o.top = gen.bounded(900);
        o.width = 20 + gen.bounded(200);
        o.height = 20 + gen.bounded(150);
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

int pageCount() {
    const int n = qEnvironmentVariableIntValue("SW_BENCH_PAGES");
    return n > 0 ? n : 50;
}

struct Lesson {
    QTemporaryDir temp;
    std::unique_ptr<TSWDocument> doc;
    QByteArray xml;   // the document as plain XML
    QByteArray slate; // the document compressed
};

Lesson &lesson() {
    static Lesson *l = [] {
        auto *s = new Lesson;
        s->doc = std::make_unique<TSWDocument>(s->temp.path() + QLatin1Char('/'));
        TSWDocument &doc = *s->doc;
        QRandomGenerator gen(7);
        for (int i = 0; i < pageCount(); ++i) {
            TSWPage *page = i == 0 ? doc.CurrentPage() : doc.AddPage();
            page->SetBackgroundStyle(TSWPage::StylePicture);
            page->SetBackgroundImageStyle(TSWPage::ImageNormal);
            page->SetBackgroundImage(makeDesktop(i));
            QByteArray objects = makeObjects(i, 100, 20);
            QBuffer buffer(&objects);
            buffer.open(QIODevice::ReadOnly);
            page->LoadObjectsFromStream(&buffer);
            for (int k = 0; k < 2; ++k) {
                QByteArray image(500 * 1024, '\0');
                gen.fillRange(reinterpret_cast<quint32 *>(image.data()), image.size() / 4);
                QFile f(page->PageImagesFolder() + QStringLiteral("image%1.jpg").arg(k));
                f.open(QIODevice::WriteOnly);
                f.write(image);
            }
        }
        QBuffer plain(&s->xml);
        plain.open(QIODevice::WriteOnly);
        doc.SaveToStream(plain, false);
        QBuffer packed(&s->slate);
        packed.open(QIODevice::WriteOnly);
        doc.SaveToStream(packed, true);
        std::fprintf(stderr, "Lesson of %d pages: %.1f MB of XML, %.1f MB compressed\n", doc.PageCount(),
                     s->xml.size() / 1048576.0, s->slate.size() / 1048576.0);
        return s;
    }();
    return *l;
}

// Peak resident memory since the last reset, and the reset itself (Linux).
qint64 statusKb(const char *key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Runs `work` and returns how far resident memory rose above where it started.
template <class F> qint64 peakGrowthBytes(F work) {
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    work();
    return (statusKb("VmHWM:") - before) * 1024;
}

void BM_SaveSlate(benchmark::State &state) {
    Lesson &l = lesson();
    for (auto _ : state) {
        NullDevice out;
        l.doc->SaveToStream(out, true);
        benchmark::DoNotOptimize(out.written);
    }
    state.SetBytesProcessed(state.iterations() * l.xml.size());
}

void BM_ZlibLevel9Alone(benchmark::State &state) {
    Lesson &l = lesson();
    for (auto _ : state) {
        NullDevice out;
        ZlibDeflater deflater(out);
        deflater.write(l.xml.constData(), size_t(l.xml.size()));
        deflater.finish();
        benchmark::DoNotOptimize(out.written);
    }
    state.SetBytesProcessed(state.iterations() * l.xml.size());
}

void BM_OpenSlate(benchmark::State &state) {
    Lesson &l = lesson();
    TSWDocument doc(l.temp.path() + QLatin1Char('/'));
    for (auto _ : state) {
        QBuffer in(&l.slate);
        in.open(QIODevice::ReadOnly);
        if (!doc.LoadFromStream(in, true))
            state.SkipWithError("the lesson did not load");
    }
    state.SetBytesProcessed(state.iterations() * l.xml.size());
}

// What opening cannot do without: inflate, parse, and decode every Base64 element.
void BM_InflateParseDecodeAlone(benchmark::State &state) {
    Lesson &l = lesson();
    for (auto _ : state) {
        QBuffer in(&l.slate);
        in.open(QIODevice::ReadOnly);
        GrowBuffer text;
        inflateDevice(in, text, qint64(1) << 40);
        pugi::xml_document xml;
        xml.load_buffer_inplace(text.data(), text.size());
        qint64 decoded = 0;
        xml.find_node([&decoded](const pugi::xml_node &n) {
            const char *name = n.name();
            if (n.type() == pugi::node_element &&
                (!strcmp(name, "BackgroundImage") || !strcmp(name, "IEVData") ||
                 !strncmp(name, "CustomImage_", 12))) {
                decoded += QByteArray::fromBase64(
                               QByteArray::fromRawData(n.child_value(), qsizetype(strlen(n.child_value()))))
                               .size();
            }
            return false;
        });
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * l.xml.size());
}

void BM_RenderPage(benchmark::State &state) {
    TSWDocument doc;
    doc.SetPageWidth(1920);
    doc.SetPageHeight(1080);
    TSWPage *page = doc.CurrentPage();
    page->SetBackgroundColor(0x00F0F0F0);
    QByteArray objects = makeObjects(1, 100, 0);
    QBuffer buffer(&objects);
    buffer.open(QIODevice::ReadOnly);
    page->LoadObjectsFromStream(&buffer);
    for (auto _ : state)
        benchmark::DoNotOptimize(page->Render().constBits());
}

BENCHMARK(BM_ZlibLevel9Alone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SaveSlate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_InflateParseDecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenSlate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void printFigures(const RatioReporter &r) {
    std::printf("\n");
    r.printRatio("save .slate / zlib level 9 alone", "BM_SaveSlate", "BM_ZlibLevel9Alone", "goal < 1.3");
    r.printRatio("open .slate / inflate+parse+Base64 alone", "BM_OpenSlate", "BM_InflateParseDecodeAlone",
                 "goal < 1.3");
    if (!r.find("BM_SaveSlate"))
        return;

    // Memory: how far resident memory rises during a save and an open, against the XML size.
    Lesson &l = lesson();
    const double xml = double(l.xml.size());
    const QString file = l.temp.filePath(QStringLiteral("lesson.slate"));
    l.slate.clear(); // not part of what the program holds
    const qint64 saveGrowth = peakGrowthBytes([&] { l.doc->SaveToFile(file); });
    TSWDocument reader(l.temp.path() + QLatin1Char('/'));
    const qint64 openGrowth = peakGrowthBytes([&] { reader.LoadFromFile(file); });
    std::printf("%-44s      %6.2f  (goal < 3)\n", "save: peak memory growth / XML size", saveGrowth / xml);
    std::printf("%-44s      %6.2f  (goal < 3; includes the pages read)\n",
                "open: peak memory growth / XML size", openGrowth / xml);
}

} // namespace

int main(int argc, char **argv) {
    return benchMain<QGuiApplication>(argc, argv, printFigures);
}
