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
void mixed(benchmark::State &state, bool antiAlias) {
    const QVector<VectObject> objects = mixedScene(1000, PageSize, 20, QSize(400, 300));
    QImage img = page();
    QPainter p(&img);
    VectRenderContext ctx;
    ctx.antiAlias = antiAlias;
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
BENCHMARK(BM_MixedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedPageNoAntiAlias)->Unit(benchmark::kMillisecond);

// One box of side N, with or without a shadow of radius 8: the shadow's cost follows
// the object's size.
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
    const VectRenderContext ctx;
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
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            // Seconds per iteration, whatever unit the benchmark prints in.
            const double seconds = r.real_accumulated_time / double(r.iterations);
            times[r.benchmark_name()] = seconds;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto fill = times.find("BM_PlainFill");
        if (fill == times.end() || fill->second <= 0)
            return;
        std::printf("\nRatios to one plain fill of %dx%d (%.3f ms):\n", PageSize.width(), PageSize.height(),
                    fill->second * 1e3);
        for (const auto &[name, t] : times)
            std::printf("  %-34s %10.3f ms  %8.2f x fill\n", name.c_str(), t * 1e3, t / fill->second);
        const auto m = times.find("BM_MixedPage");
        if (m != times.end())
            std::printf("1,000 mixed objects: %.2f ms of the 16.7 ms of one 60 Hz frame\n", m->second * 1e3);
    }

  private:
    std::map<std::string, double> times;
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
