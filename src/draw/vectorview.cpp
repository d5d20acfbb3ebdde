#include "vectorview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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

VectorView::VectorView(QWidget *parent)
    : QWidget(parent), m_layer(new VectorLayer(this)), m_gripPen(QColor(0x80, 0x80, 0x80), 1),
      m_gripBrush(QColor(0xC0, 0xC0, 0xC0)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(m_layer, &VectorLayer::changed, this, &VectorView::layerChanged);
    connect(m_layer, &VectorLayer::selectionChanged, this, [this] {
        repaintSelectionGrips();
        emit selectionChanged();
    });
    connect(m_layer, &VectorLayer::objectsChanged, this, &VectorView::repaintSelectionGrips);
}

VectorView::~VectorView() = default;

void VectorView::setTool(VectTool tool) {
    m_tool = tool;
    setCursor(tool == VectTool::None || tool == VectTool::ObjectSelection || tool == VectTool::EditPolyline
                  ? Qt::ArrowCursor
                  : Qt::CrossCursor);
}

void VectorView::setGripSize(int halfSize) {
    m_gripSize = qMax(1, halfSize);
    update();
}

void VectorView::setGripImage(const QImage &image) {
    m_gripImage = image;
    update();
}

void VectorView::layerChanged(const QRect &dirty) {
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
    if (o.kind == vkLine || o.kind == vkRuler || o.kind == vkLineLabel) {
        pts << QPoint(o.left, o.top) << QPoint(o.left + o.width, o.top + o.height);
        return pts;
    }
    const QRect r = o.normalizedRect();
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    const int cx = (l + rr) / 2, cy = (t + b) / 2;
    pts << QPoint(l, t) << QPoint(cx, t) << QPoint(rr, t) << QPoint(rr, cy) << QPoint(rr, b) << QPoint(cx, b)
        << QPoint(l, b) << QPoint(l, cy);
    return pts;
}

QRect VectorView::gripArea(int handle) const {
    QRect area;
    const int s = m_gripSize + 1;
    for (const QPoint &pt : gripPoints(handle))
        area |= QRect(pt.x() - s, pt.y() - s, 2 * s + 1, 2 * s + 1);
    return area;
}

void VectorView::repaintSelectionGrips() {
    // Old grips must disappear, new ones appear: repaint both sets of areas.
    for (int h : std::as_const(m_shownSelection))
        update(gripArea(h));
    m_shownSelection = m_layer->selection();
    for (int h : std::as_const(m_shownSelection))
        update(gripArea(h));
}

void VectorView::paintGrips(QPainter &p, const QRect &clip) const {
    for (int h : m_layer->selection()) {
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

void VectorView::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    const QRect clip = event->rect();
    p.fillRect(clip, Qt::white);
    m_layer->paint(p, clip);
    paintGrips(p, clip);
}

void VectorView::mousePressEvent(QMouseEvent *event) {
    m_buttonsDown = event->buttons();
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void VectorView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMove(event->modifiers(), pos.x(), pos.y());
}

void VectorView::mouseReleaseEvent(QMouseEvent *event) {
    m_buttonsDown = event->buttons();
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void VectorView::keyReleaseEvent(QKeyEvent *event) {
    if (event->isAutoRepeat())
        return;
    emit keyUp(event->key(), event->modifiers());
}
