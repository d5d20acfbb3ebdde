// The page switch as the user feels it and the rebuilding of a lesson's thumbnails.
//
// A page switch: the drawing (a vector layer of 1,000 mixed objects) is stored into the page
// left behind, the next page's objects replace it, the pages panel shows the new page and the
// drawing is painted once over the whole screen. A small binding stands in for the document
// commands, as in the program. The parts are measured alone too.
//
// Rebuilding: 50 pages of 100 objects each, none of them drawn before.
// Figures are ratios against a plain fill of a 1920 x 1080 page in the same run.
#include "benchsupport.h"
#include "busy.h"
#include "frmslatewisepages.h"
#include "kxthumbnailview.h"
#include "renderscene.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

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

// A lesson bound to a drawing layer and a pages panel, as the program binds them.
struct Lesson {
    QTemporaryDir temp;
    TSWDocument doc{temp.path() + QLatin1Char('/')};
    VectorLayer drawing;
    TfrmSlatewisePages panel;
    QImage screen = page();

    Lesson() {
        drawing.setAntiAlias(false); // the overlay draws without smoothing
        drawing.setPageImage(page());
        doc.OnBeforeCurrentPageChange = [this](TSWDocument *d) { d->CurrentPage()->StoreObjects(&drawing); };
        doc.OnDocumentChanged = [this](TSWDocument *d, TSWChangeType type) {
            if (type == docCurrentPage || type == pageAll)
                d->CurrentPage()->RestoreObjects(&drawing);
            panel.ShowPage(d->CurrentPage());
        };
        panel.SetDocument(&doc);
    }

    void fill(int pages, int objects, int pictures) {
        doc.SetUpdating(true);
        while (doc.PageCount() < pages)
            doc.AddPage();
        for (int i = 0; i < pages; ++i) {
            VectorLayer layer;
            QVector<VectObject> scene = mixedScene(objects, PageSize, pictures, QSize(400, 300));
            for (VectObject &o : scene) {
                o.left += i * 3; // no two pages alike
                o.top += i * 2;
                layer.addObject(o);
            }
            doc.GetPage(i)->StoreObjects(&layer);
        }
        doc.SetCurrentPageIndex(0);
        doc.SetUpdating(false);
        doc.CurrentPage()->RestoreObjects(&drawing);
        panel.RebuildThumbnails();
    }

    // What the screen shows after a switch: the drawing painted once, all of it.
    void paintScreen() {
        QPainter p(&screen);
        drawing.paint(p, screen.rect());
    }
};

Lesson &switchLesson() {
    static Lesson *lesson = [] {
        auto *l = new Lesson();
        l->fill(2, 1000, 20);
        return l;
    }();
    return *lesson;
}

// The whole switch away from a page just drawn on: a thumbnail click to the other page, then
// the screen's first drawing. The page left behind gets its new thumbnail on a worker thread;
// "WithThumbnail" waits for it too.
void pageSwitch(benchmark::State &state, bool waitForThumbnail) {
    Lesson &l = switchLesson();
    SwColor colour = 0x00FFFFFF;
    for (auto _ : state) {
        state.PauseTiming();
        l.panel.WaitForThumbnails();
        l.doc.SetUpdating(true);
        l.doc.CurrentPage()->SetBackgroundColor(colour = (colour - 1) & 0x00FFFFFF);
        l.doc.SetUpdating(false);
        state.ResumeTiming();
        l.panel.iemvPageThumbnailsImageSelect(1 - l.doc.CurrentPageIndex());
        l.paintScreen();
        if (waitForThumbnail)
            l.panel.WaitForThumbnails();
    }
}
void BM_PageSwitch(benchmark::State &state) {
    pageSwitch(state, false);
}
void BM_PageSwitchWithThumbnail(benchmark::State &state) {
    pageSwitch(state, true);
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PageSwitchWithThumbnail)->Unit(benchmark::kMillisecond)->Iterations(20);

// The busy window around every switch: shown and hidden again.
void BM_PageSwitchBusyWindow(benchmark::State &state) {
    for (auto _ : state) {
        ShowBusy(BusyMessage(SChangingPage), bkDecompress);
        HideBusy();
    }
}
BENCHMARK(BM_PageSwitchBusyWindow)->Unit(benchmark::kMillisecond);

void BM_PageSwitchStore(benchmark::State &state) {
    Lesson &l = switchLesson();
    for (auto _ : state)
        l.doc.CurrentPage()->StoreObjects(&l.drawing);
}
BENCHMARK(BM_PageSwitchStore)->Unit(benchmark::kMillisecond);

void BM_PageSwitchRestore(benchmark::State &state) {
    Lesson &l = switchLesson();
    for (auto _ : state)
        l.doc.GetPage(1 - l.doc.CurrentPageIndex())->RestoreObjects(&l.drawing);
    l.doc.CurrentPage()->RestoreObjects(&l.drawing);
}
BENCHMARK(BM_PageSwitchRestore)->Unit(benchmark::kMillisecond);

// The screen's first drawing of a page just restored.
void BM_PageSwitchFirstDrawing(benchmark::State &state) {
    Lesson &l = switchLesson();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.doc.GetPage(i++ & 1)->RestoreObjects(&l.drawing);
        state.ResumeTiming();
        l.paintScreen();
    }
    l.doc.CurrentPage()->RestoreObjects(&l.drawing);
}
BENCHMARK(BM_PageSwitchFirstDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

// The panel's part: the thumbnail of the page left behind, drawn with its new objects (one
// page picture, on a worker thread) until it is in place.
void BM_PageSwitchThumbnail(benchmark::State &state) {
    Lesson &l = switchLesson();
    SwColor colour = 0x00FFFFFF;
    for (auto _ : state) {
        state.PauseTiming();
        // A changed page, as every stored page is after drawing on it.
        l.doc.SetUpdating(true);
        l.doc.CurrentPage()->SetBackgroundColor(colour = (colour - 1) & 0x00FFFFFF);
        l.doc.SetUpdating(false);
        state.ResumeTiming();
        l.panel.ShowPage(l.doc.CurrentPage());
        l.panel.WaitForThumbnails();
    }
}
BENCHMARK(BM_PageSwitchThumbnail)->Unit(benchmark::kMillisecond)->Iterations(20);

// 50 pages of 100 objects each, none drawn before; the longest stretch without a pause for
// the busy animation is printed at the end.
double longestStretchMs = 0;
void BM_RebuildThumbnails50(benchmark::State &state) {
    Lesson l;
    l.fill(50, 100, 2);
    SwColor colour = 0x00FFFFFF;
    for (auto _ : state) {
        state.PauseTiming();
        l.doc.SetUpdating(true);
        colour = (colour - 1) & 0x00FFFFFF; // never drawn before
        for (int i = 0; i < l.doc.PageCount(); ++i)
            l.doc.GetPage(i)->SetBackgroundColor(colour);
        l.doc.SetUpdating(false);
        state.ResumeTiming();
        l.panel.RebuildThumbnails();
        longestStretchMs = qMax(longestStretchMs, l.panel.LongestRenderStretchMs());
        l.panel.WaitForThumbnails();
    }
}
BENCHMARK(BM_RebuildThumbnails50)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    return benchMain<QApplication>(argc, argv, [](const RatioReporter &r) {
        std::printf("\nPage switch on 1,000 objects (goal: one frame, 16 ms):\n");
        r.printRatioTable("BM_PlainFill", "x fill");
        r.printRatio("whole switch against a plain fill", "BM_PageSwitch", "BM_PlainFill");
        if (const RatioReporter::Time *t = r.find("BM_RebuildThumbnails50/iterations:5"))
            std::printf("Rebuilding 50 thumbnails until all are in place: %.0f ms (goal under 300 ms)\n",
                        t->wall * 1e3);
        std::printf("Longest stretch of the rebuild on the user-interface thread: %.1f ms (goal under "
                    "100 ms)\n",
                    longestStretchMs);
    });
}
