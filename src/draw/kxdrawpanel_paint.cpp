// Freehand painting on the draw panel: the layered painting state, stroke groups and
// temporary ink. The brush engine paints into the paint layer (the top layer).
#include "kxdrawpanel.h"

#include <QTimer>

#include <climits>

namespace {

QImage transparentLayerImage(const QSize &size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

struct PaintLock {
    explicit PaintLock(VectorLayer *l) : layer(l) { layer->lockPaint(); }
    ~PaintLock() { layer->unlockPaint(); }
    VectorLayer *layer;
};

// Objects moved aside and back while painting are no edits: the history does not see them.
struct Untracked {
    explicit Untracked(VectorLayer *l) : layer(l) { layer->beginUntracked(); }
    ~Untracked() { layer->endUntracked(); }
    VectorLayer *layer;
};

} // namespace

void TkxDrawPanel::ExtendStrokeBounds(const QRect &rect) {
    // rect's right and bottom are one past the last painted pixel.
    m_strokeLeft = qMin(m_strokeLeft, rect.left() - 2);
    m_strokeTop = qMin(m_strokeTop, rect.top() - 2);
    m_strokeRight = qMax(m_strokeRight, rect.left() + rect.width() + 2);
    m_strokeBottom = qMax(m_strokeBottom, rect.top() + rect.height() + 2);
}

void TkxDrawPanel::ResetStrokeBounds() {
    m_strokeLeft = INT_MAX;
    m_strokeTop = INT_MAX;
    m_strokeRight = -10;
    m_strokeBottom = -10;
}

void TkxDrawPanel::DropTemporaryStroke() {
    if (!TemporaryPaint || m_temporaryStrokeLayer <= 0)
        return;
    VectorLayer *l = layer();
    if (m_temporaryStrokeLayer < l->layerCount() - 1) {
        l->removeLayer(m_temporaryStrokeLayer);
        l->setCurrentLayer(l->layerCount() - 1);
    }
    m_temporaryStrokeLayer = -1;
    IEVect->update();
}

void TkxDrawPanel::BeginPainting() {
    VectorLayer *l = layer();
    if (l->layerCount() == 1) {
        PaintLock lock(l);
        VectorLayer *store = ClipboardIEVect->layer();
        store->setPageImage(l->pageImage());
        // The store shares the objects (pictures too) under their own handles, so that
        // they come back unchanged and the history still names them.
        store->shareObjectsFrom(*l);
        l->drawObjectsToPageImage(false);
        {
            Untracked untracked(l);
            l->removeAllObjects();
        }
        m_undoneStrokes.clear();
        const int paint = l->addLayer(transparentLayerImage(l->pageImage().size()), QPoint(0, 0));
        l->setCurrentLayer(paint);
        m_temporaryStrokeLayer = -1;
    }
    IEVect->update();
    FocusVect();
}

void TkxDrawPanel::EndPainting() {
    VectorLayer *l = layer();
    if (!IsPainting())
        return;
    CommitStroke();
    PaintLock lock(l);
    VectorLayer *store = ClipboardIEVect->layer();
    {
        Untracked untracked(l);
        l->removeAllObjects();
        l->shareObjectsFrom(*store);
    }
    if (TemporaryPaint && m_temporaryStrokeLayer > 0 && m_temporaryStrokeLayer < l->layerCount() - 1)
        l->removeLayer(m_temporaryStrokeLayer);
    m_temporaryStrokeLayer = -1;
    m_undoneStrokes.clear();
    // The ink of the session is one undo step: Undo takes it away and nothing else.
    VectorLayer::Step inkStep(l);
    for (int i = 1; i <= l->layerCount() - 2; ++i) {
        const ImageLayer &stroke = l->layer(i);
        const QImage image = stroke.image;
        const QPoint pos = stroke.pos;
        const int h = l->addObject();
        l->updateObject(h, [&](VectObject &o) {
            o.kind = vkPicture;
            o.aspectRatio = true;
            o.left = pos.x();
            o.top = pos.y();
            o.width = image.width();
            o.height = image.height();
            o.bitmap = image;
            o.bitmapEncoded.clear();
        });
    }
    while (l->layerCount() > 1)
        l->removeLayer(l->layerCount() - 1);
    l->setCurrentLayer(0);
    l->setPageImage(store->pageImage());
    store->removeAllObjects();
    IEVect->update();
}

void TkxDrawPanel::CommitStroke() {
    PaintTimerToCreateObject->stop();
    if (IEVect->isMouseButtonDown() || PaintTimerTag == 0)
        return;
    VectorLayer *l = layer();
    if (!IsPainting()) {
        PaintTimerTag = 0;
        ResetStrokeBounds();
        return;
    }
    PaintLock lock(l);
    l->beginUpdate();
    struct EndUpdate {
        TkxDrawPanel *p;
        VectorLayer *l;
        ~EndUpdate() {
            p->ResetStrokeBounds();
            l->endUpdate();
        }
    } end{this, l};
    PaintTimerTag = 0;
    const int paintIndex = l->layerCount() - 1;
    // Bounds still at their reset values (a press that started no stroke) cover nothing:
    // there is nothing to cut, and their width would not even fit an int.
    QRect cut;
    if (m_strokeLeft <= m_strokeRight && m_strokeTop <= m_strokeBottom) {
        // Right and bottom are exclusive: the group is cut 3 pixels around what the engine
        // reported. Widths in 64 bits: the engine's rectangles may lie far off the page.
        const qint64 left = qint64(m_strokeLeft) - 1, top = qint64(m_strokeTop) - 1;
        const qint64 right = qint64(m_strokeRight) + 1, bottom = qint64(m_strokeBottom) + 1;
        const QRect page(QPoint(0, 0), l->layer(paintIndex).image.size());
        const qint64 x0 = qMax<qint64>(left, page.left()), y0 = qMax<qint64>(top, page.top());
        const qint64 x1 = qMin<qint64>(right, qint64(page.left()) + page.width());
        const qint64 y1 = qMin<qint64>(bottom, qint64(page.top()) + page.height());
        if (x0 < x1 && y0 < y1)
            cut = QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    }
    l->setCurrentLayer(paintIndex);
    if (!cut.isEmpty()) {
        const int created = l->createLayerFromSelection(cut);
        l->moveLayer(created, paintIndex);
        if (TemporaryPaint)
            m_temporaryStrokeLayer = paintIndex;
        // A new stroke group: what Undo took away while painting stays away.
        m_undoneStrokes.clear();
    }
    const int newPaint = l->layerCount() - 1;
    l->setCurrentLayer(newPaint);
    l->layer(newPaint).image = transparentLayerImage(l->pageImage().size());
    l->layer(newPaint).pos = QPoint(0, 0);
    IEVect->update();
}

void TkxDrawPanel::PaintTimerToCreateObjectTimer() {
    if (IEVect->isMouseButtonDown())
        return;
    PaintTimerToCreateObject->stop();
    CommitStroke();
    FocusVect();
}

void TkxDrawPanel::SetPaintEngine(BrushEngine *engine) {
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    m_engineIdle = !engine || !engine->isRunning();
    if (engine) {
        connect(engine, &BrushEngine::started, this, &TkxDrawPanel::engineStarted);
        connect(engine, &BrushEngine::finished, this, &TkxDrawPanel::engineFinished);
        connect(engine, &QObject::destroyed, this, [this] {
            m_engine = nullptr;
            m_engineIdle = true;
        });
    }
}

void TkxDrawPanel::engineStarted() {
    m_engineIdle = false;
}

void TkxDrawPanel::engineFinished() {
    m_engineIdle = true;
}

void TkxDrawPanel::stopRunningStroke() {
    if (m_engineIdle || !m_engine)
        return;
    m_engine->stop();
    m_engineIdle = true;
    const QRect painted = m_engine->paintedRect();
    if (!painted.isEmpty())
        ExtendStrokeBounds(painted);
}

void TkxDrawPanel::beginStroke(const QPoint &pos) {
    if (PaintTimerTag == 0) {
        DropTemporaryStroke();
        ResetStrokeBounds();
    }
    PaintTimerTag = 1;
    stopRunningStroke();
    VectorLayer *l = layer();
    if (l->isUpdating() || !m_engine || !IsPainting())
        return;
    ImageLayer &paint = l->layer(l->layerCount() - 1);
    m_engine->attach(&paint.image);
    if (m_engine->start(QPointF(pos)))
        IEVect->update(m_engine->dirtyRect());
}

void TkxDrawPanel::continueStroke(const QPoint &pos) {
    if (m_engineIdle || !m_engine)
        return;
    m_engine->moveTo(QPointF(pos));
    const QRect dirty = m_engine->dirtyRect();
    if (!dirty.isEmpty())
        IEVect->update(dirty);
}
