// Mouse -> Presentation under an X server (Xvfb at 1920 x 1080): from the press of the mode
// button to the overlay exposed on screen with the fresh desktop picture, beside the raw
// screen read (QScreen::grabWindow(0)) measured in the same run. The goal is at most 1.5
// times the raw read plus the toolbar's 50 ms step aside; `ratio` reports
// (mode - 50 ms) / raw read.
#include "frmslatewisedraw.h"
#include "frmslatewisemain.h"
#include "kxdrawpanel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Notes when the overlay's window is first exposed after the mode press.
class ExposeProbe : public QObject {
  public:
    QWindow *target = nullptr;
    QElapsedTimer clock;
    qint64 exposedAt = -1;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && watched == target && exposedAt < 0 && target->isExposed())
            exposedAt = clock.nsecsElapsed();
        return false;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_MouseToPresentation(benchmark::State &state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X server: run with QT_QPA_PLATFORM=xcb and a DISPLAY");
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    TfrmSlatewiseMain toolbar;
    toolbar.show();
    QCoreApplication::processEvents();
    // One entry first: the overlay's window exists from its first showing on.
    toolbar.PressButton(toolbar.btnPenEraser);
    QCoreApplication::processEvents();
    ExposeProbe probe;
    probe.target = toolbar.frmDraw->windowHandle();
    qApp->installEventFilter(&probe);
    std::vector<double> raw, mode;
    for (auto _ : state) {
        toolbar.PressButton(toolbar.btnMouse);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QElapsedTimer read;
        read.start();
        QPixmap pixmap = screen->grabWindow(0);
        benchmark::DoNotOptimize(pixmap.cacheKey());
        raw.push_back(read.nsecsElapsed() / 1e6);

        probe.exposedAt = -1;
        probe.clock.start();
        toolbar.PressButton(toolbar.btnPenEraser);
        QElapsedTimer wait;
        wait.start();
        while (probe.exposedAt < 0 && wait.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (probe.exposedAt < 0) {
            state.SkipWithError("the overlay was never exposed");
            break;
        }
        mode.push_back(probe.exposedAt / 1e6);
        state.SetIterationTime(probe.exposedAt / 1e9);
    }
    qApp->removeEventFilter(&probe);
    toolbar.PressButton(toolbar.btnMouse);
    const double rawMs = median(raw), modeMs = median(mode);
    state.counters["raw_read_ms"] = rawMs;
    state.counters["mode_ms"] = modeMs;
    state.counters["ratio"] = rawMs > 0 ? (modeMs - 50.0) / rawMs : 0;
    state.counters["goal"] = 1.5;
}
BENCHMARK(BM_MouseToPresentation)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("DISPLAY") ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
