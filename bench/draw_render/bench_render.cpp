// Drawing speed of vector objects into a 1920 x 1080 page, reported as ratios to one
// plain fill of the same page measured in the same run.
#include "benchsupport.h"
#include "ratioreporter.h"
#include "renderscene.h"
#include "vectrender.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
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

// The figures of the goal: the mixed page against one frame.
void printFigures(const RatioReporter &r) {
    std::printf("\nPage %dx%d; ratios to one plain fill of the same page:\n", PageSize.width(),
                PageSize.height());
    r.printRatioTable("BM_PlainFill", "x fill");
    const std::pair<const char *, const char *> summaries[] = {
        {"BM_MixedPage", "repaint"},
        {"BM_MixedPageNoAntiAlias", "repaint, no anti-aliasing"},
        {"BM_MixedPageCold", "from scratch"},
        {"BM_MixedPageColdNoAntiAlias", "from scratch, no anti-aliasing"},
    };
    for (const auto &[name, what] : summaries) {
        if (const RatioReporter::Time *t = r.find(name))
            std::printf("1,000 mixed objects, %s: %.2f ms wall, %.2f ms CPU (one 60 Hz frame: 16.7 ms)\n",
                        what, t->wall * 1e3, t->cpu * 1e3);
    }
}

} // namespace

int main(int argc, char **argv) {
    return benchMain<QGuiApplication>(argc, argv, printFigures);
}
