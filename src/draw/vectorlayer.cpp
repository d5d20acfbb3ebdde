#include "vectorlayer.h"

#include "vectrender.h"
#include "vectstream.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIODevice>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

// Objects are shared between the layer and its undo snapshots and copied only when
// one of them is edited, so a snapshot costs a pointer per object.
struct Item {
    VectObject obj;
    // Paint bounds for the render settings of generation `boundsGen`.
    mutable QRect bounds;
    mutable quint64 boundsGen = 0;
};
using ItemPtr = std::shared_ptr<Item>;
using ItemMap = std::unordered_map<int, ItemPtr>;

struct Snapshot {
    std::vector<int> order;
    ItemMap items;
};

// Flat copy of what hit tests and painting read, in drawing order, so that a hit test
// among thousands of objects walks one array.
struct CacheEntry {
    QRect bounds;
    const Item *item;
    int handle;
    bool visible; // a copy, so the hit test need not touch every object
};

struct Candidate {
    double bound; // distance to the object's bounds
    int index;    // in drawing order
};

void sanitize(VectObject &o) {
    VectObjectStream::keepInLimits(o);
}

// A text box or memo that the user edits grows to its text, so typed text is never cut.
void growToText(VectObject &o) {
    const QSize fit = vectTextFitSize(o);
    if (fit.isEmpty())
        return;
    if (std::abs(o.width) < fit.width())
        o.width = o.width < 0 ? -fit.width() : fit.width();
    if (std::abs(o.height) < fit.height())
        o.height = o.height < 0 ? -fit.height() : fit.height();
}

// Squared distances from `p` to the nearest and to the farthest point of `r`.
inline void rectDistances2(const QRect &r, const QPointF &p, double *near2, double *far2) {
    const double x0 = double(r.left()) - p.x(), x1 = p.x() - double(r.right() + 1);
    const double y0 = double(r.top()) - p.y(), y1 = p.y() - double(r.bottom() + 1);
    const double nx = std::max({x0, 0.0, x1}), ny = std::max({y0, 0.0, y1});
    const double fx = std::max(-x0, -x1), fy = std::max(-y0, -y1);
    *near2 = nx * nx + ny * ny;
    *far2 = fx * fx + fy * fy;
}

// A layer command (removing the selection, pasting, a change of drawing order) is an undo
// step of its own, unless it continues the step that saveUndo() began.
struct CommandStep {
    CommandStep(VectorLayer *l, bool joined) : layer(joined ? nullptr : l) {
        if (layer)
            layer->beginStep();
    }
    ~CommandStep() {
        if (layer)
            layer->endStep();
    }
    CommandStep(const CommandStep &) = delete;
    CommandStep &operator=(const CommandStep &) = delete;
    VectorLayer *layer;
};

} // namespace

struct VectorLayer::Private {
    VectorLayer *q;
    std::vector<int> order;
    ItemMap items;
    int nextHandle = 0;
    VectObject defaults;
    QVector<int> selection;

    QVector<ImageLayer> layers{ImageLayer()};
    int current = 0;

    bool antiAlias = true;
    double pixelsPerMm = 96.0 / 25.4;
    quint64 renderGen = 1;

    int paintLock = 0;
    int updateDepth = 0;
    bool objectsChangedPending = false;

    int undoLimit = 50;
    bool autoUndo = true;
    std::deque<Snapshot> undo;
    std::deque<Snapshot> redo;
    int stepDepth = 0;
    bool stepRecorded = false; // the open step has its snapshot
    // Changes outside a step join the latest step: after saveUndo() or amendStep() (explicit),
    // or after another change outside a step while the same event is handled.
    bool looseJoin = false;
    bool explicitJoin = false;
    int untracked = 0;
    int stepKey = 0;           // merge key of the open step
    int lastKey = 0;           // of the latest step while a step of the same key may join it
    quint64 lastKeySerial = 0; // the serial at which that step ended
    quint64 serial = 0;        // counts snapshots, undos, redos and clears
    bool idleQueued = false;

    mutable std::vector<CacheEntry> cache;
    mutable bool cacheValid = false;
    // The objects have been drawn since they last changed (so their pictures are kept).
    mutable bool drawnSinceChange = false;
    mutable std::vector<Candidate> candidates; // kept to spare an allocation per hit test

    explicit Private(VectorLayer *owner) : q(owner) {}

    VectRenderContext ctx() const {
        VectRenderContext c;
        c.antiAlias = antiAlias;
        c.pixelsPerMm = pixelsPerMm;
        return c;
    }

    // Paint bounds joined with the box, so that both painting and the distance to the
    // object's geometry stay inside them.
    QRect boundsOf(const Item &it) const {
        if (it.boundsGen != renderGen) {
            it.bounds = vectObjectPaintBounds(it.obj, ctx()) | it.obj.normalizedRect().adjusted(-2, -2, 2, 2);
            it.boundsGen = renderGen;
        }
        return it.bounds;
    }

    const std::vector<CacheEntry> &entries() const {
        if (!cacheValid) {
            cache.clear();
            cache.reserve(order.size());
            for (int h : order) {
                const Item *it = items.at(h).get();
                cache.push_back({boundsOf(*it), it, h, (it->obj.style & vsVisible) != 0});
            }
            cacheValid = true;
            drawnSinceChange = false;
        }
        return cache;
    }

    Item *find(int h) const {
        auto it = items.find(h);
        return it == items.end() ? nullptr : it->second.get();
    }

    // The item of `h` for editing, copied first when a snapshot shares it.
    Item *detach(int h) {
        auto it = items.find(h);
        if (it == items.end())
            return nullptr;
        if (it->second.use_count() > 1)
            it->second = std::make_shared<Item>(*it->second);
        cacheValid = false;
        return it->second.get();
    }

    void repaint(const QRect &r) {
        if (paintLock == 0)
            emit q->changed(r);
    }
    void objectsEdited() {
        cacheValid = false;
        if (updateDepth > 0)
            objectsChangedPending = true;
        else
            emit q->objectsChanged();
    }

    int append(const VectObject &o) {
        auto it = std::make_shared<Item>();
        it->obj = o;
        sanitize(it->obj);
        const int h = nextHandle++;
        items.emplace(h, std::move(it));
        order.push_back(h);
        cacheValid = false;
        return h;
    }

    // Removes without snapshot or signals; returns the area it covered.
    QRect erase(int h) {
        auto it = items.find(h);
        if (it == items.end())
            return QRect();
        const QRect r = boundsOf(*it->second);
        items.erase(it);
        order.erase(std::find(order.begin(), order.end(), h));
        cacheValid = false;
        return r;
    }

    Snapshot snapshot() const { return Snapshot{order, items}; }

    void trimUndo() {
        while (!undo.empty() && int(undo.size()) > std::max(undoLimit, 0))
            undo.pop_front();
    }

    // Records the objects as they are as the start of a new step; what could be redone
    // is gone, since the history now branches.
    void record() {
        ++serial;
        looseJoin = false;
        explicitJoin = false;
        redo.clear();
        if (autoUndo && undoLimit > 0) {
            undo.push_back(snapshot());
            trimUndo();
        }
        emit q->historyChanged();
    }

    // The one entry point every change of the objects passes before it happens.
    void aboutToChange() {
        if (untracked > 0)
            return;
        if (stepDepth > 0) {
            if (stepRecorded)
                return;
            stepRecorded = true;
        } else if (looseJoin) {
            return;
        } else {
            // A caller's own loop over objects (outside any step) is one step: the
            // changes made while one event is handled belong together.
            lastKey = 0;
            record();
            joinUntilIdle(false);
            return;
        }
        record();
    }

    // Changes outside a step join the latest step until the next step begins or ends, the
    // next undo or redo, and at the latest until the event loop gets control back. Only an
    // explicit join (saveUndo, amendStep) is taken over by a step that begins.
    void joinUntilIdle(bool isExplicit) {
        const bool app = QCoreApplication::instance() != nullptr;
        if (!app && !isExplicit)
            return; // no event loop to end the run: each change is a step of its own
        looseJoin = true;
        explicitJoin = isExplicit;
        if (!app || idleQueued)
            return;
        idleQueued = true;
        QMetaObject::invokeMethod(
            q,
            [this] {
                idleQueued = false;
                looseJoin = false;
                explicitJoin = false;
            },
            Qt::QueuedConnection);
    }

    void afterRestore() {
        ++serial;
        looseJoin = false;
        explicitJoin = false;
        lastKey = 0;
        cacheValid = false;
        if (pruneSelection())
            emit q->selectionChanged();
        repaint(QRect());
        objectsEdited();
        emit q->historyChanged();
    }

    // Drops selected handles that no longer name a selectable object; true when it did.
    bool pruneSelection() {
        const int before = selection.size();
        selection.erase(std::remove_if(selection.begin(), selection.end(),
                                       [this](int h) {
                                           const Item *it = find(h);
                                           return !it || !(it->obj.style & vsSelectable);
                                       }),
                        selection.end());
        return selection.size() != before;
    }

    // All objects in drawing order, or the selected ones in selection order (so that a
    // paste keeps the roles the selection order gives: the reference of the align
    // commands, the ends of a distribution).
    std::vector<const VectObject *> objectsInOrder(bool selectedOnly) {
        std::vector<const VectObject *> out;
        const auto &handles = selectedOnly ? std::vector<int>(selection.begin(), selection.end()) : order;
        out.reserve(handles.size());
        for (int h : handles) {
            auto found = items.find(h);
            if (found == items.end())
                continue;
            Item *it = found->second.get();
            // Keep the encoding beside the picture so the next save only copies bytes.
            // Snapshots that share the item share the same picture, so it fits them too.
            if (!it->obj.bitmap.isNull() && it->obj.bitmapEncoded.isEmpty())
                it->obj.bitmapEncoded = VectObjectStream::encodePicture(it->obj.bitmap);
            out.push_back(&it->obj);
        }
        return out;
    }
};

VectorLayer::VectorLayer(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) {
    // Nudging one object and then another are two steps.
    connect(this, &VectorLayer::selectionChanged, this, [this] { d->lastKey = 0; });
}

VectorLayer::~VectorLayer() = default;

// --- objects -------------------------------------------------------------------------

int VectorLayer::objectCount() const {
    return int(d->order.size());
}

int VectorLayer::handleAt(int drawIndex) const {
    if (drawIndex < 0 || drawIndex >= int(d->order.size()))
        return -1;
    return d->order[size_t(drawIndex)];
}

int VectorLayer::drawIndexOf(int handle) const {
    auto it = std::find(d->order.begin(), d->order.end(), handle);
    return it == d->order.end() ? -1 : int(it - d->order.begin());
}

bool VectorLayer::isValidHandle(int handle) const {
    return d->items.count(handle) != 0;
}

QVector<int> VectorLayer::handles() const {
    return QVector<int>(d->order.begin(), d->order.end());
}

const VectObject &VectorLayer::object(int handle) const {
    if (handle == DefaultsHandle)
        return d->defaults;
    if (const Item *it = d->find(handle))
        return it->obj;
    static const VectObject none;
    return none;
}

void VectorLayer::updateObject(int handle, const std::function<void(VectObject &)> &edit) {
    const auto apply = [&edit](VectObject &o) {
        const qint64 pictureKey = o.bitmap.cacheKey();
        const QByteArray encoded = o.bitmapEncoded;
        edit(o);
        sanitize(o);
        // A picture changed without new encoded bytes: the old bytes no longer describe it.
        if (o.bitmap.cacheKey() != pictureKey && o.bitmapEncoded.isSharedWith(encoded))
            o.bitmapEncoded.clear();
    };
    if (handle == DefaultsHandle) {
        apply(d->defaults);
        return;
    }
    const Item *found = d->find(handle);
    if (!found)
        return;
    // Edited on a copy first: an edit that changes nothing is no undo step and no repaint.
    VectObject edited = found->obj;
    apply(edited);
    growToText(edited);
    if (edited.sameAs(found->obj)) {
        // Only the cached encoding may have come: keep it, it changes nothing visible.
        if (!edited.bitmapEncoded.isSharedWith(found->obj.bitmapEncoded))
            d->find(handle)->obj.bitmapEncoded = edited.bitmapEncoded;
        return;
    }
    d->aboutToChange();
    Item *it = d->detach(handle);
    const QRect before = d->boundsOf(*it);
    it->obj = std::move(edited);
    VectObject *o = &it->obj;
    it->boundsGen = 0;
    const QRect after = d->boundsOf(*it);
    if (!(o->style & vsSelectable) && d->selection.contains(handle)) {
        d->selection.removeAll(handle);
        emit selectionChanged();
    }
    d->repaint(before | after);
    d->objectsEdited();
}

int VectorLayer::addObject() {
    return addObject(d->defaults);
}

int VectorLayer::addObject(const VectObject &o) {
    d->aboutToChange();
    VectObject added = o;
    growToText(added);
    const int h = d->append(added);
    d->repaint(d->boundsOf(*d->find(h)));
    d->objectsEdited();
    return h;
}

void VectorLayer::removeObject(int handle) {
    if (!isValidHandle(handle))
        return;
    d->aboutToChange();
    const QRect r = d->erase(handle);
    if (d->selection.removeAll(handle))
        emit selectionChanged();
    d->repaint(r);
    d->objectsEdited();
}

void VectorLayer::removeSelectedObjects() {
    if (d->selection.isEmpty())
        return;
    CommandStep step(this, d->explicitJoin);
    d->aboutToChange();
    QRect r;
    for (int h : std::as_const(d->selection)) {
        auto it = d->items.find(h);
        if (it == d->items.end())
            continue;
        r |= d->boundsOf(*it->second);
        d->items.erase(it);
    }
    // One pass over the drawing order, however many objects go.
    d->order.erase(
        std::remove_if(d->order.begin(), d->order.end(), [this](int h) { return !d->items.count(h); }),
        d->order.end());
    d->selection.clear();
    d->cacheValid = false;
    emit selectionChanged();
    d->repaint(r);
    d->objectsEdited();
}

void VectorLayer::removeAllObjects() {
    if (d->order.empty())
        return;
    CommandStep step(this, d->explicitJoin);
    d->aboutToChange();
    d->order.clear();
    d->items.clear();
    d->cacheValid = false;
    if (!d->selection.isEmpty()) {
        d->selection.clear();
        emit selectionChanged();
    }
    d->repaint(QRect());
    d->objectsEdited();
}

void VectorLayer::bringToFront(int handle) {
    const int i = drawIndexOf(handle);
    if (i < 0 || i == objectCount() - 1)
        return;
    CommandStep step(this, d->explicitJoin);
    d->aboutToChange();
    std::rotate(d->order.begin() + i, d->order.begin() + i + 1, d->order.end());
    d->repaint(d->boundsOf(*d->find(handle)));
    d->objectsEdited();
}

void VectorLayer::sendToBack(int handle) {
    const int i = drawIndexOf(handle);
    if (i <= 0)
        return;
    CommandStep step(this, d->explicitJoin);
    d->aboutToChange();
    std::rotate(d->order.begin(), d->order.begin() + i, d->order.begin() + i + 1);
    d->repaint(d->boundsOf(*d->find(handle)));
    d->objectsEdited();
}

bool VectorLayer::loadDefaultBitmap(const QString &fileName) {
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    d->defaults.bitmap = image;
    d->defaults.bitmapEncoded.clear();
    return true;
}

// --- selection -----------------------------------------------------------------------

int VectorLayer::selectedCount() const {
    return d->selection.size();
}

int VectorLayer::selected(int i) const {
    return i >= 0 && i < d->selection.size() ? d->selection[i] : -1;
}

const QVector<int> &VectorLayer::selection() const {
    return d->selection;
}

bool VectorLayer::isSelected(int handle) const {
    return d->selection.contains(handle);
}

void VectorLayer::unselectAll() {
    if (d->selection.isEmpty())
        return;
    d->selection.clear();
    emit selectionChanged();
}

void VectorLayer::addSelected(int handle) {
    const Item *it = d->find(handle);
    if (!it || !(it->obj.style & vsSelectable) || d->selection.contains(handle))
        return;
    d->selection.append(handle);
    emit selectionChanged();
}

void VectorLayer::removeSelected(int handle) {
    if (d->selection.removeAll(handle))
        emit selectionChanged();
}

void VectorLayer::selectAll() {
    bool grew = false;
    const std::unordered_set<int> already(d->selection.begin(), d->selection.end());
    for (int h : d->order) {
        if ((d->items.at(h)->obj.style & vsSelectable) && !already.count(h)) {
            d->selection.append(h);
            grew = true;
        }
    }
    if (grew)
        emit selectionChanged();
}

// --- hit test ------------------------------------------------------------------------

int VectorLayer::findObjectAt(const QPointF &p, double *distance) const {
    const auto &entries = d->entries();
    // An object lies inside its bounds, so its distance is at least the distance to the
    // nearest point of the bounds and at most that to the farthest one. Objects whose
    // nearest bounds lie beyond the least "farthest" cannot win; the few others are
    // measured nearest bounds first, stopping at bounds farther than the best so far.
    auto &cands = d->candidates;
    cands.clear();
    double limit2 = std::numeric_limits<double>::infinity();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CacheEntry &e = entries[size_t(i)];
        if (!e.visible)
            continue;
        double near2, far2;
        rectDistances2(e.bounds, p, &near2, &far2);
        if (near2 > limit2)
            continue;
        limit2 = std::min(limit2, far2);
        cands.push_back({near2, i});
    }
    cands.erase(
        std::remove_if(cands.begin(), cands.end(), [limit2](const Candidate &c) { return c.bound > limit2; }),
        cands.end());
    for (Candidate &c : cands)
        c.bound = std::sqrt(c.bound);
    const auto fartherFirst = [](const Candidate &a, const Candidate &b) { return a.bound > b.bound; };
    std::make_heap(cands.begin(), cands.end(), fartherFirst);
    double best = std::numeric_limits<double>::infinity();
    int bestIndex = -1;
    while (!cands.empty()) {
        std::pop_heap(cands.begin(), cands.end(), fartherFirst);
        const Candidate c = cands.back();
        cands.pop_back();
        if (c.bound > best)
            break;
        // Of two objects at the same distance the one on top wins.
        if (c.bound == best && c.index < bestIndex)
            continue;
        const double dist = vectObjectDistance(entries[size_t(c.index)].item->obj, p);
        if (dist < best || (dist == best && c.index > bestIndex)) {
            best = dist;
            bestIndex = c.index;
        }
    }
    if (distance)
        *distance = best;
    return bestIndex < 0 ? -1 : entries[size_t(bestIndex)].handle;
}

// --- image layers --------------------------------------------------------------------

int VectorLayer::layerCount() const {
    return d->layers.size();
}

ImageLayer &VectorLayer::layer(int index) {
    return d->layers[index];
}

const ImageLayer &VectorLayer::layer(int index) const {
    return d->layers[index];
}

int VectorLayer::addLayer(const QImage &image, const QPoint &pos) {
    ImageLayer l;
    l.image = image.format() == QImage::Format_ARGB32_Premultiplied || image.isNull()
                  ? image
                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    l.pos = pos;
    d->layers.append(l);
    d->repaint(QRect(pos, image.size()));
    return d->layers.size() - 1;
}

void VectorLayer::removeLayer(int index) {
    if (index <= 0 || index >= d->layers.size())
        return;
    const QRect r(d->layers[index].pos, d->layers[index].image.size());
    d->layers.remove(index);
    // The current layer keeps pointing at its layer; when it goes, the one below it.
    if (d->current >= index)
        --d->current;
    d->repaint(r);
}

void VectorLayer::moveLayer(int from, int to) {
    const int n = d->layers.size();
    if (from <= 0 || to <= 0 || from >= n || to >= n || from == to)
        return;
    d->layers.move(from, to);
    // The current layer stays the same layer.
    if (d->current == from)
        d->current = to;
    else if (from < d->current && to >= d->current)
        --d->current;
    else if (from > d->current && to <= d->current)
        ++d->current;
    d->repaint(QRect(d->layers[to].pos, d->layers[to].image.size()));
}

int VectorLayer::currentLayer() const {
    return d->current;
}

void VectorLayer::setCurrentLayer(int index) {
    if (index >= 0 && index < d->layers.size())
        d->current = index;
}

int VectorLayer::createLayerFromSelection(const QRect &rect) {
    const ImageLayer &src = d->layers[d->current];
    const QRect local = rect.translated(-src.pos) & src.image.rect();
    if (local.isEmpty())
        return -1;
    return addLayer(src.image.copy(local), local.topLeft() + src.pos);
}

QImage &VectorLayer::pageImage() {
    return d->layers[0].image;
}

const QImage &VectorLayer::pageImage() const {
    return d->layers[0].image;
}

void VectorLayer::setPageImage(const QImage &image) {
    d->layers[0].image = image.isNull() || image.format() == QImage::Format_RGB32
                             ? image
                             : image.convertToFormat(QImage::Format_RGB32);
    d->repaint(QRect());
}

void VectorLayer::drawObjectsToPageImage(bool antiAlias) {
    QImage &page = d->layers[0].image;
    if (page.isNull() || d->order.empty())
        return;
    drawObjectsTo(page, antiAlias);
    d->repaint(QRect());
}

void VectorLayer::drawObjectsTo(QImage &target, bool antiAlias) const {
    if (target.isNull() || d->order.empty())
        return;
    VectRenderContext c = d->ctx();
    c.antiAlias = antiAlias;
    // Flattening draws each object once: keeping finished pictures would only fill the cache.
    c.reusePictures = false;
    QPainter p(&target);
    for (int h : d->order) {
        const VectObject &o = d->items.at(h)->obj;
        if (o.style & vsVisible)
            drawVectObject(p, o, c);
    }
}

// --- drawing -------------------------------------------------------------------------

bool VectorLayer::antiAlias() const {
    return d->antiAlias;
}

void VectorLayer::setAntiAlias(bool on) {
    if (d->antiAlias == on)
        return;
    d->antiAlias = on;
    ++d->renderGen;
    d->cacheValid = false;
    d->repaint(QRect());
}

void VectorLayer::paint(QPainter &p, const QRect &clip) const {
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    for (const ImageLayer &l : d->layers) {
        if (!l.visible || l.image.isNull())
            continue;
        const QRect r = QRect(l.pos, l.image.size()) & clip;
        if (!r.isEmpty())
            p.drawImage(r.topLeft(), l.image, r.translated(-l.pos));
    }
    const VectRenderContext c = d->ctx();
    std::vector<const VectObject *> shown;
    size_t visible = 0;
    for (const CacheEntry &e : d->entries()) {
        visible += e.visible;
        if (e.visible && e.bounds.intersects(clip))
            shown.push_back(&e.item->obj);
    }
    // Objects new to the screen (a page just shown) have their pictures made on several
    // threads; a repaint of unchanged ones finds them kept.
    if (!d->drawnSinceChange)
        prepareVectObjects(p, shown, c);
    for (const VectObject *o : shown)
        drawVectObject(p, *o, c);
    // Only a painting of all of them tells that all are kept.
    if (shown.size() == visible)
        d->drawnSinceChange = true;
    p.restore();
}

double VectorLayer::pixelsPerMm() const {
    return d->pixelsPerMm;
}

void VectorLayer::setPixelsPerMm(double v) {
    if (!(v > 0) || v == d->pixelsPerMm)
        return;
    d->pixelsPerMm = v;
    ++d->renderGen;
    d->cacheValid = false;
    d->repaint(QRect());
}

// --- paint lock and update block -----------------------------------------------------

void VectorLayer::lockPaint() {
    ++d->paintLock;
}

void VectorLayer::unlockPaint() {
    if (d->paintLock == 0)
        return;
    if (--d->paintLock == 0)
        emit changed(QRect());
}

bool VectorLayer::isPaintLocked() const {
    return d->paintLock > 0;
}

void VectorLayer::beginUpdate() {
    ++d->updateDepth;
    beginStep();
}

void VectorLayer::endUpdate() {
    if (d->updateDepth == 0)
        return;
    endStep();
    if (--d->updateDepth == 0 && d->objectsChangedPending) {
        d->objectsChangedPending = false;
        emit objectsChanged();
    }
}

bool VectorLayer::isUpdating() const {
    return d->updateDepth > 0;
}

// --- object streams ------------------------------------------------------------------

QByteArray VectorLayer::saveObjects() const {
    return VectObjectStream::write(d->objectsInOrder(false));
}

bool VectorLayer::loadObjects(const QByteArray &data) {
    // Another set of objects, not an edit of these: the caller decides about the history.
    std::vector<VectObject> loaded;
    const bool ok = VectObjectStream::read(data, &loaded);
    const bool hadObjects = !d->order.empty();
    d->order.clear();
    d->items.clear();
    d->cacheValid = false;
    for (const VectObject &o : loaded)
        d->append(o);
    if (!d->selection.isEmpty()) {
        d->selection.clear();
        emit selectionChanged();
    }
    if (hadObjects || !d->order.empty()) {
        d->repaint(QRect());
        d->objectsEdited();
    }
    return ok;
}

bool VectorLayer::saveObjects(QIODevice &out) const {
    const QByteArray data = saveObjects();
    return out.write(data) == data.size();
}

bool VectorLayer::loadObjects(QIODevice &in) {
    return loadObjects(in.readAll());
}

// --- clipboard -----------------------------------------------------------------------

const char *VectorLayer::clipboardMimeType() {
    return "application/x-slatewise-shapes";
}

void VectorLayer::copyToClipboard() const {
    if (d->selection.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(clipboardMimeType()), VectObjectStream::write(d->objectsInOrder(true)));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void VectorLayer::cutToClipboard() {
    if (d->selection.isEmpty())
        return;
    CommandStep step(this, d->explicitJoin);
    copyToClipboard();
    removeSelectedObjects();
}

void VectorLayer::pasteFromClipboard() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(clipboardMimeType());
    if (!mime || !mime->hasFormat(type))
        return;
    std::vector<VectObject> pasted;
    if (!VectObjectStream::read(mime->data(type), &pasted) || pasted.empty())
        return;
    CommandStep step(this, d->explicitJoin);
    d->aboutToChange();
    d->selection.clear();
    QRect r;
    for (const VectObject &o : pasted) {
        const int h = d->append(o);
        r |= d->boundsOf(*d->find(h));
        if (o.style & vsSelectable)
            d->selection.append(h);
    }
    emit selectionChanged();
    d->repaint(r);
    d->objectsEdited();
}

// --- undo ----------------------------------------------------------------------------

int VectorLayer::undoLimit() const {
    return d->undoLimit;
}

void VectorLayer::setUndoLimit(int limit) {
    d->undoLimit = limit;
    d->trimUndo();
    if (limit <= 0)
        d->redo.clear();
}

bool VectorLayer::autoUndo() const {
    return d->autoUndo;
}

void VectorLayer::setAutoUndo(bool on) {
    d->autoUndo = on;
}

void VectorLayer::beginStep(int mergeKey) {
    if (d->stepDepth++ > 0)
        return;
    d->stepKey = mergeKey;
    // Right after saveUndo() the step it started is this one; a step of the same key right
    // after the last one continues it.
    d->stepRecorded =
        d->explicitJoin || (mergeKey != 0 && mergeKey == d->lastKey && d->lastKeySerial == d->serial);
    d->looseJoin = false;
    d->explicitJoin = false;
}

void VectorLayer::endStep() {
    if (d->stepDepth == 0 || --d->stepDepth > 0)
        return;
    if (d->stepRecorded) {
        d->lastKey = d->stepKey;
        d->lastKeySerial = d->serial;
    }
    d->stepRecorded = false;
    d->looseJoin = false;
    d->explicitJoin = false;
}

bool VectorLayer::isInStep() const {
    return d->stepDepth > 0;
}

void VectorLayer::beginUntracked() {
    ++d->untracked;
}

void VectorLayer::endUntracked() {
    if (d->untracked > 0)
        --d->untracked;
}

void VectorLayer::saveUndo() {
    d->lastKey = 0;
    d->looseJoin = false;
    d->record();
    if (d->stepDepth > 0)
        d->stepRecorded = true;
    else
        d->joinUntilIdle(true);
}

quint64 VectorLayer::stepSerial() const {
    return d->serial;
}

bool VectorLayer::amendStep(quint64 serial) {
    if (serial != d->serial || d->undo.empty())
        return false;
    if (d->stepDepth > 0)
        d->stepRecorded = true;
    else
        d->joinUntilIdle(true);
    return true;
}

bool VectorLayer::canUndo() const {
    return !d->undo.empty();
}

int VectorLayer::undoCount() const {
    return int(d->undo.size());
}

bool VectorLayer::canRedo() const {
    return !d->redo.empty();
}

int VectorLayer::redoCount() const {
    return int(d->redo.size());
}

void VectorLayer::clearUndo() {
    d->undo.clear();
    d->redo.clear();
    d->looseJoin = false;
    d->explicitJoin = false;
    d->lastKey = 0;
    ++d->serial;
    emit historyChanged();
}

void VectorLayer::undo() {
    if (d->undo.empty())
        return;
    Snapshot s = std::move(d->undo.back());
    d->undo.pop_back();
    d->redo.push_back(d->snapshot());
    d->order = std::move(s.order);
    d->items = std::move(s.items);
    d->afterRestore();
}

void VectorLayer::redo() {
    if (d->redo.empty())
        return;
    Snapshot s = std::move(d->redo.back());
    d->redo.pop_back();
    d->undo.push_back(d->snapshot());
    d->trimUndo();
    d->order = std::move(s.order);
    d->items = std::move(s.items);
    d->afterRestore();
}

void VectorLayer::shareObjectsFrom(const VectorLayer &other) {
    if (&other == this)
        return;
    const bool hadObjects = !d->order.empty();
    d->order = other.d->order;
    d->items = other.d->items;
    d->nextHandle = std::max(d->nextHandle, other.d->nextHandle);
    d->cacheValid = false;
    if (d->pruneSelection())
        emit selectionChanged();
    if (hadObjects || !d->order.empty()) {
        d->repaint(QRect());
        d->objectsEdited();
    }
}
