// Capture speed under an X server (Xvfb at 1920 x 1080): every figure is also given as a
// ratio to the raw screen read, QScreen::grabWindow(0), measured in the same run.
#include "benchsupport.h"
#include "capturecommand.h"
#include "tasgscreencapture.h"
#include "tcapturerectform.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void BM_RawScreenRead(benchmark::State &state) {
    QScreen *screen = QGuiApplication::primaryScreen();
    for (auto _ : state) {
        QPixmap pixmap = screen->grabWindow(0);
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}
BENCHMARK(BM_RawScreenRead)->Unit(benchmark::kMillisecond);

void BM_CaptureDesktop(benchmark::State &state) {
    TASGScreenCapture capture;
    capture.setDelay(0);
    capture.setMinimize(false);
    capture.setAuto(false);
    for (auto _ : state) {
        QImage image = capture.CaptureDesktop();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CaptureDesktop)->Unit(benchmark::kMillisecond);

// Notes the moment the selection window is first exposed on the X server and closes it
// at once, as Escape would.
class SelectionShownProbe : public QObject {
  public:
    QElapsedTimer clock;
    qint64 shownAt = -1;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Expose || shownAt >= 0)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TCaptureRectForm *>(w);
            if (form && form->windowHandle() == window) {
                shownAt = clock.nsecsElapsed();
                QTimer::singleShot(0, form, &QDialog::reject);
            }
        }
        return false;
    }
};

// From the start of the Capture command to the selection window on screen. With
// `designWaits` the toolbar's 50 ms step aside and the default 500 ms Delay are in;
// without, only the work itself: screen read, window creation and mapping.
void commandToSelection(benchmark::State &state, bool designWaits) {
    QWidget toolbar(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    toolbar.setGeometry(600, 20, 400, 80);
    toolbar.show();
    QTemporaryDir temp;
    TASGScreenCapture capture;
    if (!designWaits)
        capture.setDelay(0);
    int grabTop = 0;
    CaptureCommandContext context;
    context.SlideToolbarAway = [&]() {
        grabTop = toolbar.y();
        toolbar.move(toolbar.x(), QGuiApplication::primaryScreen()->geometry().height() + 10);
        QCoreApplication::processEvents();
        if (designWaits)
            QThread::msleep(50);
        QCoreApplication::processEvents();
    };
    context.RestoreToolbarPosition = [&]() {
        QCoreApplication::processEvents();
        toolbar.move(toolbar.x(), grabTop);
        QCoreApplication::processEvents();
    };
    context.CapturesFolder = [&]() { return temp.path(); };
    context.capture = &capture;

    SelectionShownProbe probe;
    qApp->installEventFilter(&probe);
    for (auto _ : state) {
        probe.shownAt = -1;
        probe.clock.start();
        RunCaptureCommand(context);
        if (probe.shownAt < 0) {
            state.SkipWithError("the selection window was never exposed");
            break;
        }
        state.SetIterationTime(double(probe.shownAt) / 1e9);
    }
    qApp->removeEventFilter(&probe);
}
void BM_CommandToSelectionShown(benchmark::State &state) {
    commandToSelection(state, true);
}
void BM_CommandToSelectionShownNoWaits(benchmark::State &state) {
    commandToSelection(state, false);
}
BENCHMARK(BM_CommandToSelectionShown)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandToSelectionShownNoWaits)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// A screen-like picture: gradient, panels, text and a photo-like area, so that the PNG
// figures resemble a real capture rather than noise or a flat colour.
QImage desktopLikePicture() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient background(0, 0, 1920, 1080);
    background.setColorAt(0, QColor(30, 60, 110));
    background.setColorAt(1, QColor(120, 160, 200));
    p.fillRect(image.rect(), background);
    for (int i = 0; i < 6; ++i) {
        const QRect panel(80 + i * 290, 120 + (i % 3) * 60, 420, 520);
        p.fillRect(panel, QColor(245, 245, 240));
        p.setPen(QColor(40, 40, 40));
        for (int line = 0; line < 24; ++line)
            p.drawText(panel.x() + 12, panel.y() + 30 + line * 20,
                       QStringLiteral("Lesson %1, line %2: the quick brown fox jumps").arg(i).arg(line));
    }
    QRadialGradient photo(QPointF(1500, 850), 300);
    photo.setColorAt(0, QColor(250, 200, 80));
    photo.setColorAt(1, QColor(40, 90, 40));
    p.fillRect(QRect(1100, 700, 780, 360), photo);
    return image;
}

void BM_PngWrite(benchmark::State &state) {
    const QImage picture = desktopLikePicture();
    const int level = int(state.range(0));
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setCompression(pngWriterCompression(level));
        writer.write(picture);
        bytes = buffer.size();
    }
    state.SetLabel(std::to_string(bytes / 1024) + " KiB");
}
BENCHMARK(BM_PngWrite)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void printFigures(const RatioReporter &r) {
    const RatioReporter::Time *raw = r.find("BM_RawScreenRead");
    if (!raw || raw->wall <= 0)
        return;
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    std::printf("\nScreen %dx%d; ratios to one raw screen read (wall %.2f ms, CPU %.2f ms):\n", size.width(),
                size.height(), raw->wall * 1e3, raw->cpu * 1e3);
    r.printRatioTable("BM_RawScreenRead", "x raw read");
    if (const RatioReporter::Time *shown = r.find("BM_CommandToSelectionShown"))
        std::printf("Command to selection shown: %.1f ms, of which 550 ms are the designed waits\n",
                    shown->wall * 1e3);
}

} // namespace

int main(int argc, char **argv) {
    // The figures only mean something against a real X server.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_capture needs an X display, e.g. Xvfb :99 -screen 0 1920x1080x24\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return benchMain<QApplication>(argc, argv, printFigures);
}
