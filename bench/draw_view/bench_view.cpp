// The move-and-repaint path of the vector view: a synthetic mouse move that drags the selected
// objects (or draws a new box) on an offscreen 1920 x 1080 view holding 500 objects, followed by
// the repaint of the dirty region into the backing store (a QImage on the offscreen platform).
// Reported as ratios to one full repaint of the same view measured in the same run, and as
// updates per second.
#include "benchsupport.h"
#include "vectorview.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QSize PageSize(1920, 1080);
constexpr int ObjectCount = 500;

QImage desktopPicture() {
    QImage img(PageSize, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, PageSize.width(), PageSize.height());
    g.setColorAt(0, QColor(40, 80, 140));
    g.setColorAt(1, QColor(220, 200, 160));
    p.fillRect(img.rect(), g);
    return img;
}

// 500 objects of the common kinds spread over the page, some of them overlapping.
void fillPage(VectorLayer *l) {
    l->setPageImage(desktopPicture());
    QRandomGenerator rng(20240611);
    const VectKind kinds[] = {vkBox, vkEllipse, vkLine, vkText, vkPolyline, vkRuler, vkMemo, vkLineLabel};
    for (int i = 0; i < ObjectCount; ++i) {
        VectObject o;
        o.kind = kinds[i % 8];
        o.left = rng.bounded(PageSize.width() - 260);
        o.top = rng.bounded(PageSize.height() - 260);
        o.width = 40 + rng.bounded(200);
        o.height = 30 + rng.bounded(200);
        o.penWidth = 1 + rng.bounded(6);
        o.penColor = rng.generate() & 0xFFFFFF;
        o.brushColor = rng.generate() & 0xFFFFFF;
        o.brushStyle = i % 3 == 0 ? bsClear : bsSolid;
        o.transparency = i % 5 == 0 ? 160 : 255;
        o.fontHeight = 14 + rng.bounded(20);
        o.text = QStringLiteral("Object %1").arg(i);
        if (o.kind == vkPolyline) {
            const double x = o.left, y = o.top;
            o.setPagePoints({{x, y + 40}, {x + 60, y}, {x + 120, y + 80}, {x + 200, y + 20}});
        }
        l->addObject(o);
    }
}

// A view shown on the offscreen platform, painted once.
struct Scene {
    std::unique_ptr<VectorView> view;
    Scene() : view(std::make_unique<VectorView>()) {
        view->resize(PageSize);
        fillPage(view->layer());
        view->show();
        QApplication::processEvents();
    }
    bool ready() const { return view->size() == PageSize && view->layer()->objectCount() >= ObjectCount; }
    void send(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(pos), QPointF(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }
    // Adds `count` boxes of 160 x 100 in a row from (600, 400), selects them, returns the
    // point to grab the first one by.
    QPoint addSelectedBoxes(int count) {
        VectorLayer *l = view->layer();
        for (int i = 0; i < count; ++i) {
            VectObject o;
            o.kind = vkBox;
            o.left = 600 + i * 30;
            o.top = 400 + (i % 3) * 20;
            o.width = 160;
            o.height = 100;
            o.penWidth = 3;
            o.brushColor = 0x40A0F0;
            o.text = QString();
            l->addSelected(l->addObject(o));
        }
        QApplication::processEvents();
        return QPoint(680, 450);
    }
};

void BM_FullRepaint(benchmark::State &state) {
    Scene s;
    if (!s.ready())
        state.SkipWithError("the view is not 1920 x 1080 with its objects");
    for (auto _ : state) {
        s.view->update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// Drags the selection back and forth by 1..40 pixels; every move is a real change.
void BM_DragSelected(benchmark::State &state) {
    Scene s;
    s.view->setTool(VectTool::ObjectSelection);
    const QPoint grab = s.addSelectedBoxes(int(state.range(0)));
    s.send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        const int step = i++ % 80;
        const int dx = step < 40 ? step + 1 : 80 - step;
        s.send(QEvent::MouseMove, grab + QPoint(dx, dx / 2), Qt::LeftButton);
        QApplication::processEvents();
    }
    const VectObject &first = s.view->layer()->object(s.view->layer()->selected(0));
    if (!s.ready() || first.left == 600)
        state.SkipWithError("the drag did not move the selection");
    s.send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
    state.counters["updates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DragSelected)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A new box following the mouse (the object drawn live in its own look).
void BM_DrawNewBox(benchmark::State &state) {
    Scene s;
    s.view->setTool(VectTool::Box);
    const QPoint from(700, 300);
    s.send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        const int step = i++ % 200;
        const int d = step < 100 ? step + 20 : 220 - step;
        s.send(QEvent::MouseMove, from + QPoint(2 * d, d), Qt::LeftButton);
        QApplication::processEvents();
    }
    s.view->cancelCreation();
    state.counters["updates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawNewBox)->Unit(benchmark::kMicrosecond);

// Each result against the full repaint.
void printFigures(const RatioReporter &r) {
    const RatioReporter::Time *base = r.find("BM_FullRepaint");
    if (!base || base->wall <= 0)
        return;
    std::printf("\n%d objects on %dx%d; one full repaint: wall %.3f ms, CPU %.3f ms\n", ObjectCount,
                PageSize.width(), PageSize.height(), base->wall * 1e3, base->cpu * 1e3);
    r.printRatioTable("BM_FullRepaint", "x repaint", "updates/s");
}

} // namespace

int main(int argc, char **argv) {
    return benchMain<QApplication>(argc, argv, printFigures);
}
