#include "picturefit.h"

#include "vectorlayer.h"

#include <cmath>

namespace {

// The nearest integer, halves to the even neighbour.
int nearestEven(double v) {
    return int(std::nearbyint(v));
}

} // namespace

void FitNewPicture(VectorLayer *layer, int object) {
    const VectObject &o = layer->object(object);
    const int pw = o.bitmap.width(), ph = o.bitmap.height();
    if (pw <= 0 || ph <= 0)
        return;
    int w = o.width, h = o.height;
    if (w < 5 || h < 5) {
        // A click rather than a drag: the picture's own size, limited to the page.
        w = qMin(pw, layer->pageImage().width());
        h = qMin(ph, layer->pageImage().height());
    } else {
        const double rx = double(w) / pw, ry = double(h) / ph;
        if (nearestEven(ph * rx) <= h)
            h = nearestEven(ph * rx);
        if (nearestEven(pw * ry) <= w)
            w = nearestEven(pw * ry);
    }
    layer->updateObject(object, [w, h](VectObject &v) {
        v.width = w;
        v.height = h;
    });
}
