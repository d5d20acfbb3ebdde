/*
 * Tests for VectorLayer, which keeps drawing objects under integer handles in a draw order, a
 * defaults object under DefaultsHandle that new objects copy, an ordered selection, image layers
 * under the objects, and undo snapshots. Each test builds shapes with testshapes::box and line,
 * drives the layer through its public calls, and checks the results or its changed, objectsChanged
 * and selectionChanged signals with QSignalSpy. Painting tests compare the layer's output with
 * drawVectObject from vectrender. Many checks depend on call order: saveUndo before the edits of a
 * step, and nested lockPaint/unlockPaint and beginUpdate/endUpdate pairs.
 */
#include "vectorlayer.h"
#include "vectrender.h"

#include "imagecompare.h"
#include "vectbuilders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using testshapes::box;
using testshapes::line;

// handles() lists handles from bottom to top of the draw order, so expectations written with this
// helper read as orderings.
QVector<int> drawOrder(const VectorLayer &l) {
    return l.handles();
}

// --- objects and handles ---------------------------------------------------------------

TEST(VectorLayer, HandlesAreStableAndNeverReused) {
    VectorLayer l;
    const int a = l.addObject(box(0, 0, 10, 10));
    const int b = l.addObject(box(20, 0, 10, 10));
    const int c = l.addObject(box(40, 0, 10, 10));
    EXPECT_NE(a, VectorLayer::DefaultsHandle);
    // Removing b must not renumber anything: c keeps its handle and its draw index drops from 2 to
    // 1.
    l.removeObject(b);
    EXPECT_FALSE(l.isValidHandle(b));
    EXPECT_EQ(l.object(b).kind, vkNone) << "an unknown handle reads as an empty object";
    // The new object gets a fresh handle even though b's number is free again.
    const int d = l.addObject(box(60, 0, 10, 10));
    EXPECT_NE(d, b);
    EXPECT_NE(d, a);
    EXPECT_NE(d, c);
    EXPECT_EQ(drawOrder(l), (QVector<int>{a, c, d}));
    EXPECT_EQ(l.object(c).left, 40);
    EXPECT_EQ(l.drawIndexOf(c), 1);
    EXPECT_EQ(l.drawIndexOf(b), -1);
    // Three objects occupy indexes 0 to 2, so index 3 is past the end and yields -1.
    EXPECT_EQ(l.handleAt(3), -1);

    // Clearing every object does not restart the handle numbering, so e is still unused.
    l.removeAllObjects();
    const int e = l.addObject();
    EXPECT_TRUE(e != a && e != b && e != c && e != d);
}

TEST(VectorLayer, NewObjectsCopyTheDefaults) {
    VectorLayer l;
    // Writes to the defaults are clamped: the 40-character font name is cut to 31 and a
    // transparency of 300 becomes 255.
    l.updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) {
        o.kind = vkEllipse;
        o.penWidth = 5;
        o.fontName = QString(40, QLatin1Char('F'));
        o.transparency = 300;
    });
    EXPECT_EQ(l.object(VectorLayer::DefaultsHandle).fontName.size(), 31);
    EXPECT_EQ(l.object(VectorLayer::DefaultsHandle).transparency, 255);
    // Without an argument, addObject copies the defaults at creation time, so later default
    // changes only reach objects added afterwards.
    const int h = l.addObject();
    EXPECT_EQ(l.object(h).kind, vkEllipse);
    EXPECT_EQ(l.object(h).penWidth, 5);
    // Later changes of the defaults leave existing objects alone.
    l.updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.penWidth = 9; });
    EXPECT_EQ(l.object(h).penWidth, 5);
    EXPECT_EQ(l.object(l.addObject()).penWidth, 9);
}

TEST(VectorLayer, EditRepaintsOldAndNewAreaOnly) {
    VectorLayer l;
    // A 1000x1000 page lets the area check tell a partial repaint from a whole-page one.
    l.setPageImage(QImage(1000, 1000, QImage::Format_RGB32));
    const int h = l.addObject(box(10, 10, 20, 20));
    const QRect oldBounds = vectObjectPaintBounds(l.object(h));
    QSignalSpy changed(&l, &VectorLayer::changed);
    QSignalSpy edited(&l, &VectorLayer::objectsChanged);
    l.updateObject(h, [](VectObject &o) {
        o.left = 200;
        o.top = 300;
    });
    const QRect newBounds = vectObjectPaintBounds(l.object(h));
    ASSERT_EQ(changed.count(), 1);
    // The single changed signal carries the union of the old and new paint bounds. Old box
    // (10,10,20,20) and new (200,300,20,20) span about 210x310, roughly 65,100 pixels plus pen
    // margin, well under the 250,000 limit below.
    const QRect dirty = changed.at(0).at(0).toRect();
    EXPECT_TRUE(dirty.contains(oldBounds)) << "old area";
    EXPECT_TRUE(dirty.contains(newBounds)) << "new area";
    EXPECT_LT(dirty.width() * dirty.height(), 1000 * 1000 / 4) << "not the whole page";
    EXPECT_EQ(edited.count(), 1);

    // The defaults are no object on the page: nothing to repaint.
    l.updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.left = 5; });
    l.updateObject(12345, [](VectObject &o) { o.left = 5; });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edited.count(), 1);
}

TEST(VectorLayer, PaintLockHoldsRepaintsAndReleasesOnce) {
    VectorLayer l;
    QSignalSpy changed(&l, &VectorLayer::changed);
    // Locks nest by count: two locks need two unlocks, and nothing is emitted in between.
    l.lockPaint();
    l.lockPaint();
    const int h = l.addObject(box(0, 0, 5, 5));
    l.updateObject(h, [](VectObject &o) { o.width = 50; });
    l.unlockPaint();
    EXPECT_TRUE(l.isPaintLocked());
    EXPECT_EQ(changed.count(), 0);
    // The outermost unlock emits exactly one changed signal with a null rect instead of the areas
    // collected while locked.
    l.unlockPaint();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toRect().isNull());
    l.unlockPaint(); // unbalanced: ignored
    EXPECT_FALSE(l.isPaintLocked());
    EXPECT_EQ(changed.count(), 1);
}

TEST(VectorLayer, UpdateBlockSendsObjectsChangedOnce) {
    VectorLayer l;
    QSignalSpy edited(&l, &VectorLayer::objectsChanged);
    // Update blocks nest like paint locks. objectsChanged is sent once, at the outermost
    // endUpdate, however many objects changed inside.
    l.beginUpdate();
    l.beginUpdate();
    l.addObject();
    l.addObject();
    l.endUpdate();
    EXPECT_EQ(edited.count(), 0);
    l.endUpdate();
    EXPECT_EQ(edited.count(), 1);
    EXPECT_FALSE(l.isUpdating());
}

TEST(VectorLayer, PointsMoveAndScaleWithTheBox) {
    VectorLayer l;
    VectObject o;
    o.kind = vkPolyline;
    // The box becomes the points' bounding rect: x spans 10 to 30 and y spans 20 to 60, giving
    // (10, 20, 20, 40).
    o.setPagePoints({{10, 20}, {30, 20}, {30, 60}});
    EXPECT_EQ(QRect(o.left, o.top, o.width, o.height), QRect(10, 20, 20, 40));
    const int h = l.addObject(o);
    // Points are kept relative to the box. Moving left by 5 shifts every x by 5, and halving the
    // height from 40 to 20 maps y=60 to 20 + 40*20/40 = 40.
    l.updateObject(h, [](VectObject &p) {
        p.left += 5;   // move right
        p.height = 20; // half as high
    });
    EXPECT_EQ(l.object(h).pagePoints(), (QVector<QPointF>{{15, 20}, {35, 20}, {35, 40}}));
    // A width of -20 mirrors about the left edge at 15: x=35 becomes 15 - 20 = -5.
    l.updateObject(h, [](VectObject &p) { p.width = -p.width; }); // mirrored
    EXPECT_EQ(l.object(h).pagePoints(), (QVector<QPointF>{{15, 20}, {-5, 20}, {-5, 40}}));
    // orderCorners makes the width positive again by moving left to -5, without moving any point.
    l.updateObject(h, [](VectObject &p) { p.orderCorners(); }); // same place, box in order
    EXPECT_EQ(l.object(h).pagePoints(), (QVector<QPointF>{{15, 20}, {-5, 20}, {-5, 40}}));
    EXPECT_EQ(QRect(l.object(h).left, l.object(h).top, l.object(h).width, l.object(h).height),
              QRect(-5, 20, 20, 20));

    VectObject flat;
    // With zero width no scaling applies, so the vertical segment keeps x=7 exactly.
    flat.setPagePoints({{7, 3}, {7, 9.5}}); // no width: x stays exact
    EXPECT_EQ(flat.pagePoints(), (QVector<QPointF>{{7, 3}, {7, 9.5}}));
}

// --- selection and drawing order -------------------------------------------------------

TEST(VectorLayer, SelectionKeepsTheOrderOfSelecting) {
    VectorLayer l;
    const int a = l.addObject(box(0, 0, 5, 5));
    const int b = l.addObject(box(0, 0, 5, 5));
    VectObject lockedObj = box(0, 0, 5, 5);
    // vsVisible alone lacks the selectable style, so this object acts as locked and addSelected
    // refuses it.
    lockedObj.style = vsVisible;
    const int locked = l.addObject(lockedObj);
    const int c = l.addObject(box(0, 0, 5, 5));
    QSignalSpy spy(&l, &VectorLayer::selectionChanged);

    l.addSelected(c);
    l.addSelected(a);
    l.addSelected(c); // already selected
    l.addSelected(locked);
    // Unknown handles are ignored as well. Of the five calls above, only the two real additions
    // emit selectionChanged.
    l.addSelected(999);
    EXPECT_EQ(l.selection(), (QVector<int>{c, a}));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(l.selected(0), c);
    EXPECT_EQ(l.selected(2), -1);

    // selectAll keeps the current selection first and appends the remaining selectable objects in
    // draw order.
    l.selectAll(); // the rest in drawing order, the locked one left out
    EXPECT_EQ(l.selection(), (QVector<int>{c, a, b}));

    l.removeSelected(a);
    EXPECT_EQ(l.selection(), (QVector<int>{c, b}));
    // Removing an object also drops it from the selection.
    l.removeObject(c);
    EXPECT_EQ(l.selection(), (QVector<int>{b}));
    // An object that stops being selectable leaves the selection.
    l.updateObject(b, [](VectObject &o) { o.style = vsVisible; });
    EXPECT_EQ(l.selectedCount(), 0);

    spy.clear();
    // Clearing an empty selection emits nothing.
    l.unselectAll();
    EXPECT_EQ(spy.count(), 0) << "nothing was selected";
}

TEST(VectorLayer, BringToFrontAndSendToBack) {
    VectorLayer l;
    const int a = l.addObject();
    const int b = l.addObject();
    const int c = l.addObject();
    // bringToFront moves a handle to the end of the draw order and sendToBack to the start.
    l.bringToFront(a);
    EXPECT_EQ(drawOrder(l), (QVector<int>{b, c, a}));
    l.sendToBack(c);
    EXPECT_EQ(drawOrder(l), (QVector<int>{c, b, a}));
    // Repeating a move that is already done, or naming an unknown handle such as 777, leaves the
    // order unchanged.
    l.sendToBack(c);
    l.bringToFront(a);
    l.bringToFront(777);
    EXPECT_EQ(drawOrder(l), (QVector<int>{c, b, a}));
}

// --- hit test --------------------------------------------------------------------------

TEST(VectorLayer, HitTestFindsNearestVisibleObject) {
    VectorLayer l;
    double dist = 0;
    // An empty layer finds nothing and returns -1.
    EXPECT_EQ(l.findObjectAt(QPointF(5, 5), &dist), -1);

    const int lower = l.addObject(box(0, 0, 100, 100));
    const int upper = l.addObject(box(50, 50, 100, 100));
    const int far = l.addObject(line(300, 0, 300, 100));
    VectObject hiddenObj = line(200, 0, 200, 100);
    hiddenObj.style = vsAll & ~vsVisible;
    l.addObject(hiddenObj);

    // When several objects contain the point, the one highest in draw order wins, at distance 0.
    EXPECT_EQ(l.findObjectAt(QPointF(75, 75), &dist), upper) << "both contain it: the one on top";
    EXPECT_EQ(dist, 0.0);
    EXPECT_EQ(l.findObjectAt(QPointF(10, 10), &dist), lower);
    // Outside every object, the nearest one wins. The reported distance is exactly
    // vectObjectDistance for that object.
    EXPECT_EQ(l.findObjectAt(QPointF(296, 50), &dist), far);
    EXPECT_DOUBLE_EQ(dist, vectObjectDistance(l.object(far), QPointF(296, 50)));
    EXPECT_GT(dist, 0.0);
    // The hidden line at x=200 would be nearest, but invisible objects are skipped, so the upper
    // box is found instead.
    EXPECT_EQ(l.findObjectAt(QPointF(201, 50), &dist), upper) << "the hidden line is not hit";
    EXPECT_DOUBLE_EQ(dist, vectObjectDistance(l.object(upper), QPointF(201, 50)));
    l.bringToFront(lower);
    // Raising the lower box makes it the winner at the shared point.
    EXPECT_EQ(l.findObjectAt(QPointF(75, 75)), lower);
}

TEST(VectorLayer, HitTestAgreesWithBruteForce) {
    // The pruning by bounds must never skip the nearest object.
    VectorLayer l;
    // A fixed seed keeps every run identical, so a failing point can be reproduced.
    QRandomGenerator rng(7);
    std::vector<int> handles;
    for (int i = 0; i < 400; ++i) {
        // Two of every three objects are boxes, which may have negative width or height. The rest
        // are lines, each with a pen width from 1 to 19.
        VectObject o =
            (i % 3) ? box(rng.bounded(1000), rng.bounded(1000), rng.bounded(-60, 60), rng.bounded(-60, 60))
                    : line(rng.bounded(1000), rng.bounded(1000), rng.bounded(1000), rng.bounded(1000));
        o.penWidth = rng.bounded(1, 20);
        handles.push_back(l.addObject(o));
    }
    for (int i = 0; i < 300; ++i) {
        // Query points reach 200 units past the objects' range on every side, so pruning is also
        // checked far from any object.
        const QPointF p(rng.bounded(-200, 1200), rng.bounded(-200, 1200));
        double best = std::numeric_limits<double>::infinity();
        for (int h : handles)
            best = std::min(best, vectObjectDistance(l.object(h), p));
        double dist = -1;
        const int found = l.findObjectAt(p, &dist);
        ASSERT_NE(found, -1);
        EXPECT_DOUBLE_EQ(dist, best) << "at " << p.x() << "," << p.y();
        // Equal distances may tie, so the found handle is checked by its own distance rather than
        // compared to one brute-force handle.
        EXPECT_DOUBLE_EQ(vectObjectDistance(l.object(found), p), dist);
    }
}

// --- image layers and painting -----------------------------------------------------------

TEST(VectorLayer, LayersAddMoveRemoveAndCurrentFollows) {
    VectorLayer l;
    QImage page(100, 100, QImage::Format_ARGB32);
    page.fill(Qt::white);
    // The page image becomes layer 0 and is stored as RGB32 even when given with alpha.
    l.setPageImage(page);
    EXPECT_EQ(l.pageImage().format(), QImage::Format_RGB32);
    EXPECT_EQ(l.layerCount(), 1);
    // Each test layer is tagged by its width, so it can be followed through moves.
    auto tagged = [](int w) { return QImage(w, 1, QImage::Format_ARGB32_Premultiplied); };
    const int l1 = l.addLayer(tagged(1));
    const int l2 = l.addLayer(tagged(2), QPoint(3, 4));
    const int l3 = l.addLayer(tagged(3));
    EXPECT_EQ(l1, 1);
    EXPECT_EQ(l3, 3);
    EXPECT_EQ(l.layer(l2).pos, QPoint(3, 4));
    l.setCurrentLayer(3);
    // Moving layer 3 to index 1 gives the order page, 3, 1, 2, and the current index follows it
    // from 3 to 1.
    l.moveLayer(3, 1);
    EXPECT_EQ(l.currentLayer(), 1) << "the current layer moves with its layer";
    EXPECT_EQ(l.layer(1).image.width(), 3);
    EXPECT_EQ(l.layer(2).image.width(), 1);
    // Neither moving a layer to index 0 nor removing layer 0 is done, so the page stays at the
    // bottom.
    l.moveLayer(1, 0); // the page image stays at the bottom
    l.removeLayer(0);
    EXPECT_EQ(l.layer(0).image.width(), 100);
    // This removes the width-1 layer, which sits above the current one, so the current index stays
    // 1.
    l.removeLayer(2);
    EXPECT_EQ(l.layerCount(), 3);
    EXPECT_EQ(l.currentLayer(), 1);
    // Removing the current layer moves the current index down to 0.
    l.removeLayer(1);
    EXPECT_EQ(l.currentLayer(), 0);
    EXPECT_EQ(l.layerCount(), 2);
    EXPECT_EQ(l.layer(1).image.width(), 2);
}

TEST(VectorLayer, LayerFromSelectionCopiesPixelsInPlace) {
    VectorLayer l;
    l.setPageImage(QImage(200, 100, QImage::Format_RGB32));
    QImage paint(200, 100, QImage::Format_ARGB32_Premultiplied);
    paint.fill(Qt::transparent);
    paint.setPixel(50, 40, qRgba(255, 0, 0, 255));
    paint.setPixel(2, 1, qRgba(0, 255, 0, 255));
    l.setCurrentLayer(l.addLayer(paint));

    // Pixels come from the current layer, which is the paint layer at index 1. The new layer is
    // appended at index 2 and the current layer does not change.
    const int n = l.createLayerFromSelection(QRect(47, 37, 7, 7));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(l.layer(n).pos, QPoint(47, 37));
    EXPECT_EQ(l.layer(n).image.size(), QSize(7, 7));
    // The rect starts at (47, 37), so page pixel (50, 40) lands at (3, 3).
    EXPECT_EQ(l.layer(n).image.pixel(3, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(l.layer(n).image.pixel(0, 0)), 0);
    EXPECT_EQ(l.currentLayer(), 1);

    // Cut to the layer at the page edge.
    const int edge = l.createLayerFromSelection(QRect(-3, -3, 8, 8));
    // (-3,-3,8,8) is clipped to (0,0,5,5), so page pixel (2, 1) keeps its coordinates.
    EXPECT_EQ(l.layer(edge).pos, QPoint(0, 0));
    EXPECT_EQ(l.layer(edge).image.size(), QSize(5, 5));
    EXPECT_EQ(l.layer(edge).image.pixel(2, 1), qRgba(0, 255, 0, 255));

    const int count = l.layerCount();
    // A rect wholly outside the page returns -1 and adds no layer.
    EXPECT_EQ(l.createLayerFromSelection(QRect(500, 500, 10, 10)), -1);
    EXPECT_EQ(l.layerCount(), count);
}

TEST(VectorLayer, PaintDrawsPageLayersThenObjectsInsideClip) {
    VectorLayer l;
    QImage page(60, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    l.setPageImage(page);
    QImage ink(10, 10, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::red);
    l.addLayer(ink, QPoint(5, 5));
    QImage hiddenInk = ink;
    hiddenInk.fill(Qt::green);
    l.layer(l.addLayer(hiddenInk, QPoint(40, 5))).visible = false;
    l.setAntiAlias(false);
    // Colours here are written blue-green-red: 0xFF0000 is blue, as the pixel assert below
    // confirms.
    const int upper = l.addObject(box(10, 10, 10, 10, 0xFF0000)); // blue over the ink
    const int green = l.addObject(box(30, 20, 20, 10, 0x00FF00));
    l.addObject(box(12, 12, 4, 4, 0x00FFFF)); // yellow, above blue after the next line
    // sendToBack only reorders objects, and objects are always painted after every image layer.
    l.sendToBack(upper);                      // still above every layer

    QImage out(60, 40, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    // The right third of the image must stay black. Green's box spans x 30 to 50, so it is cut at
    // x 40.
    l.paint(p, QRect(0, 0, 40, 40)); // the right third stays unpainted
    p.end();

    // The objects' own drawing is the renderer's; here only order and clipping count.
    QImage expected(60, 40, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter e(&expected);
    e.setClipRect(0, 0, 40, 40);
    // The expected image repeats the same steps by hand: the white page, the red layer at (5,5),
    // then the objects in draw order under the same clip.
    e.fillRect(0, 0, 40, 40, Qt::white);
    e.fillRect(5, 5, 10, 10, Qt::red);
    VectRenderContext ctx;
    ctx.antiAlias = false;
    drawVectObject(e, l.object(upper), ctx);
    drawVectObject(e, l.object(green), ctx);
    drawVectObject(e, box(12, 12, 4, 4, 0x00FFFF), ctx);
    e.end();
    // These checks ensure the expected image really has blue and yellow where the boxes overlap,
    // so the comparison cannot pass on a blank reference.
    ASSERT_EQ(expected.pixel(18, 18), qRgb(0, 0, 255));
    ASSERT_EQ(expected.pixel(14, 14), qRgb(255, 255, 0));
    QString msg;
    // Tolerances of 0 require an exact pixel match.
    EXPECT_TRUE(compareImages(out, expected, QStringLiteral("vectorlayer_paint"), 0, 0, &msg))
        << msg.toStdString();
}

TEST(VectorLayer, DrawObjectsToPageImageFlattens) {
    VectorLayer l;
    QImage page(30, 30, QImage::Format_RGB32);
    page.fill(Qt::white);
    l.setPageImage(page);
    VectObject hidden = box(0, 0, 30, 30, 0x00FF00);
    hidden.style = vsAll & ~vsVisible;
    l.addObject(hidden);
    l.addObject(box(5, 5, 10, 10, 0x0000FF));
    // Only visible objects are burned in. The hidden green box over the whole page leaves (25,25)
    // white, and 0x0000FF paints red.
    l.drawObjectsToPageImage(false);
    EXPECT_EQ(l.pageImage().pixel(7, 7), qRgb(255, 0, 0));
    EXPECT_EQ(l.pageImage().pixel(25, 25), qRgb(255, 255, 255));
    EXPECT_EQ(l.objectCount(), 2) << "flattening keeps the objects";
}

// --- pictures ---------------------------------------------------------------------------

TEST(VectorLayer, LoadDefaultBitmap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    const QString good = dir.filePath(QStringLiteral("pic.png"));
    ASSERT_TRUE(img.save(good));
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("definitely not a picture");
    f.close();

    VectorLayer l;
    // A stale encoded form is planted to check that a successful load clears it, so it cannot
    // disagree with the new bitmap.
    l.updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.bitmapEncoded = "stale"; });
    ASSERT_TRUE(l.loadDefaultBitmap(good));
    EXPECT_EQ(l.object(VectorLayer::DefaultsHandle).bitmap.size(), QSize(30, 20));
    EXPECT_TRUE(l.object(VectorLayer::DefaultsHandle).bitmapEncoded.isEmpty());

    // A file that is not an image and a missing file both fail and leave the earlier 30x20 picture
    // in place.
    EXPECT_FALSE(l.loadDefaultBitmap(junk));
    EXPECT_FALSE(l.loadDefaultBitmap(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(l.object(VectorLayer::DefaultsHandle).bitmap.size(), QSize(30, 20))
        << "a failed load keeps the picture";
}

// --- undo -------------------------------------------------------------------------------

TEST(VectorLayer, UndoRestoresObjectsOrderAndHandles) {
    VectorLayer l;
    const int a = l.addObject(box(0, 0, 10, 10));
    const int b = l.addObject(box(20, 0, 10, 10));
    l.addSelected(a);
    l.addSelected(b);
    // Objects and selection were set before the history starts, so undo must return to this state.
    l.clearUndo(); // the history starts here
    l.saveUndo();  // a step starts now: the changes that follow belong to it
    // All three edits after the snapshot belong to one step, and one undo reverts them together.
    l.updateObject(a, [](VectObject &o) { o.left = 500; });
    l.bringToFront(a);
    const int c = l.addObject();
    ASSERT_TRUE(l.canUndo());
    l.undo();
    EXPECT_EQ(drawOrder(l), (QVector<int>{a, b}));
    EXPECT_EQ(l.object(a).left, 0) << "the snapshot must not see edits made after it";
    EXPECT_FALSE(l.isValidHandle(c));
    // Undo also restores the selection as it was when the snapshot was taken.
    EXPECT_EQ(l.selection(), (QVector<int>{a, b}));

    // Removal takes its own snapshot; undo brings the object back under its handle.
    l.removeObject(b);
    EXPECT_EQ(l.selection(), (QVector<int>{a}));
    l.undo();
    EXPECT_TRUE(l.isValidHandle(b));
    EXPECT_EQ(l.object(b).left, 20);
    // The removal was the only step recorded after the first undo, so nothing is left.
    EXPECT_FALSE(l.canUndo());
}

TEST(VectorLayer, UndoLimitKeepsNewestSnapshots) {
    VectorLayer l;
    l.setUndoLimit(3);
    const int h = l.addObject();
    // Each pass saves a snapshot holding the value before it: 0, 1, 2, 3, 4. With a limit of 3,
    // only the snapshots of 2, 3 and 4 are kept, so three undos take left from 5 back to 2.
    for (int i = 1; i <= 5; ++i) {
        l.saveUndo();
        l.updateObject(h, [i](VectObject &o) { o.left = i; });
    }
    EXPECT_EQ(l.undoCount(), 3);
    l.undo();
    l.undo();
    l.undo();
    EXPECT_EQ(l.object(h).left, 2) << "the two oldest were dropped";
    EXPECT_FALSE(l.canUndo());
    l.undo(); // nothing left: no change
    EXPECT_EQ(l.object(h).left, 2);

    l.saveUndo();
    l.saveUndo();
    // Lowering the limit trims the existing stack at once, from 2 entries to 1.
    l.setUndoLimit(1);
    EXPECT_EQ(l.undoCount(), 1);
    const struct {
        int limit;
        bool autoUndo;
    } none[] = {{0, true}, {-1, true}, {10, false}};
    for (auto c : none) {
        l.clearUndo();
        l.setUndoLimit(c.limit);
        l.setAutoUndo(c.autoUndo);
        l.saveUndo();
        l.removeObject(l.addObject());
        EXPECT_FALSE(l.canUndo()) << "limit " << c.limit << " auto " << c.autoUndo;
    }
}

TEST(VectorLayer, GroupedRemovalsAreOneUndoStep) {
    VectorLayer l;
    QVector<int> hs;
    for (int i = 0; i < 5; ++i)
        hs.append(l.addObject(box(i * 10, 0, 5, 5)));
    for (int h : hs)
        l.addSelected(h);
    l.clearUndo();
    // Removing five selected objects is one step, not five.
    l.removeSelectedObjects();
    EXPECT_EQ(l.objectCount(), 0);
    EXPECT_EQ(l.undoCount(), 1);
    l.undo();
    EXPECT_EQ(drawOrder(l), hs);

    // A caller's own loop: one snapshot, then removals inside an update block.
    l.saveUndo();
    l.beginUpdate();
    l.removeObject(hs[1]);
    l.removeObject(hs[3]);
    l.endUpdate();
    EXPECT_EQ(l.undoCount(), 1);
    // removeAllObjects takes its own snapshot when there is something to remove, and none on an
    // empty layer.
    l.removeAllObjects();
    EXPECT_EQ(l.undoCount(), 2);
    l.removeAllObjects(); // already empty: no step
    EXPECT_EQ(l.undoCount(), 2);
    l.undo();
    EXPECT_EQ(drawOrder(l), (QVector<int>{hs[0], hs[2], hs[4]}));
    l.undo();
    EXPECT_EQ(drawOrder(l), hs);
}

// --- text never cut ----------------------------------------------------------------------

// Typed text that does not fit grows the box ("2+2=4" once showed "2+2="); a memo keeps its
// width and grows downwards, wrapping its words.
TEST(VectorLayer, TextBoxesGrowToTheirText) {
    VectorLayer l;
    VectObject t = box(10, 10, 40, 20);
    t.kind = vkText;
    t.fontHeight = 30;
    const int text = l.addObject(t);
    l.updateObject(text, [](VectObject &o) { o.text = QStringLiteral("2+2=4"); });
    const VectObject &grown = l.object(text);
    // Typing into the 40-wide box widens it to at least the text's fit width, past 60. Its height
    // reaches the font height of 30, and its top-left corner stays put.
    EXPECT_GE(grown.width, vectTextFitSize(grown).width());
    EXPECT_GT(grown.width, 60);
    EXPECT_GE(grown.height, 30);
    EXPECT_EQ(QPoint(grown.left, grown.top), QPoint(10, 10)) << "grows from where it stands";
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    VectRenderContext ctx;
    ctx.reusePictures = false;
    VectObject shown = grown;
    // Pen and brush are cleared, so any non-white pixel in the scanned strip must be text ink.
    shown.penStyle = psClear;
    shown.brushStyle = bsClear;
    drawVectObject(p, shown, ctx);
    p.end();
    // The final "4" is drawn: ink in the last fifth of the text's own width.
    const int textRight = 10 + grown.width - vectTextFitSize(grown).width() / 2;
    bool inkAtEnd = false;
    for (int x = textRight; x < 10 + grown.width && !inkAtEnd; ++x)
        for (int y = 10; y < 10 + grown.height; ++y)
            inkAtEnd = inkAtEnd || QColor(img.pixel(x, y)) != QColor(Qt::white);
    EXPECT_TRUE(inkAtEnd);

    // A grip drag cannot make it cut its text again.
    l.updateObject(text, [](VectObject &o) { o.width = 5; });
    EXPECT_GE(l.object(text).width, vectTextFitSize(l.object(text)).width());

    VectObject m = box(10, 100, 200, 30);
    m.kind = vkMemo;
    m.fontHeight = 20;
    m.text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const int memo = l.addObject(m);
    // A memo keeps its 200 width and grows from its 30 height to more than 60, to fit the wrapped
    // lines.
    EXPECT_EQ(l.object(memo).width, 200) << "a memo wraps instead of widening";
    EXPECT_GT(l.object(memo).height, 60) << "several lines of wrapped words";
}

// A caller's own loop of changes outside any step (as a property binding may write every
// selected object) is one step; the next event starts another; a step of its own (a layer
// command, a panel command) is never merged into such a run.
TEST(VectorLayer, ChangesOfOneEventOutsideAStepAreOneStep) {
    VectorLayer l;
    const int a = l.addObject(box(0, 0, 10, 10));
    const int b = l.addObject(box(20, 0, 10, 10));
    // Pending events are handled first, so the edits below start in a fresh event pass.
    QCoreApplication::processEvents();
    l.clearUndo();
    // Both style edits come in one event pass with no saveUndo, so they share one step.
    for (int h : {a, b})
        l.updateObject(h, [](VectObject &o) { o.style = vsVisible; });
    EXPECT_EQ(l.undoCount(), 1);
    l.bringToFront(a);
    EXPECT_EQ(l.undoCount(), 2) << "a command is a step of its own";
    // Handling events ends the current run, so the next edit opens a new step.
    QCoreApplication::processEvents();
    l.updateObject(a, [](VectObject &o) { o.left = 5; });
    EXPECT_EQ(l.undoCount(), 3) << "another event, another step";
    // Undo goes step by step: first the move of a, then bringToFront, and only the third undo
    // reverts both style changes.
    l.undo();
    l.undo();
    EXPECT_EQ(l.object(a).left, 0);
    EXPECT_EQ(drawOrder(l), (QVector<int>{a, b}));
    EXPECT_EQ(l.object(b).style, vsVisible);
    l.undo();
    EXPECT_EQ(l.object(a).style, vsAll);
    EXPECT_EQ(l.object(b).style, vsAll);
}

// --- clipboard --------------------------------------------------------------------------

TEST(VectorLayer, ClipboardCopyPasteCutRoundTrip) {
    VectorLayer src;
    VectObject pic = box(15, 25, 30, 20);
    pic.kind = vkPicture;
    pic.bitmap = QImage(3, 2, QImage::Format_ARGB32_Premultiplied);
    pic.bitmap.fill(Qt::magenta);
    const int a = src.addObject(pic);
    const int b = src.addObject(line(1, 2, 3, 4));
    src.addObject(box(0, 0, 1, 1)); // not selected: not copied
    // The selection order is b then a, and the copy keeps that order.
    src.addSelected(b);
    src.addSelected(a);
    src.copyToClipboard();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(VectorLayer::clipboardMimeType()));

    VectorLayer dst;
    const int existing = dst.addObject();
    dst.addSelected(existing);
    // Pasting replaces dst's selection with the pasted objects and leaves existing objects in
    // place.
    dst.pasteFromClipboard();
    ASSERT_EQ(dst.objectCount(), 3);
    EXPECT_FALSE(dst.isSelected(existing));
    ASSERT_EQ(dst.selectedCount(), 2);
    // Pasted in selection order (the line was selected first, so it stays the reference
    // of the align commands), at the copied positions.
    const VectObject &p0 = dst.object(dst.selected(0));
    const VectObject &p1 = dst.object(dst.selected(1));
    EXPECT_EQ(p0.kind, vkLine);
    // line(1, 2, 3, 4) pastes as the box (1, 2, 2, 2).
    EXPECT_EQ(QRect(p0.left, p0.top, p0.width, p0.height), QRect(1, 2, 2, 2));
    EXPECT_EQ(p1.kind, vkPicture);
    EXPECT_EQ(QRect(p1.left, p1.top, p1.width, p1.height), QRect(15, 25, 30, 20));
    EXPECT_TRUE(p1.bitmap == pic.bitmap);
    dst.undo();
    EXPECT_EQ(dst.objectCount(), 1) << "a paste is one undo step";

    // A cut removes the selected objects, clears the selection, and is one undo step: a single
    // undo brings back all three objects.
    src.cutToClipboard();
    EXPECT_EQ(src.objectCount(), 1);
    EXPECT_EQ(src.selectedCount(), 0);
    dst.pasteFromClipboard();
    EXPECT_EQ(dst.objectCount(), 3);
    src.undo();
    EXPECT_EQ(src.objectCount(), 3);
}

TEST(VectorLayer, PasteIgnoresForeignOrDamagedClipboard) {
    VectorLayer src;
    src.addSelected(src.addObject(box(1, 1, 5, 5)));
    src.copyToClipboard();
    // The bytes of a valid copy, used below to build a truncated payload.
    const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(VectorLayer::clipboardMimeType());

    const std::vector<std::pair<const char *, QByteArray>> payloads = {
        {"garbage", QByteArray("IEV\x01\x00\xff\xff\xff\xff garbage", 18)},
        {"truncated", good.left(good.size() - 3)},
        {"empty", QByteArray()},
    };
    VectorLayer dst;
    const int keep = dst.addObject();
    dst.addSelected(keep);
    dst.clearUndo();
    for (const auto &p : payloads) {
        // setMimeData hands the QMimeData to the clipboard, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(VectorLayer::clipboardMimeType(), p.second);
        QGuiApplication::clipboard()->setMimeData(mime);
        dst.pasteFromClipboard();
        // Each bad payload must leave both the objects and the selection unchanged.
        EXPECT_EQ(dst.objectCount(), 1) << p.first;
        EXPECT_EQ(dst.selection(), QVector<int>{keep}) << p.first;
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    dst.pasteFromClipboard();
    EXPECT_EQ(dst.objectCount(), 1);
    // Failed pastes record no undo step, so nothing can be undone.
    EXPECT_FALSE(dst.canUndo());
}

} // namespace
