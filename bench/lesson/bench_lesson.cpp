// Opening the 50-page lesson of the document benchmark through OpenDocumentFile (busy window,
// mode changes, the page shown) against LoadFromFile alone, and saving it through
// SaveDocumentAs against SaveToFile alone, all in the same run. While the commands open, a
// fast timer measures the longest stretch in which the user-interface thread painted nothing,
// that is, the longest pause of the busy window's animation; the same while the commands save.
//
// CPU time is the whole process's: the open inflates and parses on a thread of its own.
// SW_BENCH_PAGES sets the number of pages (default 50).

#include "benchlesson.h"
#include "benchsupport.h"
#include "busy.h"
#include "documentcommands.h"
#include "documentdialogs.h"
#include "frmslatewisemain.h"
#include "privateroot.h"
#include "swdocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Nothing is asked during the measured runs; should anything ask, it is answered No.
class SilentDialogs : public TDocumentDialogs {
  public:
    bool RunFileDialog(Dialog, const QString &, const QVector<TDocumentFileType> &, QString &,
                       int &) override {
        return false;
    }
    QMessageBox::StandardButton Message(const QString &text, QMessageBox::Icon,
                                        QMessageBox::StandardButtons) override {
        std::fprintf(stderr, "asked: %s\n", qPrintable(text));
        return QMessageBox::No;
    }
};

int pageCount() {
    const int n = qEnvironmentVariableIntValue("SW_BENCH_PAGES");
    return n > 0 ? n : 50;
}

struct Setup {
    QTemporaryDir temp;
    QString file;
    std::unique_ptr<TfrmSlatewiseMain> toolbar;
    SilentDialogs dialogs;
    double longestGapMs = 0;
    double longestSaveGapMs = 0;
};

Setup &setup() {
    static Setup *s = [] {
        auto *r = new Setup;
        r->file = r->temp.filePath(QStringLiteral("lesson.slate"));
        {
            TSWDocument doc(r->temp.path() + QLatin1Char('/'));
            BuildBenchLesson(doc, pageCount());
            doc.SaveToFile(r->file);
        }
        r->toolbar = std::make_unique<TfrmSlatewiseMain>();
        r->toolbar->DocumentCommands->SetDialogs(&r->dialogs);
        r->toolbar->show();
        QCoreApplication::processEvents();
        return r;
    }();
    return *s;
}

// Measures the longest time between two ticks of a 5 ms timer while `work` runs: ticks come
// only while the thread pumps messages, as the busy window's frames do.
template <class F> double longestPumpGapMs(F work) {
    QElapsedTimer clock;
    double last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        longest = qMax(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    work();
    longest = qMax(longest, clock.nsecsElapsed() / 1e6 - last);
    return longest;
}

void BM_LoadFromFile(benchmark::State &state) {
    Setup &s = setup();
    TSWDocument doc(s.temp.path() + QLatin1Char('/'));
    for (auto _ : state) {
        if (!doc.LoadFromFile(s.file))
            state.SkipWithError("the lesson did not load");
    }
}

void BM_OpenDocumentFile(benchmark::State &state) {
    Setup &s = setup();
    for (auto _ : state) {
        const double gap = longestPumpGapMs([&] { s.toolbar->OpenDocumentFile(s.file); });
        s.longestGapMs = qMax(s.longestGapMs, gap);
        if (s.toolbar->Document->PageCount() != pageCount())
            state.SkipWithError("the lesson did not open");
    }
}

void BM_SaveToFile(benchmark::State &state) {
    Setup &s = setup();
    const QString out = s.temp.filePath(QStringLiteral("saved.slate"));
    for (auto _ : state) {
        if (!s.toolbar->Document->SaveToFile(out))
            state.SkipWithError("the lesson was not saved");
    }
}

void BM_SaveDocumentAs(benchmark::State &state) {
    Setup &s = setup();
    const QString out = s.temp.filePath(QStringLiteral("saved.slate"));
    for (auto _ : state) {
        bool saved = false;
        const double gap = longestPumpGapMs([&] { saved = s.toolbar->SaveDocumentAs(out); });
        s.longestSaveGapMs = qMax(s.longestSaveGapMs, gap);
        if (!saved)
            state.SkipWithError("the lesson was not saved");
    }
}

BENCHMARK(BM_LoadFromFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(BM_OpenDocumentFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(BM_SaveToFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK(BM_SaveDocumentAs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);

void printFigures(const RatioReporter &r) {
    std::printf("\n");
    r.printRatio("open: OpenDocumentFile / LoadFromFile", "BM_OpenDocumentFile", "BM_LoadFromFile",
                 "goal <= 1.2");
    r.printRatio("save: SaveDocumentAs / SaveToFile", "BM_SaveDocumentAs", "BM_SaveToFile", "goal <= 1.2");
    if (r.find("BM_OpenDocumentFile"))
        std::printf("%-44s      %6.0f ms  (goal < 200)\n", "open: longest pause of the busy window",
                    setup().longestGapMs);
    if (r.find("BM_SaveDocumentAs"))
        std::printf("%-44s      %6.0f ms\n", "save: longest pause of the busy window",
                    setup().longestSaveGapMs);
}

} // namespace

int main(int argc, char **argv) {
    useDefaultPlatform();
    QApplication app(argc, argv);
    InitializeBusy(PrivateRoot::processFolder());
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    printFigures(static_cast<const RatioReporter &>(reporter));
    setup().toolbar.reset();
    FinalizeBusy();
    return 0;
}
