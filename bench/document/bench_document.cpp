// Saving and opening a large lesson against zlib and the parser alone on the same bytes,
// the memory both take, and the rendering of one page.
//
// Figures are printed at the end as ratios against the baselines of the same run.
// SW_BENCH_PAGES sets the number of pages (default 50).

#include "base64.h"
#include "benchlesson.h"
#include "benchsupport.h"
#include "growbuffer.h"
#include "swdocument.h"
#include "swpage.h"
#include "zlibcodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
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
        BuildBenchLesson(doc, pageCount());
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
