#pragma once

// Finished pictures of unchanged objects. Screen repaints draw the same objects again and
// again; anti-aliased paths, text and shadow blurs cost far more than copying a finished
// picture. Each thread keeps the most recently drawn objects' pictures, keyed by
// everything that shapes them. Private to the drawing model.

#include "vectobject.h"
#include "vectrender.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <QVector>

#include <list>
#include <unordered_map>

namespace vectdraw {

// Where an object lands on the device (painter coordinates after the transform).
struct Placement {
    QRect device;    // the painter's device, clip ignored
    QRect visible;   // the device within the painter's clip
    QRect bodyDev;   // the object without its shadow
    QRect shadowDev; // its shadow; null without one
    QPointF shadowOffset;
    double shadowRadius = 0;
    QTransform transform;
    QPainter::RenderHints hints;
    qreal dpr = 1.0;
};

constexpr qint64 CacheBudgetKb = 128 * 1024;
constexpr qint64 CacheEntryMaxKb = 16 * 1024;

// A part of a kept picture that holds anything: `source` (image pixels) of `image` goes to
// `band` (device pixels times the ratio, from the picture's top-left corner).
struct LookPiece {
    QImage image;
    QRect source;
    QRect band;
};

struct CachedLook {
    VectObject obj; // without its picture, which is known by `bitmapKey`
    qint64 bitmapKey = 0;
    QTransform transform;
    QRect device;
    qreal dpr = 1.0;
    bool antiAlias = true;
    double pixelsPerMm = 0;
    QPoint pos;
    QVector<LookPiece> pieces;
    qint64 kb = 0;
    quint64 key = 0;
    quint64 lastUse = 0;
};

// Least recently used first out, except that pictures used since the least recent one
// came in last are never pushed out for a new one: when a page needs more than the
// budget, a stable part of it stays cached instead of every picture pushing out the
// next one needed.
class LookCache {
  public:
    CachedLook *find(quint64 key) {
        auto it = index.find(key);
        if (it == index.end())
            return nullptr;
        order.splice(order.begin(), order, it->second);
        it->second->lastUse = ++clock;
        return &*it->second;
    }
    void remove(quint64 key) {
        auto it = index.find(key);
        if (it == index.end())
            return;
        total -= it->second->kb;
        order.erase(it->second);
        index.erase(it);
    }
    // False when the picture does not fit without pushing out ones still in use.
    bool makeRoom(qint64 kb) {
        const quint64 sweep = clock > quint64(index.size()) ? clock - quint64(index.size()) : 0;
        while (total + kb > CacheBudgetKb && !order.empty()) {
            if (order.back().lastUse > sweep)
                return false;
            remove(order.back().key);
        }
        return total + kb <= CacheBudgetKb;
    }
    CachedLook *insert(CachedLook &&look) {
        remove(look.key);
        look.lastUse = ++clock;
        order.push_front(std::move(look));
        index[order.front().key] = order.begin();
        total += order.front().kb;
        return &order.front();
    }

  private:
    std::list<CachedLook> order;
    std::unordered_map<quint64, std::list<CachedLook>::iterator> index;
    qint64 total = 0;
    quint64 clock = 0;
};

// The cache of the calling thread.
LookCache &lookCache();
quint64 lookKey(const VectObject &o, const Placement &pl, const VectRenderContext &ctx);
// The kept picture of `o` drawn as `pl` and `ctx` say, or null (a stale one is dropped).
const CachedLook *findLook(quint64 key, const Placement &pl, const VectObject &o,
                           const VectRenderContext &ctx);
// The parts of a picture that hold anything, as bands of rows.
QVector<QRect> opaqueBands(const QImage &img);
// The parts of `img` that hold anything, cut out of it at device pixel ratio 1 (what is
// kept then takes only their memory), or shared with it otherwise (smoothing at the edge of
// a band reads its neighbours, which a cut-out piece would not have). False, with no
// pieces, when the memory for them cannot be had.
bool lookPieces(const QImage &img, QVector<LookPiece> *pieces);
// Memory taken by the pieces, rounded up.
qint64 piecesKb(const QVector<LookPiece> &pieces);
// Copies a kept picture onto the device.
void drawLook(QPainter &p, const CachedLook &look);

} // namespace vectdraw
