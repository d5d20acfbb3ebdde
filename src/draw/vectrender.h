#pragma once

#include "vectobject.h"

#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

struct VectRenderContext {
    bool antiAlias = true;
    double pixelsPerMm = 96.0 / 25.4; // ruler readouts
    // Keep finished pictures of drawn objects (per thread, bounded) and copy them when an
    // unchanged object is drawn again the same way: screen repaints. Off for one-off drawing.
    bool reusePictures = true;
};

// Draws one object with the painter's current transform (page pixels). Honours the
// object's pen, fill, transparency, end caps, soft shadow, BoxHighlight and text.
// Invisible objects (Style without vsVisible) draw nothing.
void drawVectObject(QPainter &p, const VectObject &o, const VectRenderContext &ctx);

// Makes ahead the kept pictures (reusePictures) of those of `objects` that have none yet,
// several at a time on worker threads beside the calling one, so that drawing them next with
// the same painter (transform, clip, device) only copies them. Pictures beyond the budget are
// left to the drawing. The objects must not change meanwhile.
void prepareVectObjects(QPainter &p, const std::vector<const VectObject *> &objects,
                        const VectRenderContext &ctx);

// Every pixel that drawVectObject can touch for `o`: pen width, end caps, labels,
// text and shadow included. Used for dirty-rectangle repaints.
QRect vectObjectPaintBounds(const VectObject &o, const VectRenderContext &ctx = VectRenderContext());

// The least box (width, height) that shows all of a text box's or memo's text; (0, 0) for
// other kinds and for empty text. A memo wraps its words, so only its widest word counts
// for the width.
QSize vectTextFitSize(const VectObject &o);

// Distance from `p` to the object's drawn geometry (0 inside filled or picture areas).
double vectObjectDistance(const VectObject &o, const QPointF &p);
