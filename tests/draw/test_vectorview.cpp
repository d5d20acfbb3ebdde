// Drawing new objects with the mouse on the draw panel's view, the in-place text editor and
// gallery drops.
#include "test_vectorview_fixture.h"

#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

namespace {

// Compares page-space points within 1e-6. The size is asserted first, so indexing never runs past
// either vector.
void expectPoints(const VectObject &o, const QVector<QPointF> &expected) {
    const QVector<QPointF> pts = o.pagePoints();
    ASSERT_EQ(pts.size(), expected.size());
    for (int i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(pts[i].x(), expected[i].x(), 1e-6) << "point " << i;
        EXPECT_NEAR(pts[i].y(), expected[i].y(), 1e-6) << "point " << i;
    }
}

// Every tool is started through a member-function pointer and dragged from (300, 200) up and left
// to (200, 150). The pen width set on the panel beforehand must appear in each new object.
TEST_F(ViewTest, DragCreatesEveryDragKindFromTheDefaults) {
    struct Case {
        void (TkxDrawPanel::*start)();
        VectKind kind;
        QRect expected; // left, top, width, height
    };
    // Dragged from (300, 200) up and left to (200, 150): line kinds keep their direction,
    // the others are put in order.
    const Case cases[] = {
        {&TkxDrawPanel::NewLine, vkLine, QRect(300, 200, -100, -50)},
        {&TkxDrawPanel::NewRuler, vkRuler, QRect(300, 200, -100, -50)},
        {&TkxDrawPanel::NewLineLabel, vkLineLabel, QRect(300, 200, -100, -50)},
        {&TkxDrawPanel::NewBox, vkBox, QRect(200, 150, 100, 50)},
        {&TkxDrawPanel::NewEllipse, vkEllipse, QRect(200, 150, 100, 50)},
        {&TkxDrawPanel::NewText, vkText, QRect(200, 150, 100, 50)},
        {&TkxDrawPanel::NewMemo, vkMemo, QRect(200, 150, 100, 50)},
    };
    // The panel setter changes the defaults, so every object drawn afterwards carries width 7.
    panel.SetSelPenWidth(7);
    for (const Case &c : cases) {
        (panel.*c.start)();
        const int before = layer()->objectCount();
        drag(QPoint(300, 200), QPoint(200, 150));
        ASSERT_EQ(layer()->objectCount(), before + 1) << int(c.kind);
        const VectObject &o = obj(lastHandle());
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(QRect(o.left, o.top, o.width, o.height), c.expected) << int(c.kind);
        EXPECT_EQ(o.penWidth, 7) << "copies the defaults";
        // Closes the editor that text-like kinds open after creation, so the next drag reaches the
        // view.
        view()->finishTextEdit();
    }
}

// The defaults picture is 2:1. A drag of 100 x 40 keeps the width and takes the height from the
// picture's proportions: 100 / 2 = 50. The bitmap itself keeps its own 50 x 25 size.
TEST_F(ViewTest, PictureToolDrawsTheDefaultsPictureInItsProportions) {
    QImage pic(50, 25, QImage::Format_RGB32);
    pic.fill(Qt::red);
    layer()->updateObject(VectorLayer::DefaultsHandle, [&](VectObject &o) { o.bitmap = pic; });
    panel.NewPicture();
    drag(QPoint(100, 100), QPoint(200, 140));
    ASSERT_EQ(layer()->objectCount(), 1);
    const VectObject &o = obj(lastHandle());
    EXPECT_EQ(o.kind, vkPicture);
    EXPECT_EQ(QRect(o.left, o.top, o.width, o.height), QRect(100, 100, 100, 50));
    EXPECT_EQ(o.bitmap.size(), QSize(50, 25));
}

// With Shift, a 60 x 30 box drag becomes a 60 x 60 square and a line dragged 100 across and 10
// down becomes horizontal, 100 x 0.
TEST_F(ViewTest, ShiftMakesSquaresAndStraightLines) {
    panel.NewBox();
    drag(QPoint(100, 100), QPoint(160, 130), Qt::ShiftModifier);
    const VectObject &box = obj(lastHandle());
    EXPECT_EQ(QSize(box.width, box.height), QSize(60, 60));
    panel.NewLine();
    drag(QPoint(100, 300), QPoint(200, 310), Qt::ShiftModifier);
    const VectObject &line = obj(lastHandle());
    EXPECT_EQ(QSize(line.width, line.height), QSize(100, 0));
}

// A press and release at one point, with the box, line and text tools, makes no object, opens no
// editor and logs no event starting with "new".
TEST_F(ViewTest, ClickWithoutDragCreatesNothing) {
    for (void (TkxDrawPanel::*start)() :
         {&TkxDrawPanel::NewBox, &TkxDrawPanel::NewLine, &TkxDrawPanel::NewText}) {
        (panel.*start)();
        click(QPoint(120, 120));
    }
    EXPECT_EQ(layer()->objectCount(), 0);
    EXPECT_EQ(view()->textEditor(), nullptr);
    // rfind with start 0 only matches at position 0, so this is a prefix test.
    for (const std::string &e : log)
        EXPECT_NE(e.rfind("new", 0), 0u) << e;
}

// A first box is drawn before the log is cleared, so the single "select 1" also shows that the
// earlier box is no longer selected.
TEST_F(ViewTest, FinishingABoxRaisesNewThenSelectWithTheBoxAloneSelected) {
    panel.NewBox();
    drag(QPoint(10, 10), QPoint(60, 40));
    const int first = lastHandle();
    log.clear();
    drag(QPoint(100, 100), QPoint(200, 180));
    const int box = lastHandle();
    ASSERT_NE(box, first);
    // The mouse-up handler ran first; one selection event follows the new object, with only
    // the box selected.
    const std::vector<std::string> expected{"up", "new " + std::to_string(box), "select 1"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(layer()->selectedCount(), 1);
    EXPECT_EQ(layer()->selected(0), box);
}

// While dragging, the box is not yet in the layer but the view paints it. With pen width 3, pixel
// (150, 101) lies on the top edge at y = 100, and (150, 130) inside shows the white background
// through the clear brush.
TEST_F(ViewTest, ObjectInProgressIsDrawnLiveAndEscapeDropsIt) {
    panel.SetSelPenColor(swRgb(255, 0, 0));
    panel.SetSelPenWidth(3);
    panel.SetSelBrushStyle(bsClear);
    panel.NewBox();
    press(QPoint(100, 100));
    moveTo(QPoint(150, 130));
    moveTo(QPoint(200, 160));
    EXPECT_TRUE(view()->isCreating());
    EXPECT_EQ(layer()->objectCount(), 0);
    const QImage live = view()->grab().toImage();
    EXPECT_EQ(live.pixelColor(150, 101), QColor(255, 0, 0)) << "top edge in the box's own pen";
    EXPECT_EQ(live.pixelColor(150, 130), QColor(Qt::white)) << "clear fill";

    // Escape before the release drops the shape. The release that follows then creates nothing.
    QTest::keyPress(view(), Qt::Key_Escape);
    release(QPoint(200, 160));
    EXPECT_FALSE(view()->isCreating());
    EXPECT_EQ(layer()->objectCount(), 0);
    EXPECT_EQ(view()->grab().toImage().pixelColor(150, 101), QColor(Qt::white)) << "rubber band gone";
}

// Clicks add points and hovering only moves the preview. The double-click adds its own point and
// ends the polyline open, with one selection event last.
TEST_F(ViewTest, PolylineByClicksEndsWithADoubleClick) {
    panel.NewPolyline();
    click(QPoint(100, 100));
    click(QPoint(200, 100));
    hover(QPoint(170, 180));
    EXPECT_EQ(layer()->objectCount(), 0);
    doubleClick(QPoint(150, 200));
    ASSERT_EQ(layer()->objectCount(), 1);
    const VectObject &o = obj(lastHandle());
    EXPECT_EQ(o.kind, vkPolyline);
    EXPECT_FALSE(o.polylineClosed);
    expectPoints(o, {{100, 100}, {200, 100}, {150, 200}});
    EXPECT_EQ(log.back(), "select 1");
}

// A click at (102, 98) lies within the first point's grip, so it closes the polygon without adding
// a fifth point.
TEST_F(ViewTest, PolygonEndsWithAClickOnItsFirstPoint) {
    panel.NewPolygon();
    click(QPoint(100, 100));
    // A drag from a point draws the next segment.
    drag(QPoint(200, 100), QPoint(220, 160));
    click(QPoint(120, 200));
    click(QPoint(102, 98)); // within the grip of the first point
    ASSERT_EQ(layer()->objectCount(), 1);
    const VectObject &o = obj(lastHandle());
    EXPECT_TRUE(o.polylineClosed);
    expectPoints(o, {{100, 100}, {200, 100}, {220, 160}, {120, 200}});
}

// After Escape the double-click begins a new polyline with a single point, which is too few, so
// nothing is added.
TEST_F(ViewTest, EscapeDropsThePolylineInProgress) {
    panel.NewPolyline();
    click(QPoint(100, 100));
    click(QPoint(200, 100));
    QTest::keyPress(view(), Qt::Key_Escape);
    EXPECT_FALSE(view()->isCreating());
    // The next click starts afresh: one point is not a polyline.
    doubleClick(QPoint(300, 300));
    EXPECT_EQ(layer()->objectCount(), 0);
}

// The drag fixes the vertex at (200, 200) and the first arm's end at (300, 200), and creation goes
// on. The later click supplies the second arm's end.
TEST_F(ViewTest, AngleIsADragAlongTheFirstArmThenAClick) {
    panel.NewAngle();
    drag(QPoint(200, 200), QPoint(300, 200));
    EXPECT_EQ(layer()->objectCount(), 0);
    EXPECT_TRUE(view()->isCreating());
    hover(QPoint(230, 150));
    click(QPoint(200, 100));
    ASSERT_EQ(layer()->objectCount(), 1);
    const VectObject &o = obj(lastHandle());
    EXPECT_EQ(o.kind, vkAngle);
    // First arm's end, vertex, second arm's end.
    expectPoints(o, {{300, 200}, {200, 200}, {200, 100}});
    EXPECT_EQ(log.back(), "select 1");
}

// The new text opens a line editor in the object's font and gives it focus. Delete must not remove
// the object, and Return commits. Undo afterwards removes the object together with its text.
TEST_F(ViewTest, NewTextOpensAnEditorInTheObjectsFontAndUndoRemovesIt) {
    panel.SetSelFontName(QStringLiteral("DejaVu Sans"));
    panel.SetSelFontHeight(24);
    panel.NewText();
    drag(QPoint(100, 100), QPoint(300, 140));
    const int h = lastHandle();
    auto *editor = qobject_cast<QLineEdit *>(view()->textEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->font().pixelSize(), 24);
    EXPECT_EQ(editor->font().family(), QStringLiteral("DejaVu Sans"));
    QTest::keyClicks(editor, QStringLiteral("Hello"));
    // A key released in the editor is typing, not a shortcut.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(layer()->objectCount(), 1);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(view()->textEditor(), nullptr);
    EXPECT_EQ(obj(h).text, QStringLiteral("Hello"));

    // Creation and its text were one edit.
    keyUp(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layer()->objectCount(), 0);
}

// Without FontLocked the editor offers the font and the colour; they apply to the whole text
// and are part of the same step as the text.
TEST_F(ViewTest, EditorOffersFontAndColourUnlessTheFontIsLocked) {
    // With the font unlocked, the editor shows a bar whose bold button, height box and colour menu
    // change the text being edited. Using the bar must keep focus in the editor.
    panel.SetSelFontLocked(false);
    panel.SetSelFontHeight(20);
    panel.NewText();
    drag(QPoint(100, 100), QPoint(300, 140));
    const int h = lastHandle();
    QWidget *bar = view()->findChild<QWidget *>(QStringLiteral("vectTextFontBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    auto *editor = qobject_cast<QLineEdit *>(view()->textEditor());
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("vectTextBold")), Qt::LeftButton);
    bar->findChild<QSpinBox *>(QStringLiteral("vectTextFontHeight"))->setValue(36);
    const QList<QAction *> colours =
        bar->findChild<QToolButton *>(QStringLiteral("vectTextColor"))->menu()->actions();
    ASSERT_GT(colours.size(), 3);
    colours[3]->trigger(); // red
    EXPECT_TRUE(editor->hasFocus()) << "using the bar does not end the edit";
    EXPECT_EQ(editor->font().pixelSize(), 36);
    EXPECT_TRUE(editor->font().bold());
    QTest::keyClicks(editor, QStringLiteral("Big"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(obj(h).text, QStringLiteral("Big"));
    EXPECT_EQ(obj(h).fontHeight, 36);
    EXPECT_EQ(obj(h).fontStyles, fsBold);
    EXPECT_EQ(obj(h).penColor, 0x0000FFu);
    // The bar is removed with deferred deletion, so deferred deletes are run before checking that
    // it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view()->findChild<QWidget *>(QStringLiteral("vectTextFontBar")), nullptr);
    keyUp(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layer()->objectCount(), 0) << "the object, its text and its font were one step";

    // With the font locked, the editor still opens but without the bar.
    panel.SetSelFontLocked(true);
    panel.NewText();
    drag(QPoint(100, 200), QPoint(300, 240));
    ASSERT_NE(view()->textEditor(), nullptr);
    EXPECT_EQ(view()->findChild<QWidget *>(QStringLiteral("vectTextFontBar")), nullptr)
        << "a locked font offers no font or colour";
}

// What the user types right after drawing a line with label goes into its label.
TEST_F(ViewTest, LineWithLabelOpensItsEditorAtOnce) {
    // The label editor opens and takes focus as soon as the line is drawn.
    panel.NewLineLabel();
    drag(QPoint(100, 300), QPoint(300, 350));
    const int h = lastHandle();
    ASSERT_EQ(obj(h).kind, vkLineLabel);
    auto *editor = qobject_cast<QLineEdit *>(view()->textEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("3 m"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(obj(h).text, QStringLiteral("3 m"));
}

// In a memo, Return adds a line break instead of committing. Moving focus commits, and
// processEvents lets the focus change run first. In design mode a double-click reopens the memo
// with its text, and Escape throws away the new typing.
TEST_F(ViewTest, DoubleClickEditsAMemoAndEscapeKeepsItsText) {
    panel.SetSelFontLocked(true);
    panel.NewMemo();
    drag(QPoint(100, 100), QPoint(300, 200));
    const int h = lastHandle();
    auto *memo = qobject_cast<QPlainTextEdit *>(view()->textEditor());
    ASSERT_NE(memo, nullptr);
    QTest::keyClicks(memo, QStringLiteral("one"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("two"));
    view()->setFocus(); // leaving the editor commits
    QApplication::processEvents();
    EXPECT_EQ(view()->textEditor(), nullptr);
    EXPECT_EQ(obj(h).text, QStringLiteral("one\ntwo"));

    panel.SetOperationMode(dpomDesign);
    doubleClick(QPoint(200, 150));
    memo = qobject_cast<QPlainTextEdit *>(view()->textEditor());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(memo->font().pixelSize(), obj(h).fontHeight);
    QTest::keyClicks(memo, QStringLiteral("three"));
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(view()->textEditor(), nullptr);
    EXPECT_EQ(obj(h).text, QStringLiteral("one\ntwo"));
}

// Picking another tool commits the typed text. Hiding during a held press must end the press and
// drop the half-drawn box, leaving only the text object.
TEST_F(ViewTest, HidingEndsAHeldPressDropsAHalfDrawnShapeAndKeepsTypedText) {
    panel.NewText();
    drag(QPoint(100, 100), QPoint(300, 140));
    const int h = lastHandle();
    QTest::keyClicks(view()->textEditor(), QStringLiteral("kept"));
    panel.NewBox();
    EXPECT_EQ(obj(h).text, QStringLiteral("kept")) << "another tool commits the text";
    press(QPoint(10, 10));
    moveTo(QPoint(50, 50));
    ASSERT_TRUE(panel.isBusy());
    panel.hide();
    EXPECT_FALSE(panel.isBusy()) << "the press is ended, or no later press would be taken";
    EXPECT_FALSE(view()->isCreating());
    QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(50, 50)); // keep QTest's button state in step
    EXPECT_EQ(layer()->objectCount(), 1);
}

// Raw QMimeData pointers are passed to the drag events, so `owned` keeps them alive for the whole
// test. `dir` holds the picture files.
class DropTest : public ViewTest {
  protected:
    // Sends a drag enter, move and drop of `mime` at `pos`; returns whether the drop was accepted.
    bool dropAt(QMimeData *mime, QPoint pos) {
        // Enter, move and drop are sent in the order of a real drag. Only when both enter and drop
        // are accepted is the drop counted as taken.
        QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &enter);
        QDragMoveEvent move(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
        QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }
    // The path is sent as UTF-8 under the view's own MIME type. The non-ASCII file name below
    // checks that encoding.
    QMimeData *galleryPicture(const QString &path) {
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(VectorView::imagePathMimeType()), path.toUtf8());
        owned.emplace_back(mime);
        return mime;
    }
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QMimeData>> owned;
};

// A dropped 300 x 200 picture is placed with its corner at the drop point, in its own size, with
// aspect ratio on, and one Ctrl+Z removes it.
TEST_F(DropTest, GalleryPictureLandsAtTheDropPointInItsOwnSize) {
    const QString file = dir.filePath(QStringLiteral("pic ü.png"));
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(file));
    EXPECT_TRUE(dropAt(galleryPicture(file), QPoint(10, 20)));
    ASSERT_EQ(layer()->objectCount(), 1);
    const VectObject &o = obj(lastHandle());
    EXPECT_EQ(o.kind, vkPicture);
    EXPECT_EQ(QRect(o.left, o.top, o.width, o.height), QRect(10, 20, 300, 200));
    EXPECT_TRUE(o.aspectRatio);
    // The drop is one undo step.
    keyUp(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layer()->objectCount(), 0);
}

// Plain text and URLs are refused, a file that fails to decode creates nothing, and mouse mode
// refuses even a valid gallery picture.
TEST_F(DropTest, OtherDragsUnreadableFilesAndMouseModeCreateNothing) {
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(good));

    auto *other = new QMimeData;
    owned.emplace_back(other);
    other->setText(good);
    other->setUrls({QUrl::fromLocalFile(good)});
    EXPECT_FALSE(dropAt(other, QPoint(5, 5))) << "only our own type is taken";
    // Only the object count is checked here: whether this drop is accepted is not asserted, only
    // that the unreadable file adds nothing.
    dropAt(galleryPicture(bad), QPoint(5, 5));
    EXPECT_EQ(layer()->objectCount(), 0);

    panel.SetOperationMode(dpomMouse);
    EXPECT_FALSE(dropAt(galleryPicture(good), QPoint(5, 5)));
    EXPECT_EQ(layer()->objectCount(), 0);
}

} // namespace
