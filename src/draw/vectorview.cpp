/*
 * A widget that shows a VectorLayer and turns mouse, key and drag-and-drop input into edits on it.
 * A left press goes through pressAction to the current tool: selection, point editing, polyline
 * clicks or drag creation. m_op then records which operation the following moves and the release
 * continue, and the geometry itself comes from the vectortools functions. Drags that change
 * objects share one layer undo step, opened at the first change by beginMouseStep and closed at
 * the release or when the operation is abandoned. A new shape exists only as a preview until
 * finishCreation adds it, and selection changes are batched so selectionChanged is emitted once
 * per gesture.
 */
#include "vectorview.h"

#include "vectortools.h"
#include "vectrender.h"
#include "vecttexteditor.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// An object is picked when the mouse is closer than this to its drawn geometry; the same
// measure as the context menu's hit test.
constexpr double PickDistance = 5.0;

// Up to this many separate dirty rectangles are painted one by one; more are joined.
constexpr int MaxPaintRects = 6;

// Either modifier on a press toggles the clicked object in the selection instead of replacing the
// selection.
constexpr Qt::KeyboardModifiers ToggleModifiers = Qt::ControlModifier | Qt::ShiftModifier;

// The four edges of a rubber band, one pixel around each, for repainting only the outline.
QVector<QRect> bandOutline(const QRect &r) {
    // Gives no rectangles for a null band, so clearing a band that was never shown repaints
    // nothing.
    if (r.isNull())
        return {};
    // Each strip is 3 pixels wide and covers the line plus one pixel on either side, so a moving
    // band repaints its outline but not its inside.
    const QRect a = r.adjusted(-1, -1, 1, 1);
    return {QRect(a.left(), a.top(), a.width(), 3), QRect(a.left(), a.bottom() - 2, a.width(), 3),
            QRect(a.left(), a.top(), 3, a.height()), QRect(a.right() - 2, a.top(), 3, a.height())};
}

// A square neighbourhood: both axis distances must be within halfSize.
bool near(const QPointF &a, const QPointF &b, int halfSize) {
    return std::abs(a.x() - b.x()) <= halfSize && std::abs(a.y() - b.y()) <= halfSize;
}

// Line kinds are dragged by their end points in any direction, so they get the move-all cursor.
Qt::CursorShape gripCursor(const VectObject &o, int grip) {
    if (vectHasEndGrips(o.kind))
        return Qt::SizeAllCursor;
    // Follows the grip order of vectGripPoints: diagonal cursors at the corners, vertical at the
    // top and bottom middles, horizontal at the side middles.
    static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                              Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    return grip >= 0 && grip < 8 ? shapes[grip] : Qt::ArrowCursor;
}

// Copies the box and points of `from` into `to`, leaving every style property alone.
void copyGeometry(VectObject &to, const VectObject &from) {
    // Only geometry is written back, so the style of the live object is not replaced by the copy
    // taken at the press.
    to.left = from.left;
    to.top = from.top;
    to.width = from.width;
    to.height = from.height;
    to.points = from.points;
}

} // namespace

// Tools that draw no shape map to vkNone, which beginCreate treats as nothing to create.
VectKind vectToolKind(VectTool tool) {
    switch (tool) {
    case VectTool::Line:
        return vkLine;
    case VectTool::Box:
        return vkBox;
    case VectTool::Ellipse:
        return vkEllipse;
    case VectTool::Picture:
        return vkPicture;
    case VectTool::Text:
        return vkText;
    case VectTool::Ruler:
        return vkRuler;
    case VectTool::Polyline:
        return vkPolyline;
    case VectTool::Angle:
        return vkAngle;
    case VectTool::Memo:
        return vkMemo;
    case VectTool::LineLabel:
        return vkLineLabel;
    default:
        return vkNone;
    }
}

// The drag format the view accepts; dropEvent reads its data as a UTF-8 file name.
const char *VectorView::imagePathMimeType() {
    return "application/x-slatewise-image-path";
}

VectorView::VectorView(QWidget *parent)
    : QWidget(parent), m_layer(new VectorLayer(this)), m_textEditor(new VectTextEditor(this, m_layer)),
      m_gripPen(QColor(0x80, 0x80, 0x80), 1), m_gripBrush(QColor(0xC0, 0xC0, 0xC0)) {
    // Every dirty rectangle is filled white in paintRegion, so Qt need not erase the background
    // first; mouse tracking lets moves without a button update the hover cursor and the polyline
    // preview.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(m_layer, &VectorLayer::changed, this, &VectorView::layerChanged);
    // Grips repaint at once, but the view's own signal waits while a selection batch is open and
    // is sent by endSelectionBatch.
    connect(m_layer, &VectorLayer::selectionChanged, this, [this] {
        repaintSelectionGrips();
        if (m_selectionBatch > 0)
            m_selectionPending = true;
        else
            emit selectionChanged();
    });
    connect(m_layer, &VectorLayer::objectsChanged, this, &VectorView::repaintSelectionGrips);
}

VectorView::~VectorView() {
    // The layer goes with the view: an editor losing the focus now must not write to it.
    m_textEditor->cancel();
}

void VectorView::setTool(VectTool tool) {
    // Ends whatever is in progress before the tool changes: typed text is kept, the mouse step
    // closes, and a half-drawn shape or a band is dropped.
    finishTextEdit();
    endMouseStep();
    cancelCreation();
    if (m_op == Op::Band)
        setBand(QRect());
    m_op = Op::None;
    // Grips change shape only when entering or leaving EditPolyline, where points replace the box
    // grips, so only then do they need a repaint.
    const bool pointsShown = (m_tool == VectTool::EditPolyline) != (tool == VectTool::EditPolyline);
    m_tool = tool;
    setCursor(tool == VectTool::None || tool == VectTool::ObjectSelection || tool == VectTool::EditPolyline
                  ? Qt::ArrowCursor
                  : Qt::CrossCursor);
    if (pointsShown)
        repaintSelectionGrips();
}

void VectorView::setGripSize(int halfSize) {
    // Clamped to at least 1 so grips stay visible and hittable.
    m_gripSize = qMax(1, halfSize);
    update();
}

void VectorView::setGripImage(const QImage &image) {
    m_gripImage = image;
    update();
}

bool VectorView::isCreating() const {
    // The operations in which the new shape exists only as a preview.
    return m_op == Op::Create || m_op == Op::PolyClicks || m_op == Op::AngleArm;
}

void VectorView::cancelCreation() {
    if (!isCreating())
        return;
    m_op = Op::None;
    m_polyPoints.clear();
    m_finishOnRelease = false;
    clearPreview();
}

QWidget *VectorView::textEditor() const {
    return m_textEditor->widget();
}

void VectorView::finishTextEdit() {
    m_textEditor->commit();
}

void VectorView::editText(int handle) {
    if (m_layer->isValidHandle(handle) && vectHasText(m_layer->object(handle).kind))
        m_textEditor->open(handle, false);
}

// --- painting ------------------------------------------------------------------------

void VectorView::layerChanged(const QRect &dirty) {
    // While locked, nothing is queued; the layer sends one null rect at the unlock, which repaints
    // everything.
    if (m_layer->isPaintLocked())
        return;
    if (dirty.isNull())
        update();
    else
        update(dirty);
}

QVector<QPoint> VectorView::gripPoints(int handle) const {
    QVector<QPoint> pts;
    if (!m_layer->isValidHandle(handle))
        return pts;
    const VectObject &o = m_layer->object(handle);
    // In EditPolyline, polylines and angles show their points instead of the box grips.
    if (m_tool == VectTool::EditPolyline && vectHasPoints(o.kind)) {
        for (const QPointF &q : o.pagePoints())
            pts << q.toPoint();
        return pts;
    }
    return vectGripPoints(o);
}

QRect VectorView::gripArea(int handle) const {
    QRect area;
    // The margin covers the larger of the drawn square and half the grip image, plus one pixel:
    // grip size 3 with no image gives s 4, a 9x9 rectangle per grip.
    const int s = std::max({m_gripSize, m_gripImage.width() / 2, m_gripImage.height() / 2}) + 1;
    for (const QPoint &pt : gripPoints(handle))
        area |= QRect(pt.x() - s, pt.y() - s, 2 * s + 1, 2 * s + 1);
    return area;
}

void VectorView::repaintSelectionGrips() {
    // Old grips must disappear where they were painted, new ones appear.
    for (const QRect &r : std::as_const(m_shownGripAreas))
        update(r);
    m_shownGripAreas.clear();
    for (int h : m_layer->selection()) {
        const QRect r = gripArea(h);
        m_shownGripAreas.append(r);
        update(r);
    }
}

void VectorView::paintGrips(QPainter &p, const QRect &clip) const {
    for (int h : m_layer->selection()) {
        // Skips objects whose grips lie outside this rectangle.
        if (!gripArea(h).intersects(clip))
            continue;
        for (const QPoint &pt : gripPoints(h)) {
            if (!m_gripImage.isNull()) {
                p.drawImage(pt.x() - m_gripImage.width() / 2, pt.y() - m_gripImage.height() / 2, m_gripImage);
            } else {
                p.setPen(m_gripPen);
                p.setBrush(m_gripBrush);
                p.drawRect(pt.x() - m_gripSize, pt.y() - m_gripSize, 2 * m_gripSize, 2 * m_gripSize);
            }
        }
    }
}

void VectorView::paintRegion(QPainter &p, const QRect &clip) {
    // Paints white, then the layer, the preview, the band and the grips, in that order, all
    // clipped to this rectangle.
    p.save();
    p.setClipRect(clip);
    p.fillRect(clip, Qt::white);
    m_layer->paint(p, clip);
    if (m_previewShown && m_previewArea.intersects(clip)) {
        VectRenderContext ctx;
        ctx.antiAlias = m_layer->antiAlias();
        ctx.pixelsPerMm = m_layer->pixelsPerMm();
        drawVectObject(p, m_preview, ctx);
    }
    if (!m_band.isNull()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        // A solid white line under a dotted black one keeps the band visible on both light and
        // dark pictures.
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(m_band);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(m_band);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    paintGrips(p, clip);
    p.restore();

    static const QMetaMethod drawn = QMetaMethod::fromSignal(&VectorView::afterDrawObject);
    // The loop over every object runs only when afterDrawObject has a receiver; the box is widened
    // by one pixel to include the right and bottom pixel.
    if (isSignalConnected(drawn)) {
        for (int h : m_layer->handles()) {
            const VectObject &o = m_layer->object(h);
            const QRect box = o.normalizedRect().adjusted(0, 0, 1, 1);
            if ((o.style & vsVisible) && box.intersects(clip))
                emit afterDrawObject(h, box);
        }
    }
}

void VectorView::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    const QRegion &region = event->region();
    // More than MaxPaintRects rectangles are painted as their bounding rectangle: seven small
    // rectangles become one paint.
    if (region.rectCount() > MaxPaintRects) {
        paintRegion(p, region.boundingRect());
        return;
    }
    for (const QRect &r : region)
        paintRegion(p, r);
}

void VectorView::updatePreview(const VectObject &o) {
    VectRenderContext ctx;
    ctx.antiAlias = m_layer->antiAlias();
    ctx.pixelsPerMm = m_layer->pixelsPerMm();
    const QRect area = vectObjectPaintBounds(o, ctx).adjusted(-1, -1, 1, 1);
    // Both the old and the new area are updated, so a shrinking preview leaves no trace.
    if (m_previewShown)
        update(m_previewArea);
    m_preview = o;
    m_previewArea = area;
    m_previewShown = true;
    update(area);
}

void VectorView::clearPreview() {
    if (m_previewShown)
        update(m_previewArea);
    m_previewShown = false;
    m_previewArea = QRect();
}

void VectorView::setBand(const QRect &band) {
    // Both the old and the new outline are updated, so the previous band disappears.
    for (const QRect &r : bandOutline(m_band))
        update(r);
    m_band = band;
    for (const QRect &r : bandOutline(m_band))
        update(r);
}

// --- selection helpers -----------------------------------------------------------------

void VectorView::beginSelectionBatch() {
    ++m_selectionBatch;
}

void VectorView::endSelectionBatch() {
    // Emits only when the outermost batch closes and some change came in meanwhile.
    if (--m_selectionBatch == 0 && m_selectionPending) {
        m_selectionPending = false;
        emit selectionChanged();
    }
}

void VectorView::selectAlone(int handle) {
    // Does nothing when the handle is already the only selected object, so no selection change is
    // reported.
    if (m_layer->selectedCount() == 1 && m_layer->selected(0) == handle)
        return;
    beginSelectionBatch();
    m_layer->unselectAll();
    m_layer->addSelected(handle);
    endSelectionBatch();
}

int VectorView::selectableObjectAt(const QPoint &p) const {
    double distance = 0;
    const int nearest = m_layer->findObjectAt(QPointF(p), &distance);
    // The nearest visible object must be closer than PickDistance; an infinite distance, meaning
    // no object, fails this test.
    if (nearest < 0 || !(distance < PickDistance))
        return -1;
    if (m_layer->object(nearest).style & vsSelectable)
        return nearest;
    // The nearest object cannot be picked: the nearest of those that can, topmost first.
    int found = -1;
    double best = PickDistance;
    const QVector<int> order = m_layer->handles();
    // Scans from the top of the drawing order with a strict comparison, so of equal distances the
    // object drawn last wins.
    for (int i = order.size() - 1; i >= 0; --i) {
        const VectObject &o = m_layer->object(order[i]);
        if ((o.style & (vsSelectable | vsVisible)) != (vsSelectable | vsVisible))
            continue;
        const double d = vectObjectDistance(o, QPointF(p));
        if (d < best) {
            best = d;
            found = order[i];
        }
    }
    return found;
}

// --- mouse -------------------------------------------------------------------------------

void VectorView::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    // mouseDown is emitted for every button before a tool acts, but only the left button drives
    // the tools.
    m_buttonsDown = event->buttons();
    m_lastPos = pos;
    emit mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    if (event->button() == Qt::LeftButton)
        pressAction(pos, event->modifiers());
}

void VectorView::pressAction(const QPoint &pos, Qt::KeyboardModifiers mods) {
    // Typed text is committed and any earlier mouse step closed before a new gesture begins.
    m_textEditor->commit();
    endMouseStep();
    m_pressPos = m_lastPos = pos;
    m_dragged = false;
    m_selectAloneOnRelease = false;
    m_pressedHandle = -1;
    switch (m_tool) {
    case VectTool::None:
        break;
    case VectTool::ObjectSelection:
        selectPress(pos, mods);
        break;
    case VectTool::EditPolyline:
        pointPress(pos);
        break;
    case VectTool::Polyline:
        polyClick(pos);
        break;
    case VectTool::Angle:
        // A second press while the first arm exists sets the end of the second arm; the shape is
        // finished at the release.
        if (m_op == Op::AngleArm) {
            m_floating = pos;
            m_finishOnRelease = true;
        } else {
            beginCreate(pos, mods);
        }
        break;
    default:
        beginCreate(pos, mods);
        break;
    }
}

void VectorView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMove(event->modifiers(), pos.x(), pos.y());
    // While clicking out a polyline or angle, moves only move the floating point; m_dragged notes
    // a drag that began at a press.
    if (m_op == Op::PolyClicks || m_op == Op::AngleArm) {
        m_floating = pos;
        if (m_buttonsDown & Qt::LeftButton)
            m_dragged = m_dragged || pos != m_pressPos;
        refreshPointsPreview();
        return;
    }
    if (m_op != Op::None && (m_buttonsDown & Qt::LeftButton)) {
        dragTo(pos, event->modifiers());
        return;
    }
    // The hover cursor is updated only with no button down.
    if (!isMouseButtonDown() && m_tool == VectTool::ObjectSelection)
        updateHoverCursor(pos);
}

void VectorView::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    if (left) {
        // Catches a last move the view did not see before the release; the click-based operations
        // handle their floating point on their own.
        if (m_op != Op::None && pos != m_lastPos && !(m_op == Op::PolyClicks || m_op == Op::AngleArm))
            dragTo(pos, event->modifiers());
        // Selection work is done while the button still counts as down, so the panel hears
        // of the new selection once, at the release.
        switch (m_op) {
        case Op::Band:
            finishBand();
            m_op = Op::None;
            break;
        case Op::Move:
            // A click without a drag on one of several selected objects keeps only that one.
            if (!m_dragged && m_selectAloneOnRelease && m_layer->isValidHandle(m_pressedHandle))
                selectAlone(m_pressedHandle);
            m_op = Op::None;
            break;
        case Op::Resize:
        case Op::MovePoint:
            m_op = Op::None;
            break;
        default:
            break;
        }
        // The step closes after the operation ends, so a whole move or resize is undone at once.
        endMouseStep();
    }
    // m_buttonsDown is updated before mouseUp, so receivers see the buttons still held.
    m_buttonsDown = event->buttons();
    emit mouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
    if (!left)
        return;

    // New objects are announced after the mouse-up handlers have run.
    switch (m_op) {
    case Op::Create:
        // For an angle, the first drag draws the first arm, and a click without a drag drops the
        // shape. The release point becomes the arm's end and the press point the middle point,
        // which finishCreation checks against both others.
        if (m_preview.kind == vkAngle) {
            if (pos == m_pressPos) {
                cancelCreation();
            } else {
                m_op = Op::AngleArm;
                m_polyPoints = {QPointF(pos), QPointF(m_pressPos)};
                m_floating = pos;
            }
        } else {
            finishCreation();
        }
        break;
    case Op::PolyClicks:
        // A drag from the last point draws a segment.
        if (m_dragged && !m_finishOnRelease && QPointF(pos) != m_polyPoints.last()) {
            m_polyPoints.append(QPointF(pos));
            m_floating = pos;
            refreshPointsPreview();
        }
        if (m_finishOnRelease)
            finishCreation();
        break;
    case Op::AngleArm:
        if (m_finishOnRelease) {
            m_floating = pos;
            finishCreation();
        }
        break;
    default:
        break;
    }
    // The editor opens only now, after the mouse-up receivers have run.
    if (m_editTextOnRelease >= 0) {
        const int h = m_editTextOnRelease;
        m_editTextOnRelease = -1;
        editText(h);
    }
}

void VectorView::mouseDoubleClickEvent(QMouseEvent *event) {
    // A double click stands for the second press as well.
    const QPoint pos = event->position().toPoint();
    m_buttonsDown = event->buttons();
    emit mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    if (event->button() != Qt::LeftButton)
        return;
    // While clicking out a polyline, the first click of the double click already added its point;
    // the shape is finished at the release.
    if (m_op == Op::PolyClicks) {
        m_finishOnRelease = true;
        return;
    }
    if (m_op == Op::AngleArm) {
        m_floating = pos;
        m_finishOnRelease = true;
        return;
    }
    // Tools in which a double click on a text object opens its editor.
    const bool editsText = m_tool == VectTool::ObjectSelection || m_tool == VectTool::Text ||
                           m_tool == VectTool::Memo || m_tool == VectTool::LineLabel;
    if (editsText) {
        const int h = selectableObjectAt(pos);
        if (h >= 0 && vectHasText(m_layer->object(h).kind)) {
            cancelCreation();
            m_op = Op::None;
            selectAlone(h);
            // Opened after the release, whose handlers give the view the focus.
            m_editTextOnRelease = h;
            return;
        }
    }
    // Anywhere else, the double click counts as an ordinary press.
    pressAction(pos, event->modifiers());
}

void VectorView::dragTo(const QPoint &pos, Qt::KeyboardModifiers mods) {
    m_lastPos = pos;
    // m_dragged stays true once the mouse has left the press point, even if it comes back.
    if (pos != m_pressPos)
        m_dragged = true;
    const QPoint delta = pos - m_pressPos;
    switch (m_op) {
    case Op::Create: {
        // Creation changes only the preview copy; the layer stays untouched until finishCreation.
        VectObject o = m_preview;
        if (o.kind == vkAngle)
            o.setPagePoints({QPointF(pos), QPointF(m_pressPos)});
        else
            vectSetDragGeometry(o, m_pressPos, pos, mods.testFlag(Qt::ShiftModifier));
        updatePreview(o);
        break;
    }
    case Op::Move: {
        // Each movable object is set to its origin plus the whole delta from the press, not moved
        // step by step, so the result cannot drift; the update block sends objectsChanged once per
        // move.
        if (!m_dragged || m_moveHandles.isEmpty())
            break;
        beginMouseStep();
        m_layer->beginUpdate();
        for (int i = 0; i < m_moveHandles.size(); ++i) {
            const QPoint to = m_moveOrigins[i] + delta;
            m_layer->updateObject(m_moveHandles[i], [&to](VectObject &o) {
                o.left = to.x();
                o.top = to.y();
            });
        }
        m_layer->endUpdate();
        break;
    }
    case Op::Resize:
    case Op::MovePoint: {
        if (!m_dragged || !m_layer->isValidHandle(m_editHandle))
            break;
        beginMouseStep();
        // Also computed from the object as it was at the press, using the whole delta.
        const VectObject changed = m_op == Op::Resize
                                       ? vectResizedByGrip(m_editOrig, m_editIndex, delta)
                                       : vectWithPointMoved(m_editOrig, m_editIndex, QPointF(pos));
        m_layer->updateObject(m_editHandle, [&changed](VectObject &o) { copyGeometry(o, changed); });
        break;
    }
    case Op::Band:
        setBand(QRect(m_pressPos, pos).normalized());
        break;
    default:
        break;
    }
}

void VectorView::beginMouseStep() {
    // Opened at the first real change of a drag, so a plain click opens no step; calling it again
    // during the drag does nothing.
    if (m_mouseStepOpen)
        return;
    m_layer->beginStep();
    m_mouseStepOpen = true;
}

void VectorView::endMouseStep() {
    // Does nothing when no step is open, so every end-of-gesture path may call it.
    if (!m_mouseStepOpen)
        return;
    m_mouseStepOpen = false;
    m_layer->endStep();
}

// --- creation ----------------------------------------------------------------------------

void VectorView::beginCreate(const QPoint &pos, Qt::KeyboardModifiers mods) {
    cancelCreation();
    // Starts as a copy of the defaults; the picture tool creates nothing until the defaults hold a
    // bitmap.
    VectObject o = m_layer->object(VectorLayer::DefaultsHandle);
    o.kind = vectToolKind(m_tool);
    if (o.kind == vkNone || (o.kind == vkPicture && o.bitmap.isNull()))
        return;
    // An angle starts with its first arm collapsed on the press point.
    if (o.kind == vkAngle)
        o.setPagePoints({QPointF(pos), QPointF(pos)});
    else
        vectSetDragGeometry(o, pos, pos, mods.testFlag(Qt::ShiftModifier));
    m_preview = o;
    m_op = Op::Create;
}

QVector<QPointF> VectorView::polyPoints(bool withFloating) const {
    QVector<QPointF> pts = m_polyPoints;
    if (withFloating)
        pts.append(QPointF(m_floating));
    return pts;
}

void VectorView::polyClick(const QPoint &pos) {
    // The first click starts a new polyline with one point and a floating point under the mouse.
    if (m_op != Op::PolyClicks) {
        cancelCreation();
        VectObject o = m_layer->object(VectorLayer::DefaultsHandle);
        o.kind = vkPolyline;
        m_op = Op::PolyClicks;
        m_polyPoints = {QPointF(pos)};
        m_floating = pos;
        m_finishOnRelease = false;
        m_preview = o;
        refreshPointsPreview();
        return;
    }
    // A click on the first point ends the shape; an open polyline then returns to it.
    if (m_polyPoints.size() >= 2 && near(QPointF(pos), m_polyPoints.first(), m_gripSize)) {
        if (!m_preview.polylineClosed)
            m_polyPoints.append(m_polyPoints.first());
        m_finishOnRelease = true;
        return;
    }
    // A click on the last point again adds nothing, so the repeated position of a double click
    // gives no duplicate.
    if (QPointF(pos) != m_polyPoints.last())
        m_polyPoints.append(QPointF(pos));
    m_floating = pos;
    refreshPointsPreview();
}

void VectorView::refreshPointsPreview() {
    VectObject o = m_preview;
    o.setPagePoints(polyPoints(true));
    updatePreview(o);
}

bool VectorView::finishCreation() {
    VectObject o = m_preview;
    const Op op = m_op;
    // For an angle, the floating point is the third point; for a polyline it is left out.
    const QVector<QPointF> pts = m_op == Op::AngleArm ? polyPoints(true) : m_polyPoints;
    const QPoint release = m_lastPos;
    // All state is cleared before the checks, so an early return also ends the creation.
    m_op = Op::None;
    m_polyPoints.clear();
    m_finishOnRelease = false;
    clearPreview();

    if (op == Op::PolyClicks) {
        // Counts different positions: a closed polyline needs 3, an open one 2. Clicks A, B, A
        // give 2 and are enough for an open polyline.
        QVector<QPointF> distinct;
        for (const QPointF &q : pts) {
            if (!distinct.contains(q))
                distinct.append(q);
        }
        if (distinct.size() < (o.polylineClosed ? 3 : 2))
            return false;
        o.setPagePoints(pts);
    } else if (op == Op::AngleArm) {
        if (pts.size() != 3 || pts[2] == pts[1] || pts[0] == pts[1])
            return false;
        o.setPagePoints(pts);
    } else if (m_clickCreatesNothing && release == m_pressPos) {
        return false;
    }

    // The object and what the owner does on its announcement (fitting a picture) are one step.
    VectorLayer::Step step(m_layer);
    const int h = m_layer->addObject(o);
    emit newObject(h);
    // A receiver of newObject may have removed the object; then it is neither selected nor edited.
    if (!m_layer->isValidHandle(h))
        return true;
    selectAlone(h);
    // What the user types next belongs to the new object: its editor opens at once.
    if (vectHasText(o.kind))
        m_textEditor->open(h, true);
    return true;
}

// --- selection tool -------------------------------------------------------------------------

void VectorView::selectPress(const QPoint &pos, Qt::KeyboardModifiers mods) {
    // Grips first, the last selected object's on top.
    const QVector<int> sel = m_layer->selection();
    // Grips of sizeable selected objects are tried first, the last selected first.
    for (int i = sel.size() - 1; i >= 0; --i) {
        const VectObject &o = m_layer->object(sel[i]);
        if (!(o.style & vsSizeable))
            continue;
        const int grip = vectGripAt(o, pos, m_gripSize);
        if (grip >= 0) {
            m_op = Op::Resize;
            m_editHandle = sel[i];
            m_editIndex = grip;
            m_editOrig = o;
            return;
        }
    }

    const int h = selectableObjectAt(pos);
    const bool toggle = (mods & ToggleModifiers) != 0;
    // A press on empty space starts a band; without a toggle modifier it also empties the
    // selection.
    if (h < 0) {
        if (!toggle)
            m_layer->unselectAll();
        m_op = Op::Band;
        m_band = QRect();
        return;
    }
    if (toggle) {
        // Toggling off a selected object ends the gesture, so no move follows.
        if (m_layer->isSelected(h)) {
            m_layer->removeSelected(h);
            m_op = Op::None;
            return;
        }
        m_layer->addSelected(h);
    } else if (!m_layer->isSelected(h)) {
        selectAlone(h);
    } else {
        // A click without a drag on one of several selected objects keeps only that one.
        m_selectAloneOnRelease = m_layer->selectedCount() > 1;
    }
    m_pressedHandle = h;
    m_op = Op::Move;
    m_moveHandles.clear();
    m_moveOrigins.clear();
    // Only movable objects are recorded; the others stay where they are during the drag.
    for (int s : m_layer->selection()) {
        const VectObject &o = m_layer->object(s);
        if (o.style & vsMovable) {
            m_moveHandles.append(s);
            m_moveOrigins.append(QPoint(o.left, o.top));
        }
    }
}

void VectorView::pointPress(const QPoint &pos) {
    const QVector<int> sel = m_layer->selection();
    // Points of the selected objects are tried first; otherwise the object under the mouse becomes
    // the only selection, and a press on one of its points starts moving that point.
    for (int i = sel.size() - 1; i >= 0; --i) {
        const VectObject &o = m_layer->object(sel[i]);
        const int index = (o.style & vsSizeable) ? vectPointAt(o, pos, m_gripSize) : -1;
        if (index >= 0) {
            m_op = Op::MovePoint;
            m_editHandle = sel[i];
            m_editIndex = index;
            m_editOrig = o;
            return;
        }
    }
    const int h = selectableObjectAt(pos);
    if (h < 0) {
        m_layer->unselectAll();
        return;
    }
    selectAlone(h);
    const VectObject &o = m_layer->object(h);
    const int index = (o.style & vsSizeable) ? vectPointAt(o, pos, m_gripSize) : -1;
    if (index >= 0) {
        m_op = Op::MovePoint;
        m_editHandle = h;
        m_editIndex = index;
        m_editOrig = o;
    }
}

void VectorView::finishBand() {
    const QRect band = m_band;
    setBand(QRect());
    // A click without a drag, or an empty band, selects nothing.
    if (!m_dragged || band.isNull())
        return;
    // Objects wholly inside the band, in drawing order, join the selection (without Ctrl or
    // Shift the press has emptied it).
    const int l = band.left(), t = band.top(), r = band.left() + band.width(), b = band.top() + band.height();
    beginSelectionBatch();
    for (int h : m_layer->handles()) {
        const VectObject &o = m_layer->object(h);
        if ((o.style & (vsSelectable | vsVisible)) != (vsSelectable | vsVisible))
            continue;
        const QRect box = o.normalizedRect();
        if (box.left() >= l && box.top() >= t && box.left() + box.width() <= r &&
            box.top() + box.height() <= b)
            m_layer->addSelected(h);
    }
    endSelectionBatch();
}

void VectorView::updateHoverCursor(const QPoint &pos) {
    for (int h : m_layer->selection()) {
        const VectObject &o = m_layer->object(h);
        if (!(o.style & vsSizeable))
            continue;
        // A grip under the mouse shows its resize cursor; otherwise a movable object shows the
        // move cursor.
        const int grip = vectGripAt(o, pos, m_gripSize);
        if (grip >= 0) {
            setCursor(gripCursor(o, grip));
            return;
        }
    }
    const int h = selectableObjectAt(pos);
    setCursor(h >= 0 && (m_layer->object(h).style & vsMovable) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// --- keyboard ------------------------------------------------------------------------------

void VectorView::keyPressEvent(QKeyEvent *event) {
    // Escape ends a creation or a band here; otherwise the key is passed on.
    if (event->key() == Qt::Key_Escape && (isCreating() || m_op == Op::Band)) {
        if (m_op == Op::Band) {
            setBand(QRect());
            m_op = Op::None;
        }
        cancelCreation();
        event->accept();
        return;
    }
    // Shortcuts act on the release, but with the modifiers held at the press: a quick
    // Ctrl+A whose Ctrl comes up a moment before the A is still Ctrl+A.
    if (!event->isAutoRepeat())
        m_pressModifiers.insert(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void VectorView::keyReleaseEvent(QKeyEvent *event) {
    // Auto-repeated releases are ignored, like auto-repeated presses.
    if (event->isAutoRepeat())
        return;
    const auto pressed = m_pressModifiers.constFind(event->key());
    // Falls back to the modifiers held at the release when the press did not reach this view.
    const Qt::KeyboardModifiers mods = pressed != m_pressModifiers.cend() ? *pressed : event->modifiers();
    m_pressModifiers.remove(event->key());
    emit keyUp(event->key(), mods);
}

void VectorView::focusOutEvent(QFocusEvent *event) {
    // Releases that go elsewhere must not leave stale modifiers for the next release here.
    m_pressModifiers.clear();
    QWidget::focusOutEvent(event);
}

void VectorView::hideEvent(QHideEvent *event) {
    // Leaving the drawing (mouse mode hides the overlay) keeps typed text and drops a shape
    // that was only half drawn.
    finishTextEdit();
    endMouseStep();
    cancelCreation();
    if (m_op == Op::Band)
        setBand(QRect());
    m_op = Op::None;
    // The release of a held button will not come here: end the press so the panel's busy
    // flag does not stay set.
    if (m_buttonsDown != Qt::NoButton) {
        // Prefers the left button; otherwise int & -int keeps the lowest set bit, so Right plus
        // Middle held reports Right.
        const Qt::MouseButton button = m_buttonsDown.testFlag(Qt::LeftButton)
                                           ? Qt::LeftButton
                                           : Qt::MouseButton(int(m_buttonsDown) & -int(m_buttonsDown));
        m_buttonsDown = Qt::NoButton;
        emit mouseUp(button, Qt::NoModifier, m_lastPos.x(), m_lastPos.y());
    }
    QWidget::hideEvent(event);
}

// --- drag and drop ---------------------------------------------------------------------------

bool VectorView::acceptsDrag(const QMimeData *mime, const QPoint &pos) {
    // Only drags that carry an image path are considered; the receivers of dragOver decide through
    // accept, which stays false if no receiver sets it.
    if (!mime || !mime->hasFormat(QString::fromLatin1(imagePathMimeType())))
        return false;
    bool accept = false;
    emit dragOver(pos.x(), pos.y(), accept);
    return accept;
}

void VectorView::dragEnterEvent(QDragEnterEvent *event) {
    if (acceptsDrag(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VectorView::dragMoveEvent(QDragMoveEvent *event) {
    if (acceptsDrag(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VectorView::dropEvent(QDropEvent *event) {
    const QPoint pos = event->position().toPoint();
    // The receivers are asked again at the drop, which passes the file name and the position on
    // through dragDrop.
    if (!acceptsDrag(event->mimeData(), pos)) {
        event->ignore();
        return;
    }
    const QString fileName =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(imagePathMimeType())));
    event->acceptProposedAction();
    emit dragDrop(fileName, pos.x(), pos.y());
}
