// Vector layer model: hit test among 10,000 objects against measuring every object, saving
// a page of 500 objects with 200 ink pictures against copying as many bytes, and an edit with
// its undo step on such a page against the same edit without history; opening such a page
// and a save that encodes every picture for reference.
#include "benchsupport.h"
#include "vectorlayer.h"
#include "vectrender.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// 10,000 boxes, ellipses and lines spread over a full-HD page.
VectorLayer &crowdedLayer() {
    static VectorLayer *layer = [] {
        auto *l = new VectorLayer;
        QRandomGenerator rng(42);
        for (int i = 0; i < 10000; ++i) {
            VectObject o;
            o.kind = i % 3 == 0 ? vkLine : i % 3 == 1 ? vkBox : vkEllipse;
            o.left = rng.bounded(1920);
            o.top = rng.bounded(1080);
            o.width = rng.bounded(-80, 80);
            o.height = rng.bounded(-80, 80);
            o.penWidth = rng.bounded(1, 8);
            l->addObject(o);
        }
        return l;
    }();
    return *layer;
}

QVector<QPointF> probePoints() {
    QRandomGenerator rng(7);
    QVector<QPointF> pts;
    for (int i = 0; i < 256; ++i)
        pts.append(QPointF(rng.bounded(1920), rng.bounded(1080)));
    return pts;
}

void BM_HitTest10000(benchmark::State &state) {
    const VectorLayer &l = crowdedLayer();
    const QVector<QPointF> pts = probePoints();
    l.findObjectAt(pts[0]); // first call fills the bounds cache
    int i = 0;
    for (auto _ : state) {
        double d;
        benchmark::DoNotOptimize(l.findObjectAt(pts[i++ & 255], &d));
    }
}
BENCHMARK(BM_HitTest10000)->Unit(benchmark::kMicrosecond);

// Baseline: the distance to every object, no pruning.
void BM_HitTest10000_BruteForceBaseline(benchmark::State &state) {
    const VectorLayer &l = crowdedLayer();
    const QVector<QPointF> pts = probePoints();
    std::vector<const VectObject *> objs;
    for (int h : l.handles())
        objs.push_back(&l.object(h));
    int i = 0;
    for (auto _ : state) {
        const QPointF p = pts[i++ & 255];
        double best = std::numeric_limits<double>::infinity();
        for (const VectObject *o : objs)
            best = std::min(best, vectObjectDistance(*o, p));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_HitTest10000_BruteForceBaseline)->Unit(benchmark::kMicrosecond);

QImage inkPicture(QRandomGenerator &rng) {
    QImage img(300, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(QPointF(10, 100));
    for (int x = 10; x < 290; x += 10)
        path.lineTo(x, 100 + rng.bounded(-80, 80));
    p.drawPath(path);
    return img;
}

// A page as it is stored after every edit: 500 objects, 200 of them ink pictures.
VectorLayer &pageLayer() {
    static VectorLayer *layer = [] {
        auto *l = new VectorLayer;
        QRandomGenerator rng(3);
        for (int i = 0; i < 500; ++i) {
            VectObject o;
            o.left = rng.bounded(1600);
            o.top = rng.bounded(900);
            o.width = 300;
            o.height = 200;
            if (i % 5 < 2) {
                o.kind = vkPicture;
                o.bitmap = inkPicture(rng);
            } else {
                o.kind = i % 2 ? vkText : vkPolyline;
                o.text = QStringLiteral("Label %1").arg(i);
                o.setPagePoints({{0, 0}, {40, 10}, {80, 70}, {20, 50}});
            }
            l->addObject(o);
        }
        l->saveObjects(); // the first save encodes the pictures once
        return l;
    }();
    return *layer;
}

void BM_Save500Objects200Pictures(benchmark::State &state) {
    const VectorLayer &l = pageLayer();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = l.saveObjects();
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Save500Objects200Pictures)->Unit(benchmark::kMicrosecond);

// Baseline: copying the same number of bytes into a fresh buffer.
void BM_Save500Objects200Pictures_CopyBaseline(benchmark::State &state) {
    const QByteArray source = pageLayer().saveObjects();
    for (auto _ : state) {
        QByteArray copy(source.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), source.constData(), size_t(source.size()));
        benchmark::DoNotOptimize(copy.constData());
    }
}
BENCHMARK(BM_Save500Objects200Pictures_CopyBaseline)->Unit(benchmark::kMicrosecond);

// For reference: what the first save of freshly painted ink costs (every picture encoded).
void BM_SaveEncodingAllPictures(benchmark::State &state) {
    const QByteArray saved = pageLayer().saveObjects();
    VectorLayer l;
    for (auto _ : state) {
        state.PauseTiming();
        l.loadObjects(saved);
        for (int h : l.handles())
            l.updateObject(h, [](VectObject &o) { o.bitmapEncoded.clear(); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(l.saveObjects().constData());
    }
}
BENCHMARK(BM_SaveEncodingAllPictures)->Unit(benchmark::kMillisecond);

// For reference: opening such a page (every picture decoded).
void BM_Load500Objects200Pictures(benchmark::State &state) {
    const QByteArray saved = pageLayer().saveObjects();
    VectorLayer l;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.loadObjects(saved));
}
BENCHMARK(BM_Load500Objects200Pictures)->Unit(benchmark::kMillisecond);

// One command on a page of 500 objects with its undo step: the snapshot shares the objects,
// so recording it costs a pointer per object, whatever pictures they hold.
void BM_UndoStepOn500Objects(benchmark::State &state) {
    VectorLayer l;
    l.setUndoLimit(50);
    l.shareObjectsFrom(pageLayer());
    const int h = l.handleAt(250);
    int x = 0;
    for (auto _ : state) {
        VectorLayer::Step step(&l);
        l.updateObject(h, [&x](VectObject &o) { o.left = ++x & 1023; });
    }
    state.counters["steps kept"] = double(l.undoCount());
}
BENCHMARK(BM_UndoStepOn500Objects)->Unit(benchmark::kMicrosecond);

// Baseline: the same edit with no history kept.
void BM_UndoStepOn500Objects_NoHistoryBaseline(benchmark::State &state) {
    VectorLayer l;
    l.setUndoLimit(0);
    l.shareObjectsFrom(pageLayer());
    const int h = l.handleAt(250);
    int x = 0;
    for (auto _ : state) {
        VectorLayer::Step step(&l);
        l.updateObject(h, [&x](VectObject &o) { o.left = ++x & 1023; });
    }
}
BENCHMARK(BM_UndoStepOn500Objects_NoHistoryBaseline)->Unit(benchmark::kMicrosecond);

// Undo and redo of such a step: the objects are swapped back, nothing is copied.
void BM_UndoRedoOn500Objects(benchmark::State &state) {
    VectorLayer l;
    l.setUndoLimit(50);
    l.shareObjectsFrom(pageLayer());
    l.updateObject(l.handleAt(250), [](VectObject &o) { o.left += 1; });
    for (auto _ : state) {
        l.undo();
        l.redo();
    }
}
BENCHMARK(BM_UndoRedoOn500Objects)->Unit(benchmark::kMicrosecond);

void printFigures(const RatioReporter &r) {
    std::printf("\n");
    r.printRatio("hit test, 10,000 objects / measuring all", "BM_HitTest10000",
                 "BM_HitTest10000_BruteForceBaseline");
    r.printRatio("save 500 objects / copying the bytes", "BM_Save500Objects200Pictures",
                 "BM_Save500Objects200Pictures_CopyBaseline");
    r.printRatio("save encoding every picture / copying", "BM_SaveEncodingAllPictures",
                 "BM_Save500Objects200Pictures_CopyBaseline");
    r.printRatio("open 500 objects / copying the bytes", "BM_Load500Objects200Pictures",
                 "BM_Save500Objects200Pictures_CopyBaseline");
    r.printRatio("edit with undo step, 500 objects / without history", "BM_UndoStepOn500Objects",
                 "BM_UndoStepOn500Objects_NoHistoryBaseline");
    if (const RatioReporter::Time *t = r.find("BM_UndoStepOn500Objects"))
        std::printf("undo step on a page of 500 objects: %.1f us wall (goal: under 1 ms)\n", t->wall * 1e6);
    if (const RatioReporter::Time *t = r.find("BM_UndoRedoOn500Objects"))
        std::printf("undo plus redo on a page of 500 objects: %.1f us wall\n", t->wall * 1e6);
}

} // namespace

int main(int argc, char **argv) {
    return benchMain<QGuiApplication>(argc, argv, printFigures);
}
