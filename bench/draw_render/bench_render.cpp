// Drawing speed of vector objects into a 1920 x 1080 page, reported as ratios to one
// plain fill of the same page measured in the same run.
#include "renderscene.h"
#include "vectrender.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QSize PageSize(1920, 1080);

QImage page() {
    QImage img(PageSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void BM_PlainFill(benchmark::State &state) {
    QImage img = page();
    QPainter p(&img);
    int i = 0;
    for (auto _ : state) {
        p.fillRect(img.rect(), QColor(i & 0xFF, 128, 200));
        ++i;
    }
    benchmark::DoNotOptimize(img.constBits());
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

// 1,000 objects of every kind, 10 % with a soft shadow, 20 pictures of 400 x 300.
// The plain runs repaint an unchanged page (what the screen does); the "Cold" runs draw
// every object from scratch (the first showing, flattening into the page image).
void mixed(benchmark::State &state, bool antiAlias, bool reuse = true) {
    const QVector<VectObject> objects = mixedScene(1000, PageSize, 20, QSize(400, 300));
    QImage img = page();
    QPainter p(&img);
    VectRenderContext ctx;
    ctx.antiAlias = antiAlias;
    ctx.reusePictures = reuse;
    // A repaint follows a first showing, which keeps the pictures it draws.
    if (reuse)
        for (const VectObject &o : objects)
            drawVectObject(p, o, ctx);
    for (auto _ : state) {
        for (const VectObject &o : objects)
            drawVectObject(p, o, ctx);
    }
    benchmark::DoNotOptimize(img.constBits());
}
void BM_MixedPage(benchmark::State &state) {
    mixed(state, true);
}
void BM_MixedPageNoAntiAlias(benchmark::State &state) {
    mixed(state, false);
}
void BM_MixedPageCold(benchmark::State &state) {
    mixed(state, true, false);
}
void BM_MixedPageColdNoAntiAlias(benchmark::State &state) {
    mixed(state, false, false);
}
BENCHMARK(BM_MixedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedPageNoAntiAlias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedPageCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedPageColdNoAntiAlias)->Unit(benchmark::kMillisecond);

// The same page from scratch, one kind at a time (the objects of that kind only).
void BM_MixedPageKind(benchmark::State &state) {
    const QVector<VectObject> all = mixedScene(1000, PageSize, 20, QSize(400, 300));
    QVector<VectObject> objects;
    for (const VectObject &o : all)
        if (o.kind == state.range(0))
            objects.append(o);
    QImage img = page();
    QPainter p(&img);
    VectRenderContext ctx;
    ctx.reusePictures = false;
    for (auto _ : state) {
        for (const VectObject &o : objects)
            drawVectObject(p, o, ctx);
    }
    state.SetLabel(std::to_string(objects.size()) + " objects");
    benchmark::DoNotOptimize(img.constBits());
}
BENCHMARK(BM_MixedPageKind)->DenseRange(1, 11)->Unit(benchmark::kMillisecond);

// One box of side N drawn from scratch, with or without a shadow of radius 8: the
// shadow's cost follows the object's size, not the page's.
void box(benchmark::State &state, bool shadow) {
    const int n = int(state.range(0));
    VectObject o;
    o.kind = vkBox;
    o.left = 100;
    o.top = 50;
    o.width = n;
    o.height = n;
    o.penWidth = 3;
    o.brushColor = 0x80C0FF;
    o.softShadow.enabled = shadow;
    o.softShadow.radius = 8;
    QImage img = page();
    QPainter p(&img);
    VectRenderContext ctx;
    ctx.reusePictures = false;
    for (auto _ : state)
        drawVectObject(p, o, ctx);
    benchmark::DoNotOptimize(img.constBits());
}
void BM_BoxShadow(benchmark::State &state) {
    box(state, true);
}
void BM_BoxPlain(benchmark::State &state) {
    box(state, false);
}
BENCHMARK(BM_BoxShadow)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxPlain)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then every result as a ratio to the plain fill.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            // With repetitions, the medians stand for the benchmark.
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median")
                    continue;
                name = name.substr(0, name.size() - std::string("_median").size());
            } else if (r.repetitions > 1) {
                continue;
            }
            // Seconds per iteration, whatever unit the benchmark prints in.
            const double n = double(r.iterations);
            times[name] = {r.real_accumulated_time / n, r.cpu_accumulated_time / n};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto fill = times.find("BM_PlainFill");
        if (fill == times.end() || fill->second.real <= 0 || fill->second.cpu <= 0)
            return;
        const Time f = fill->second;
        std::printf("\nRatios to one plain fill of %dx%d (wall %.3f ms, CPU %.3f ms):\n", PageSize.width(),
                    PageSize.height(), f.real * 1e3, f.cpu * 1e3);
        std::printf("  %-34s %10s %10s %10s %10s\n", "", "wall ms", "x fill", "CPU ms", "x fill");
        for (const auto &[name, t] : times)
            std::printf("  %-34s %10.3f %10.2f %10.3f %10.2f\n", name.c_str(), t.real * 1e3, t.real / f.real,
                        t.cpu * 1e3, t.cpu / f.cpu);
        const std::pair<const char *, const char *> summaries[] = {
            {"BM_MixedPage", "repaint"},
            {"BM_MixedPageNoAntiAlias", "repaint, no anti-aliasing"},
            {"BM_MixedPageCold", "from scratch"},
            {"BM_MixedPageColdNoAntiAlias", "from scratch, no anti-aliasing"},
        };
        for (const auto &[name, what] : summaries) {
            const auto m = times.find(name);
            if (m != times.end())
                std::printf("1,000 mixed objects, %s: %.2f ms wall, %.2f ms CPU (one 60 Hz frame: 16.7 ms)\n",
                            what, m->second.real * 1e3, m->second.cpu * 1e3);
        }
    }

  private:
    struct Time {
        double real = 0, cpu = 0;
    };
    std::map<std::string, Time> times;
};

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
