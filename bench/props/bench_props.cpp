// The property panel switching between a box and a text box in Designer: the box's and the
// text's arrangements are loaded in turn and the toolbar resized, until the panel's layouts
// have settled. The goal is 10 ms at the 95th percentile; the same kind applied again (no
// arrangement loaded) is the baseline in the same run.
#include "benchsupport.h"
#include "frmslatewisemain.h"
#include "kxdrawpanel.h"
#include "kxpanel.h"
#include "kxvectpropbase.h"
#include "propertybindingset.h"
#include "propertydispatch.h"
#include "toolbarpropertyhost.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Panel {
    TfrmSlatewiseMain toolbar;
    TkxVectPropBase *box = nullptr;
    TkxVectPropBase *text = nullptr;
    Panel() {
        toolbar.show();
        toolbar.PressButton(toolbar.btnSelect);
        // A selected box: the panel is on screen, as it is whenever it switches.
        VectorLayer *layer = toolbar.pnlDraw->layer();
        const int h = layer->addObject();
        layer->updateObject(h, [](VectObject &o) {
            o.kind = vkBox;
            o.left = o.top = 100;
            o.width = o.height = 80;
        });
        layer->addSelected(h);
        auto *set = toolbar.PropertyDispatch->Bindings();
        box = static_cast<TkxVectPropBase *>(set->Get(TPropertyBindingSet::Box));
        text = static_cast<TkxVectPropBase *>(set->Get(TPropertyBindingSet::Text));
        QCoreApplication::processEvents();
        if (!toolbar.pnlProperties->isVisible())
            std::fprintf(stderr, "the property panel is not shown\n");
    }
    void apply(TkxVectPropBase *binding) {
        binding->ApplyLayout(toolbar.PropertyHost);
        // The layouts settle as they do before the next paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
};

std::vector<double> switchSamples, sameSamples;

double percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
}

void BM_SwitchKinds(benchmark::State &state) {
    Panel panel;
    bool toText = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        panel.apply(toText ? panel.text : panel.box);
        switchSamples.push_back(t.nsecsElapsed() / 1e6);
        toText = !toText;
    }
}
BENCHMARK(BM_SwitchKinds)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_SameKindAgain(benchmark::State &state) {
    Panel panel;
    panel.apply(panel.box);
    bool shadow = false;
    for (auto _ : state) {
        // The shadow group goes and comes, so the size changes as it does between objects.
        panel.box->ShadowEnabled = shadow = !shadow;
        QElapsedTimer t;
        t.start();
        panel.apply(panel.box);
        sameSamples.push_back(t.nsecsElapsed() / 1e6);
    }
}
BENCHMARK(BM_SameKindAgain)->Iterations(400)->Unit(benchmark::kMillisecond);

void printFigures(const RatioReporter &r) {
    r.printRatio("switching kinds / same kind again", "BM_SwitchKinds", "BM_SameKindAgain");
    std::printf("switching kinds: p50 %.2f ms, p95 %.2f ms, max %.2f ms (goal: p95 under 10 ms)\n",
                percentile(switchSamples, 0.5), percentile(switchSamples, 0.95),
                percentile(switchSamples, 1.0));
    std::printf("same kind again: p50 %.2f ms, p95 %.2f ms\n", percentile(sameSamples, 0.5),
                percentile(sameSamples, 0.95));
}

} // namespace

int main(int argc, char **argv) {
    return benchMain<QApplication>(argc, argv, printFigures);
}
