// Freehand ink speed on a 1920 x 1080 paint layer, with the pen preset's settings.
//
// BM_Move: one pointer move (its dabs, then the view's repaint of the dirty rectangle: page
// picture and paint layer composed into a screen image), median and 99th percentile over a
// handwriting-like path. Baseline in the same run: a QPainter fill of the same dirty
// rectangles with the same repaint.
// BM_Stroke: a whole 2,000-point stroke at radii 2, 8, 24 and 200. Baseline in the same run:
// the same points drawn by QPainter as anti-aliased round-capped segments, one per move.
#include "benchsupport.h"
#include "brushengine.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const QSize LayerSize(1920, 1080);
constexpr int StrokePoints = 2000;

// Cursive-like loops written once left to right across the screen. `pace` scales the distance
// between samples: 1 is steady writing (about 1 to 6 pixels per move), 4 a quick scribble
// (up to about 20).
std::vector<QPointF> handwriting(int count, double pace) {
    std::vector<QPointF> pts;
    pts.reserve(count);
    const double dt = 0.15 * pace;
    for (int i = 0; i < count; ++i) {
        const double t = i * dt;
        const double x = 110 + 1650.0 * i / count - 14 * std::sin(t);
        const double y = 540 - 30 * std::cos(t) + 12 * std::sin(0.37 * t) + 3 * std::sin(2.9 * t);
        pts.emplace_back(x, y);
    }
    return pts;
}

QImage transparentLayer() {
    QImage img(LayerSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage pagePicture() {
    QImage img(LayerSize, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 230));
    return img;
}

void penPreset(BrushEngine &e, int radius) {
    e.setBrushSize(radius);
    e.setSoftness(55);
    e.setDabSpacing(1);
    e.setAlphaPass(true);
    e.setDabShortMoves(true);
    e.setSingleDab(false);
    e.setStrokeTransparency(0);
    e.setColor(0x00C01010);
}

// What the view does for a dirty rectangle: the page picture, then the paint layer over it.
void repaint(QImage &screen, const QImage &page, const QImage &layer, const QRect &dirty) {
    if (dirty.isEmpty())
        return;
    QPainter p(&screen);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dirty.topLeft(), page, dirty);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(dirty.topLeft(), layer, dirty);
}

std::map<int, Percentiles> g_fillMove;      // by pace
std::map<int, Percentiles> g_engineMove;    // by pace
std::map<int, Percentiles> g_engineMoveCpu; // by pace
std::map<int, double> g_dirtyPixelsPerMove; // by pace

// The dirty rectangles of one stroke at radius 24 along the path.
std::vector<QRect> recordDirtyRects(const std::vector<QPointF> &path) {
    QImage layer = transparentLayer();
    BrushEngine e;
    penPreset(e, 24);
    e.attach(&layer);
    std::vector<QRect> rects;
    e.start(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        e.moveTo(path[i]);
        rects.push_back(e.dirtyRect());
    }
    e.stop();
    return rects;
}

using Clock = std::chrono::steady_clock;

// CPU time of this thread: unlike the wall clock it leaves out time taken by other programs
// on a busy machine.
double threadMicros() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void BM_MoveBaselineFill(benchmark::State &state) {
    const int pace = int(state.range(0));
    const std::vector<QRect> rects = recordDirtyRects(handwriting(StrokePoints, pace));
    QImage layer = transparentLayer();
    const QImage page = pagePicture();
    QImage screen = page.copy();
    std::vector<double> times;
    size_t i = 0;
    double pixels = 0;
    for (auto _ : state) {
        const QRect &r = rects[i];
        const auto t0 = Clock::now();
        {
            QPainter p(&layer);
            p.fillRect(r, QColor(192, 16, 16));
        }
        repaint(screen, page, layer, r);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        pixels += double(r.width()) * r.height();
        i = (i + 1) % rects.size();
    }
    const Percentiles p = percentiles(times);
    g_fillMove[pace] = p;
    g_dirtyPixelsPerMove[pace] = pixels / double(times.size());
    state.counters["p50_us"] = p.p50;
    state.counters["p99_us"] = p.p99;
    state.counters["dirty_px"] = g_dirtyPixelsPerMove[pace];
    benchmark::DoNotOptimize(screen.constBits());
}
BENCHMARK(BM_MoveBaselineFill)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_Move(benchmark::State &state) {
    const int pace = int(state.range(0));
    const std::vector<QPointF> path = handwriting(StrokePoints, pace);
    QImage layer = transparentLayer();
    const QImage page = pagePicture();
    QImage screen = page.copy();
    BrushEngine e;
    penPreset(e, 24);
    e.attach(&layer);
    e.start(path.front());
    std::vector<double> times, cpuTimes;
    size_t i = 1;
    for (auto _ : state) {
        const double c0 = threadMicros();
        const auto t0 = Clock::now();
        e.moveTo(path[i]);
        repaint(screen, page, layer, e.dirtyRect());
        const auto t1 = Clock::now();
        const double c1 = threadMicros();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        cpuTimes.push_back(c1 - c0);
        if (++i == path.size()) {
            state.PauseTiming();
            e.stop();
            layer.fill(Qt::transparent);
            e.start(path.front());
            i = 1;
            state.ResumeTiming();
        }
    }
    e.stop();
    const Percentiles p = percentiles(times);
    const Percentiles cpu = percentiles(cpuTimes);
    g_engineMove[pace] = p;
    g_engineMoveCpu[pace] = cpu;
    state.counters["p50_us"] = p.p50;
    state.counters["p99_us"] = p.p99;
    state.counters["cpu_p99_us"] = cpu.p99;
    state.counters["cpu_max_us"] = cpu.max;
    if (g_fillMove.count(pace) && g_fillMove[pace].p50 > 0) {
        state.counters["p50_x_fill"] = p.p50 / g_fillMove[pace].p50;
        state.counters["p99_x_fill"] = p.p99 / g_fillMove[pace].p99;
    }
    benchmark::DoNotOptimize(screen.constBits());
}
BENCHMARK(BM_Move)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_StrokeBaselineQPainter(benchmark::State &state) {
    const int radius = int(state.range(0));
    const std::vector<QPointF> path = handwriting(StrokePoints, 1);
    QImage layer = transparentLayer();
    QPen pen(QColor(16, 16, 192), 2.0 * radius, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (auto _ : state) {
        state.PauseTiming();
        layer.fill(Qt::transparent);
        state.ResumeTiming();
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen);
        for (size_t i = 1; i < path.size(); ++i)
            p.drawLine(path[i - 1], path[i]);
    }
    benchmark::DoNotOptimize(layer.constBits());
}
BENCHMARK(BM_StrokeBaselineQPainter)->Arg(2)->Arg(8)->Arg(24)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_Stroke(benchmark::State &state) {
    const int radius = int(state.range(0));
    const std::vector<QPointF> path = handwriting(StrokePoints, 1);
    QImage layer = transparentLayer();
    BrushEngine e;
    penPreset(e, radius);
    e.attach(&layer);
    for (auto _ : state) {
        state.PauseTiming();
        layer.fill(Qt::transparent);
        state.ResumeTiming();
        e.start(path.front());
        for (size_t i = 1; i < path.size(); ++i)
            e.moveTo(path[i]);
        e.stop();
    }
    benchmark::DoNotOptimize(layer.constBits());
}
BENCHMARK(BM_Stroke)->Arg(2)->Arg(8)->Arg(24)->Arg(200)->Unit(benchmark::kMillisecond);

void printFigures(const RatioReporter &r) {
    std::printf("\n");
    if (!g_engineMove.empty())
        std::printf("One pointer move at radius 24 with its repaint (goal: p99 < 2000 us)\n");
    for (const auto &[pace, p] : g_engineMove) {
        const Percentiles f = g_fillMove[pace];
        const Percentiles c = g_engineMoveCpu[pace];
        std::printf("  pace %d (%.0f dirty px/move): p50 %.1f us, p99 %.1f us, max %.1f us "
                    "(thread CPU: p50 %.1f us, p99 %.1f us, max %.1f us); "
                    "fill baseline p50 %.1f us, p99 %.1f us; ratio p50 %.2f, p99 %.2f\n",
                    pace, g_dirtyPixelsPerMove[pace], p.p50, p.p99, p.max, c.p50, c.p99, c.max, f.p50, f.p99,
                    f.p50 > 0 ? p.p50 / f.p50 : 0, f.p99 > 0 ? p.p99 / f.p99 : 0);
    }
    const std::string stroke = "BM_Stroke/";
    bool heading = false;
    for (const std::string &name : r.names()) {
        if (name.compare(0, stroke.size(), stroke) != 0)
            continue;
        const std::string radius = name.substr(stroke.size());
        const RatioReporter::Time *engine = r.find(name);
        const RatioReporter::Time *base = r.find("BM_StrokeBaselineQPainter/" + radius);
        if (!base)
            continue;
        if (!heading)
            std::printf("2,000-point stroke\n");
        heading = true;
        std::printf("  radius %3d: engine %.2f ms, QPainter segments %.2f ms, ratio %.2f (CPU ratio %.2f)\n",
                    std::stoi(radius), engine->wall * 1e3, base->wall * 1e3,
                    base->wall > 0 ? engine->wall / base->wall : 0,
                    base->cpu > 0 ? engine->cpu / base->cpu : 0);
    }
}

} // namespace

int main(int argc, char **argv) {
    return benchMain<QGuiApplication>(argc, argv, printFigures);
}
