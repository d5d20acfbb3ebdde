/*
 * Implements the drawing panel: it builds a visible vector view and a hidden store view, switches
 * between the four operation modes, and turns style, arrange, clipboard and background commands
 * into edits of the visible view's layer. Most object edits run inside a VectorLayer::Step, so
 * that one command becomes one undo step. While painting, the layer stack holds the page at index
 * 0 and the paint layer on top, with stroke groups between them. Undo and Redo move those stroke
 * groups in and out of m_undoneStrokes instead of using the layer's own history. The view's mouse,
 * key, selection and drop signals come back into the IEVect* handlers, which pass them on to the
 * owner's On* callbacks.
 */
#include "kxdrawpanel.h"

#include "pagebitmaps.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <climits>

namespace {

// Merge key of the arrow-key nudges: a run of them is one undo step.
constexpr int NudgeStep = 1;

// Restores the override cursor however the block ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TkxDrawPanel::TkxDrawPanel(QWidget *parent) : TkxPanel(parent) {
    // The timer is single-shot and waits 1000 ms. Mouse-up in draw mode starts it and mouse-down
    // stops it, so the timeout fires only after one second with no new press.
    PaintTimerToCreateObject = new QTimer(this);
    PaintTimerToCreateObject->setObjectName(QStringLiteral("PaintTimerToCreateObject"));
    PaintTimerToCreateObject->setInterval(1000);
    PaintTimerToCreateObject->setSingleShot(true);
    connect(PaintTimerToCreateObject, &QTimer::timeout, this, &TkxDrawPanel::PaintTimerToCreateObjectTimer);
    ResetStrokeBounds();

    ClipboardIEVect = new VectorView(this);
    ClipboardIEVect->setObjectName(QStringLiteral("ClipboardIEVect"));
    ClipboardIEVect->hide();
    ClipboardIEVect->layer()->setAntiAlias(false);
    // The store only holds the objects aside while painting: it keeps no history of them
    // (each switch into painting would add a full copy).
    ClipboardIEVect->layer()->setAutoUndo(false);
    ClipboardIEVect->layer()->setUndoLimit(0);
    ClipboardIEVect->setGripSize(5);

    IEVect = new VectorView(this);
    IEVect->setObjectName(QStringLiteral("IEVect"));
    IEVect->hide();
    VectorLayer *l = IEVect->layer();
    l->setAntiAlias(false);
    l->setAutoUndo(true);
    // UndoLimit() reads this value back. The key handler ignores Ctrl+Z and Ctrl+Y only when it is
    // negative.
    l->setUndoLimit(INT_MAX);
    IEVect->setGripSize(7);
    IEVect->setGripPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    IEVect->setGripBrush(QColor(0xC0, 0xC0, 0xC0));
    l->updateObject(VectorLayer::DefaultsHandle, [](VectObject &d) {
        d.shapeWidth = 20;
        d.shapeHeight = 33;
        d.labelPosition = 0;
    });
    // Pixels per millimetre come from the primary screen's width, for example 1920 px over 480 mm
    // gives 4.0. The step is skipped when there is no screen or its physical width is reported as
    // 0, so there is no division by zero.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const double mm = s->physicalSize().width();
        if (mm > 0)
            l->setPixelsPerMm(s->geometry().width() / mm);
    }

    connect(IEVect, &VectorView::selectionChanged, this, &TkxDrawPanel::IEVectSelectObject);
    connect(IEVect, &VectorView::newObject, this, &TkxDrawPanel::IEVectNewObject);
    connect(IEVect, &VectorView::mouseDown, this, &TkxDrawPanel::IEVectMouseDown);
    connect(IEVect, &VectorView::mouseMove, this, &TkxDrawPanel::IEVectMouseMove);
    connect(IEVect, &VectorView::mouseUp, this, &TkxDrawPanel::IEVectMouseUp);
    // The view's keyUp signal drives the key handler, so shortcuts act when the key is released.
    connect(IEVect, &VectorView::keyUp, this, &TkxDrawPanel::IEVectKeyDown);
    // Turns the handler's return value into the signal's out parameter. Drops are refused only in
    // dpomMouse.
    connect(IEVect, &VectorView::dragOver, this,
            [this](int, int, bool &accept) { accept = IEVectDragOver(); });
    connect(IEVect, &VectorView::dragDrop, this, &TkxDrawPanel::IEVectDragDrop);
    connect(IEVect, &VectorView::afterDrawObject, this, [this](int h, const QRect &r) {
        if (OnVectAfterDrawObject)
            OnVectAfterDrawObject(this, h, r);
    });
}

// The children are deleted before QObject cleanup runs. Deleting a child removes it from its
// parent's list, so Qt does not delete it a second time.
TkxDrawPanel::~TkxDrawPanel() {
    delete PaintTimerToCreateObject;
    PaintTimerToCreateObject = nullptr;
    delete ClipboardIEVect;
    ClipboardIEVect = nullptr;
    delete IEVect;
    IEVect = nullptr;
}

// Keeps the vector view covering the whole panel after every resize.
void TkxDrawPanel::resizeEvent(QResizeEvent *event) {
    TkxPanel::resizeEvent(event);
    IEVect->setGeometry(rect());
}

// --- properties -------------------------------------------------------------------

bool TkxDrawPanel::DrawAntiAlias() const {
    return layer()->antiAlias();
}

void TkxDrawPanel::SetDrawAntiAlias(bool on) {
    layer()->setAntiAlias(on);
}

int TkxDrawPanel::UndoLimit() const {
    return layer()->undoLimit();
}

void TkxDrawPanel::SetUndoLimit(int limit) {
    layer()->setUndoLimit(limit);
}

// The first switch leaves the old mode and the second enters the new one. Leaving dpomMouse passes
// force=true because m_operationMode is still dpomMouse at that point, and
// CaptureDesktopBackground would otherwise return at once. OnOperationModeChanged fires even when
// the value did not change.
void TkxDrawPanel::SetOperationMode(TkxOperationMode value) {
    if (value != m_operationMode) {
        switch (m_operationMode) {
        case dpomMouse:
            CaptureDesktopBackground(true);
            IEVect->show();
            IEVect->raise();
            break;
        case dpomDraw:
            EndPainting();
            break;
        case dpomDesign:
            StopInteraction();
            break;
        case dpomVect:
            break;
        }
        m_operationMode = value;
        switch (value) {
        case dpomDraw:
            StopInteraction();
            BeginPainting();
            break;
        case dpomDesign:
            SelectObjects();
            break;
        case dpomMouse:
            if (!UseForFullScreen)
                IEVect->hide();
            break;
        case dpomVect:
            break;
        }
    }
    if (OnOperationModeChanged)
        OnOperationModeChanged(this);
}

// --- mode and state ---------------------------------------------------------------

bool TkxDrawPanel::IsPainting() const {
    // Painting is marked by extra layers above the page at index 0. BeginPainting and EndPainting
    // add and remove them.
    return layer()->layerCount() > 1;
}

void TkxDrawPanel::FocusVect() {
    if (IEVect->isVisible() && IEVect->isEnabled())
        IEVect->setFocus(Qt::OtherFocusReason);
}

void TkxDrawPanel::StopInteraction() {
    IEVect->setTool(VectTool::None);
}

// A plain flag, not a counter: calls do not nest, and the first EndSelectUpdate ends all
// suppression.
void TkxDrawPanel::BeginSelectUpdate() {
    m_selectNotificationsSuppressed = true;
}

void TkxDrawPanel::EndSelectUpdate() {
    // Always reports once, even if the selection did not change.
    m_selectNotificationsSuppressed = false;
    IEVectSelectObject();
}

// --- object tools -------------------------------------------------------------------

void TkxDrawPanel::StartObjectTool(VectTool tool) {
    VectorLayer *l = layer();
    // Creating tools switch to dpomVect and start from an empty selection. If nothing was
    // selected, the owner is told directly. The selection and polyline-edit tools keep the
    // selection and only notify the owner.
    if (tool != VectTool::ObjectSelection && tool != VectTool::EditPolyline) {
        SetOperationMode(dpomVect);
        if (l->selectedCount() > 0)
            l->unselectAll();
        else if (OnVectSelect)
            OnVectSelect(this);
    } else if (OnVectSelect) {
        OnVectSelect(this);
    }
    const bool picture = tool == VectTool::Picture;
    // Only the picture tool gives the defaults a locked aspect ratio; every other tool clears it.
    l->updateObject(VectorLayer::DefaultsHandle, [picture](VectObject &o) { o.aspectRatio = picture; });
    if (tool != VectTool::Box)
        setSel([](VectObject &o) { o.boxHighlight = false; });
    IEVect->setTool(tool);
    IEVect->setClickCreatesNothing(true);
    FocusVect();
}

void TkxDrawPanel::NewText() {
    StartObjectTool(VectTool::Text);
    // Text is a creating tool, so the selection is empty here and only the defaults' text is
    // cleared.
    SetSelText(QString());
}

void TkxDrawPanel::NewPolyline() {
    // Polyline and polygon share one tool. The polylineClosed flag in the defaults is the only
    // difference, so it must be set before the tool starts.
    layer()->updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.polylineClosed = false; });
    StartObjectTool(VectTool::Polyline);
}

void TkxDrawPanel::NewPolygon() {
    layer()->updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.polylineClosed = true; });
    StartObjectTool(VectTool::Polyline);
}

// --- style setters ----------------------------------------------------------------

template <typename F> void TkxDrawPanel::forSelection(F f) {
    VectorLayer *l = layer();
    // Copy: an edit may change the selection list.
    const QVector<int> sel = l->selection();
    for (int h : sel)
        f(h);
}

template <typename F> void TkxDrawPanel::setSel(F f) {
    VectorLayer *l = layer();
    // The Step lives for the whole call, so the edits to every selected object and to the defaults
    // form one undo step.
    VectorLayer::Step step(l);
    forSelection([&](int h) { l->updateObject(h, f); });
    l->updateObject(VectorLayer::DefaultsHandle, f);
}

void TkxDrawPanel::SetSelPenColor(SwColor color) {
    setSel([color](VectObject &o) { o.penColor = color; });
}
void TkxDrawPanel::SetSelPenStyle(int style) {
    // Styles, shapes and positions are stored as quint8, so values above 255 wrap around, for
    // example 256 becomes 0.
    setSel([style](VectObject &o) { o.penStyle = quint8(style); });
}
void TkxDrawPanel::SetSelPenWidth(int width) {
    setSel([width](VectObject &o) { o.penWidth = width; });
}
void TkxDrawPanel::SetSelTransparency(int value) {
    setSel([value](VectObject &o) { o.transparency = value; });
}
void TkxDrawPanel::SetSelBrushColor(SwColor color) {
    setSel([color](VectObject &o) { o.brushColor = color; });
}
void TkxDrawPanel::SetSelBrushStyle(int style) {
    setSel([style](VectObject &o) { o.brushStyle = quint8(style); });
}
void TkxDrawPanel::SetSelBeginShape(int shape) {
    setSel([shape](VectObject &o) { o.beginShape = quint8(shape); });
}
void TkxDrawPanel::SetSelEndShape(int shape) {
    setSel([shape](VectObject &o) { o.endShape = quint8(shape); });
}
void TkxDrawPanel::SetSelBitmapBorder(bool on) {
    setSel([on](VectObject &o) { o.bitmapBorder = on; });
}
void TkxDrawPanel::SetSelBoxHighlight(bool on) {
    setSel([on](VectObject &o) { o.boxHighlight = on; });
}
void TkxDrawPanel::SetSelFontLocked(bool on) {
    setSel([on](VectObject &o) { o.fontLocked = on; });
}
void TkxDrawPanel::SetSelLabelBrushColor(SwColor color) {
    setSel([color](VectObject &o) { o.labelBrushColor = color; });
}
void TkxDrawPanel::SetSelLabelBrushStyle(int style) {
    setSel([style](VectObject &o) { o.labelBrushStyle = quint8(style); });
}
void TkxDrawPanel::SetSelLabelPosition(int position) {
    setSel([position](VectObject &o) { o.labelPosition = quint8(position); });
}
void TkxDrawPanel::SetSelFontAngle(int degrees) {
    // The angle is stored in tenths of a degree: 45 becomes 450.
    setSel([degrees](VectObject &o) { o.fontAngle = degrees * 10; });
}
void TkxDrawPanel::SetSelFontHeight(int height) {
    setSel([height](VectObject &o) { o.fontHeight = height; });
}
void TkxDrawPanel::SetSelFontName(const QString &name) {
    // Names are cut to their first 31 characters before they are stored.
    const QString kept = name.left(31);
    setSel([kept](VectObject &o) { o.fontName = kept; });
}
void TkxDrawPanel::SetSelFontStyles(int styles) {
    setSel([styles](VectObject &o) { o.fontStyles = quint8(styles); });
}
void TkxDrawPanel::SetSelText(const QString &text) {
    setSel([text](VectObject &o) { o.text = text; });
}
void TkxDrawPanel::SetSelShadowRadius(int radius) {
    setSel([radius](VectObject &o) { o.softShadow.radius = radius; });
}
void TkxDrawPanel::SetSelShadowOffsetX(int x) {
    setSel([x](VectObject &o) { o.softShadow.offsetX = x; });
}
void TkxDrawPanel::SetSelShadowOffsetY(int y) {
    setSel([y](VectObject &o) { o.softShadow.offsetY = y; });
}

int TkxDrawPanel::GetSelFontStyles() const {
    const VectorLayer *l = layer();
    // Returns a value only for exactly one selected object; returns 0 for none or for several.
    return l->selectedCount() == 1 ? l->object(l->selected(0)).fontStyles : 0;
}

void TkxDrawPanel::RefreshVect() {
    IEVect->update();
}

// --- editing and clipboard ------------------------------------------------------------

void TkxDrawPanel::RemoveSelectedObjects() {
    // The layer removes the whole selection as one undo step; the owner hears of it once.
    BeginSelectUpdate();
    // If removal throws, the catch ends the suppression and rethrows, so later selection changes
    // are not silenced for good.
    try {
        layer()->removeSelectedObjects();
    } catch (...) {
        EndSelectUpdate();
        throw;
    }
    FocusVect();
    EndSelectUpdate();
}

void TkxDrawPanel::ClearObjects() {
    layer()->removeAllObjects();
    FocusVect();
}

void TkxDrawPanel::CopyToClipboard() {
    layer()->copyToClipboard();
    FocusVect();
}

void TkxDrawPanel::CutToClipboard() {
    layer()->cutToClipboard();
    FocusVect();
}

void TkxDrawPanel::PasteFromClipboard() {
    // The selection is cleared before the paste.
    layer()->unselectAll();
    layer()->pasteFromClipboard();
    FocusVect();
}

void TkxDrawPanel::Undo() {
    VectorLayer *l = layer();
    if (!IsPainting()) {
        // Outside painting, the layer's own history is used. reapplyObjectsLock puts the mode's
        // lock back on objects whose style the undo restored.
        if (l->canUndo()) {
            l->undo();
            reapplyObjectsLock();
        }
    } else if (l->layerCount() > 2) {
        const int index = l->layerCount() - 2;
        // The temporary stroke layer was just removed, so its index must no longer point at a
        // layer.
        if (index == m_temporaryStrokeLayer)
            m_temporaryStrokeLayer = -1;
        m_undoneStrokes.append(l->layer(index));
        l->removeLayer(index);
        // Keeps the current layer index inside the shrunken stack.
        if (l->currentLayer() >= l->layerCount())
            l->setCurrentLayer(l->layerCount() - 1);
        IEVect->update();
    }
    FocusVect();
}

void TkxDrawPanel::Redo() {
    VectorLayer *l = layer();
    if (!IsPainting()) {
        if (l->canRedo()) {
            l->redo();
            reapplyObjectsLock();
        }
    } else if (!m_undoneStrokes.isEmpty()) {
        // The stroke group goes back just below the paint layer, where it was.
        const ImageLayer stroke = m_undoneStrokes.takeLast();
        // addLayer returns the new layer's index. Moving it to layerCount()-2 puts it below the
        // paint layer, and the top layer becomes current again.
        const int added = l->addLayer(stroke.image, stroke.pos);
        l->moveLayer(added, l->layerCount() - 2);
        l->setCurrentLayer(l->layerCount() - 1);
        IEVect->update();
    }
    FocusVect();
}

bool TkxDrawPanel::CanUndo() const {
    // Uses the same conditions as Undo and Redo, so the answers match what those calls would do.
    return IsPainting() ? layer()->layerCount() > 2 : layer()->canUndo();
}

bool TkxDrawPanel::CanRedo() const {
    return IsPainting() ? !m_undoneStrokes.isEmpty() : layer()->canRedo();
}

void TkxDrawPanel::MoveSelLeft(int step) {
    // Every nudge uses the same merge key, so a run of arrow presses is one undo step. Only
    // objects with vsMovable move; Ctrl+arrow moves by 10, a plain arrow by 1.
    VectorLayer::Step undoStep(layer(), NudgeStep);
    forSelection([&](int h) {
        layer()->updateObject(h, [step](VectObject &o) {
            if (o.style & vsMovable)
                o.left -= step;
        });
    });
}
void TkxDrawPanel::MoveSelRight(int step) {
    VectorLayer::Step undoStep(layer(), NudgeStep);
    forSelection([&](int h) {
        layer()->updateObject(h, [step](VectObject &o) {
            if (o.style & vsMovable)
                o.left += step;
        });
    });
}
void TkxDrawPanel::MoveSelUp(int step) {
    VectorLayer::Step undoStep(layer(), NudgeStep);
    forSelection([&](int h) {
        layer()->updateObject(h, [step](VectObject &o) {
            if (o.style & vsMovable)
                o.top -= step;
        });
    });
}
void TkxDrawPanel::MoveSelDown(int step) {
    VectorLayer::Step undoStep(layer(), NudgeStep);
    forSelection([&](int h) {
        layer()->updateObject(h, [step](VectObject &o) {
            if (o.style & vsMovable)
                o.top += step;
        });
    });
}

void TkxDrawPanel::SetObjectsLocked(bool lock) {
    m_objectsLocked = lock;
    VectorLayer *l = layer();
    // Following the working mode is no edit of the user's: it is no undo step, and an undo
    // puts the mode's lock back on what it restores (reapplyObjectsLock).
    l->beginUntracked();
    // The guard ends untracked mode even if an update throws.
    struct EndUntracked {
        VectorLayer *l;
        ~EndUntracked() { l->endUntracked(); }
    } end{l};
    const quint8 open = vsSelectable | vsVisible;
    for (int i = 0; i < l->objectCount(); ++i) {
        const int h = l->handleAt(i);
        const quint8 style = l->object(h).style;
        if (lock && style == open)
            l->updateObject(h, [](VectObject &o) { o.style = vsVisible; });
        else if (!lock && style == vsVisible)
            l->updateObject(h, [open](VectObject &o) { o.style = open; });
    }
}

void TkxDrawPanel::reapplyObjectsLock() {
    // Called after Undo and Redo, which may bring back objects in their unlocked style.
    if (m_objectsLocked)
        SetObjectsLocked(true);
}

// --- arrange ------------------------------------------------------------------------

namespace {

// Sets a value on every selected object but the first (the reference), computed from the
// reference and the object itself.
template <typename F> void alignToReference(VectorLayer *l, F f) {
    // The reference is the first object in selection order, not the leftmost or topmost. With one
    // object selected, nothing moves.
    if (l->selectedCount() < 1)
        return;
    VectorLayer::Step step(l);
    const QVector<int> sel = l->selection();
    // A copy, so the reference cannot change while the others are updated.
    const VectObject ref = l->object(sel[0]);
    for (int i = 1; i < sel.size(); ++i)
        l->updateObject(sel[i], [&](VectObject &o) { f(ref, o); });
}

template <typename Get, typename Set>
void resizeAll(VectorLayer *l, int start, bool biggest, Get get, Set set) {
    if (l->selectedCount() < 1)
        return;
    VectorLayer::Step step(l);
    const QVector<int> sel = l->selection();
    // Starts at 0 for the biggest and at 9999 for the smallest. Widths 120 and 80 give 120 for the
    // biggest and 80 for the smallest, and every selected object gets that value.
    int value = start;
    for (int h : sel) {
        const int v = get(l->object(h));
        value = biggest ? qMax(value, v) : qMin(value, v);
    }
    for (int h : sel)
        l->updateObject(h, [&](VectObject &o) { set(o, value); });
}

template <typename Pos, typename Size, typename Set>
void distribute(VectorLayer *l, Pos pos, Size size, Set setPos) {
    // Works in selection order, not sorted by position. The first and last objects fix the span,
    // and all but the last get new positions.
    const QVector<int> sel = l->selection();
    const int n = sel.size();
    if (n < 2)
        return;
    VectorLayer::Step step(l);
    const VectObject &first = l->object(sel[0]);
    const VectObject &last = l->object(sel[n - 1]);
    const int span = pos(last) + size(last) - pos(first);
    int sum = 0;
    for (int h : sel)
        sum += size(l->object(h));
    // Integer division, so the gap may be short by up to n-2 units at the end. For example, lefts
    // 0, 50, 100 with widths 10, 20, 10 give span 110, sizes 40 and gap 35, so the first stays at
    // 0, the second moves to 45 and the last stays at 100.
    const int gap = (span - sum) / (n - 1);
    int x = pos(first);
    for (int i = 0; i <= n - 2; ++i) {
        const int w = size(l->object(sel[i]));
        l->updateObject(sel[i], [&](VectObject &o) { setPos(o, x); });
        x = x + w + gap;
    }
}

} // namespace

void TkxDrawPanel::AlignTop() {
    alignToReference(layer(), [](const VectObject &r, VectObject &o) { o.top = r.top; });
    FocusVect();
}
void TkxDrawPanel::AlignLeft() {
    alignToReference(layer(), [](const VectObject &r, VectObject &o) { o.left = r.left; });
    FocusVect();
}
void TkxDrawPanel::AlignBottom() {
    // The bottom edges line up: with the reference at top 10 and height 40, an object of height 15
    // gets top 35.
    alignToReference(layer(),
                     [](const VectObject &r, VectObject &o) { o.top = r.top + r.height - o.height; });
    FocusVect();
}
void TkxDrawPanel::AlignRight() {
    alignToReference(layer(),
                     [](const VectObject &r, VectObject &o) { o.left = r.left + r.width - o.width; });
    FocusVect();
}
void TkxDrawPanel::AlignCenterVert() {
    // Despite the name, this centres along the horizontal axis by changing left. With the
    // reference at left 100 and width 50, an object of width 20 gets left 115.
    alignToReference(layer(),
                     [](const VectObject &r, VectObject &o) { o.left = r.left + r.width / 2 - o.width / 2; });
    FocusVect();
}
void TkxDrawPanel::AlignCenterHor() {
    // Centres along the vertical axis by changing top.
    alignToReference(layer(),
                     [](const VectObject &r, VectObject &o) { o.top = r.top + r.height / 2 - o.height / 2; });
    FocusVect();
}

void TkxDrawPanel::ResizeHorToBiggest() {
    resizeAll(
        layer(), 0, true, [](const VectObject &o) { return o.width; },
        [](VectObject &o, int v) { o.width = v; });
    FocusVect();
}
void TkxDrawPanel::ResizeHorToSmallest() {
    resizeAll(
        layer(), 9999, false, [](const VectObject &o) { return o.width; },
        [](VectObject &o, int v) { o.width = v; });
    FocusVect();
}
void TkxDrawPanel::ResizeVertToBiggest() {
    resizeAll(
        layer(), 0, true, [](const VectObject &o) { return o.height; },
        [](VectObject &o, int v) { o.height = v; });
    FocusVect();
}
void TkxDrawPanel::ResizeVertToSmallest() {
    resizeAll(
        layer(), 9999, false, [](const VectObject &o) { return o.height; },
        [](VectObject &o, int v) { o.height = v; });
    FocusVect();
}

void TkxDrawPanel::ResizeToPictureSize() {
    VectorLayer::Step step(layer());
    forSelection([&](int h) {
        layer()->updateObject(h, [](VectObject &o) {
            // Only picture objects that hold a bitmap take the bitmap's size; all others are left
            // unchanged.
            if (o.kind != vkPicture || o.bitmap.isNull())
                return;
            o.height = o.bitmap.height();
            o.width = o.bitmap.width();
        });
    });
    FocusVect();
}

void TkxDrawPanel::SpaceHorizontally() {
    distribute(
        layer(), [](const VectObject &o) { return o.left; }, [](const VectObject &o) { return o.width; },
        [](VectObject &o, int v) { o.left = v; });
    FocusVect();
}

void TkxDrawPanel::SpaceVertically() {
    distribute(
        layer(), [](const VectObject &o) { return o.top; }, [](const VectObject &o) { return o.height; },
        [](VectObject &o, int v) { o.top = v; });
    FocusVect();
}

void TkxDrawPanel::BringToFront() {
    // Acts only when exactly one object is selected.
    if (layer()->selectedCount() == 1)
        layer()->bringToFront(layer()->selected(0));
    FocusVect();
}

void TkxDrawPanel::SendToBack() {
    if (layer()->selectedCount() == 1)
        layer()->sendToBack(layer()->selected(0));
    FocusVect();
}

// --- page image -------------------------------------------------------------------------

void TkxDrawPanel::SetBackgroundBitmap(const QImage &bitmap) {
    // Used only for pages that are not interactive, the opposite of the colour and picture
    // setters. A null image is ignored.
    if (InteractivePage || bitmap.isNull())
        return;
    VectorLayer *l = layer();
    l->lockPaint();
    // The page is stored as RGB32, so any alpha in the source is dropped.
    const QImage page = bitmap.convertToFormat(QImage::Format_RGB32);
    if (IsPainting()) {
        // The new picture goes under the ink: the store keeps it as the page, the objects
        // are drawn into it again, and the strokes (pending ones too) stay as they are.
        VectorLayer *store = ClipboardIEVect->layer();
        store->setPageImage(page);
        QImage flat = store->pageImage().copy();
        store->drawObjectsTo(flat, false);
        l->setPageImage(flat);
    } else {
        l->setPageImage(page);
    }
    l->unlockPaint();
}

void TkxDrawPanel::SetBackgroundColor(SwColor color) {
    // Painting is ended first and restarted afterwards, so the page is replaced while the layer
    // stack holds only the page. The new colour page is the panel's current size.
    if (!InteractivePage)
        return;
    VectorLayer *l = layer();
    l->lockPaint();
    const bool painting = IsPainting();
    if (painting)
        EndPainting();
    l->setPageImage(CreateColorBitmap(color, width(), height()));
    if (painting)
        BeginPainting();
    l->unlockPaint();
}

void TkxDrawPanel::SetBackgroundPicture(const QImage &graphic, int mode) {
    if (!InteractivePage)
        return;
    VectorLayer *l = layer();
    l->lockPaint();
    const bool painting = IsPainting();
    if (painting)
        EndPainting();
    // Keeps the current page size. The widget size is used only when there is no page yet.
    const QSize size = l->pageImage().isNull() ? this->size() : l->pageImage().size();
    const QImage pic = CreatePictureBitmap(graphic, mode, size.width(), size.height());
    // A null result from CreatePictureBitmap leaves the old page in place.
    if (!pic.isNull())
        l->setPageImage(pic);
    if (painting)
        BeginPainting();
    l->unlockPaint();
}

void TkxDrawPanel::CaptureDesktopBackground(bool force) {
    // Runs only for a windowed, non-interactive panel. In dpomMouse it runs only when forced.
    if (UseForFullScreen || InteractivePage)
        return;
    if (!force && m_operationMode == dpomMouse)
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const bool wasVisible = IEVect->isVisible();
    // The view is hidden and the panel repainted at once, so the view's drawing is not part of the
    // grab. Window id 0 grabs the screen at the panel's global rectangle.
    IEVect->hide();
    repaint();
    const QRect r(mapToGlobal(QPoint(0, 0)), size());
    const QImage shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    SetBackgroundBitmap(shot);
    IEVect->setVisible(wasVisible);
}

// --- input handlers -------------------------------------------------------------------

void TkxDrawPanel::IEVectNewObject(int handle) {
    if (OnVectNew)
        OnVectNew(this, handle);
}

void TkxDrawPanel::IEVectSelectObject() {
    // Inside Begin/EndSelectUpdate nothing happens. While a mouse button is down, the owner is not
    // told but focus is still taken; the mouse-up path tells the owner for the selection tool.
    if (!m_selectNotificationsSuppressed) {
        if (!IEVect->isMouseButtonDown() && OnVectSelect)
            OnVectSelect(this);
        FocusVect();
    }
}

void TkxDrawPanel::IEVectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
    // A second press is ignored until the mouse-up's guard clears m_busy. Stopping the timer keeps
    // a commit from firing in the middle of a stroke.
    if (m_busy)
        return;
    m_busy = true;
    PaintTimerToCreateObject->stop();
    if (OnMouseDown)
        OnMouseDown(this, button, mods, x, y);
    // The owner hears of the press first. A right press never starts a stroke.
    if (button != Qt::RightButton) {
        WaitCursor wait;
        if (m_operationMode == dpomDraw)
            beginStroke(QPoint(x, y));
    }
}

void TkxDrawPanel::IEVectMouseMove(Qt::KeyboardModifiers mods, int x, int y) {
    // Strokes continue whether or not a press was accepted. continueStroke decides what to do with
    // the point.
    if (m_operationMode == dpomDraw)
        continueStroke(QPoint(x, y));
    if (OnMouseMove)
        OnMouseMove(this, mods, x, y);
}

void TkxDrawPanel::IEVectMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
    // However the work ends, OnMouseUp runs, then the busy flag, the cursor and the focus are
    // restored. OnMouseUp is the owner's code and may throw, so it is called on both paths
    // rather than from a destructor, where a throw would end the program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        TkxDrawPanel *p;
        ~Restore() {
            p->m_busy = false;
            QApplication::restoreOverrideCursor();
            p->FocusVect();
        }
    } restore{this};
    const auto work = [&] {
        VectorLayer *l = layer();
        if (m_operationMode == dpomDraw) {
            // Only a running stroke is stopped. The one-second timer then starts, and the commit
            // happens only if no new press comes before it fires.
            if (!m_engineIdle) {
                stopRunningStroke();
                PaintTimerToCreateObject->start();
            }
        } else if (m_operationMode == dpomVect || m_operationMode == dpomDesign) {
            if (button == Qt::LeftButton) {
                if (IEVect->tool() == VectTool::ObjectSelection && OnVectSelect)
                    OnVectSelect(this);
            } else if (button == Qt::RightButton) {
                // A right click selects the object under the pointer when it lies within 5 units.
                // An object that is already selected keeps the whole selection, so the popup menu
                // acts on all of it.
                double distance = 0;
                const int h = l->findObjectAt(QPointF(x, y), &distance);
                if (h >= 0 && distance < 5.0 && !l->isSelected(h)) {
                    l->unselectAll();
                    l->addSelected(h);
                }
                if (OnPopupMenu)
                    OnPopupMenu(this, x, y);
            }
        }
    };
    try {
        work();
    } catch (...) {
        if (OnMouseUp)
            OnMouseUp(this, button, mods, x, y);
        throw;
    }
    if (OnMouseUp)
        OnMouseUp(this, button, mods, x, y);
}

void TkxDrawPanel::IEVectKeyDown(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // Plain keys need no Shift, Ctrl or Alt and no mouse button held. The Ctrl branch ignores the
    // other modifiers and returns even for keys it does not handle.
    const bool none = (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0 &&
                      !IEVect->isMouseButtonDown();
    if (ctrl) {
        switch (key) {
        case Qt::Key_A:
            layer()->selectAll();
            break;
        case Qt::Key_C:
            CopyToClipboard();
            break;
        case Qt::Key_X:
            CutToClipboard();
            break;
        case Qt::Key_V:
            PasteFromClipboard();
            break;
        case Qt::Key_Z:
            // A negative undo limit turns off both the Undo and Redo shortcuts. Ctrl+Shift+Z is
            // Redo.
            if (UndoLimit() < 0)
                break;
            if (mods.testFlag(Qt::ShiftModifier))
                Redo();
            else
                Undo();
            break;
        case Qt::Key_Y:
            if (UndoLimit() >= 0)
                Redo();
            break;
        case Qt::Key_Left:
            MoveSelLeft(10);
            break;
        case Qt::Key_Right:
            MoveSelRight(10);
            break;
        case Qt::Key_Up:
            MoveSelUp(10);
            break;
        case Qt::Key_Down:
            MoveSelDown(10);
            break;
        default:
            break;
        }
        return;
    }
    if (!none)
        return;
    switch (key) {
    case Qt::Key_Delete:
        RemoveSelectedObjects();
        break;
    case Qt::Key_Left:
        MoveSelLeft(1);
        break;
    case Qt::Key_Right:
        MoveSelRight(1);
        break;
    case Qt::Key_Up:
        MoveSelUp(1);
        break;
    case Qt::Key_Down:
        MoveSelDown(1);
        break;
    case Qt::Key_L:
        AlignLeft();
        break;
    case Qt::Key_R:
        AlignRight();
        break;
    case Qt::Key_T:
        AlignTop();
        break;
    case Qt::Key_B:
        AlignBottom();
        break;
    default:
        break;
    }
}

bool TkxDrawPanel::IEVectDragOver() const {
    return m_operationMode != dpomMouse;
}

void TkxDrawPanel::IEVectDragDrop(const QString &fileName, int x, int y) {
    if (m_operationMode == dpomMouse)
        return;
    VectorLayer *l = layer();
    // Only files that QImageReader can read are accepted; others are ignored without a message.
    QImageReader reader(fileName);
    if (!reader.canRead())
        return;
    const bool painting = m_operationMode == dpomDraw;
    // Painting is ended so that the picture lands on the vector layer, and restarted after.
    if (painting)
        EndPainting();
    // The file is loaded into the defaults. The kind is set to vkPicture, so addObject creates a
    // picture object that carries the bitmap.
    if (l->loadDefaultBitmap(fileName)) {
        l->updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.kind = vkPicture; });
        // A drop is a mouse edit: it can be undone like one.
        VectorLayer::Step step(l);
        const int h = l->addObject();
        // The object takes the bitmap's own size at the drop point: a 640×480 file gives an object
        // 640 wide and 480 tall with its top-left corner at (x, y).
        const QSize size = l->object(h).bitmap.size();
        l->updateObject(h, [&](VectObject &o) {
            o.aspectRatio = true;
            o.left = x;
            o.top = y;
            o.width = size.width();
            o.height = size.height();
        });
    }
    if (painting)
        BeginPainting();
}
