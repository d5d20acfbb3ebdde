/*
 * Tests drive a TkxDrawPanel through its commands and input handlers and read results back from
 * its vector layer by handle. The fixture sizes the panel and counts select and mode callbacks;
 * add creates shapes through a shared builder and select sets the layer's selection in the given
 * order, which align and distribute rely on. The last test checks the page bitmap helpers for
 * colour, normal, stretched and tiled pictures.
 */
#include "kxdrawpanel.h"
#include "pagebitmaps.h"
#include "vectbuilders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class DrawPanelTest : public ::testing::Test {
  protected:
    // The callbacks only count calls, so tests can check how many events one action raised.
    void SetUp() override {
        panel.resize(400, 300);
        panel.OnVectSelect = [this](TkxDrawPanel *) { ++selectEvents; };
        panel.OnOperationModeChanged = [this](TkxDrawPanel *) { ++modeEvents; };
    }

    int add(VectKind kind, int left, int top, int width, int height) {
        return testshapes::addShape(panel.layer(), kind, left, top, width, height);
    }
    // Clears first, then adds in argument order, so the first handle becomes the reference for the
    // align commands.
    void select(std::initializer_list<int> handles) {
        panel.layer()->unselectAll();
        for (int h : handles)
            panel.layer()->addSelected(h);
    }
    const VectObject &obj(int h) { return panel.layer()->object(h); }

    TkxDrawPanel panel;
    int selectEvents = 0;
    int modeEvents = 0;
};

TEST_F(DrawPanelTest, DistributeFollowsSelectionOrder) {
    const int a = add(vkBox, 0, 0, 10, 10);
    const int b = add(vkBox, 50, 0, 20, 10);
    const int c = add(vkBox, 100, 0, 10, 10);

    select({a, b, c});
    // First and last selected stay put and the middle ones share the gap evenly: a ends at 10 and
    // c starts at 100, leaving 90 - 20 = 70, so 35 each side puts b at 45.
    panel.SpaceHorizontally();
    EXPECT_EQ(obj(a).left, 0);
    EXPECT_EQ(obj(b).left, 45);
    EXPECT_EQ(obj(c).left, 100);

    panel.layer()->updateObject(b, [](VectObject &o) { o.left = 50; });
    // Selection order, not position, picks the ends: a ends at 10 and b starts at 50, so c of
    // width 10 gets (40 - 10) / 2 = 15 each side and lands at 25.
    select({a, c, b});
    panel.SpaceHorizontally();
    EXPECT_EQ(obj(a).left, 0);
    EXPECT_EQ(obj(c).left, 25);
    EXPECT_EQ(obj(b).left, 50);

    // Vertically the same rule with Top and Height; two objects never move.
    const int d = add(vkBox, 0, 7, 10, 10);
    const int e = add(vkBox, 0, 90, 10, 10);
    select({d, e});
    // Two selected leave no middle object, so neither moves.
    panel.SpaceVertically();
    EXPECT_EQ(obj(d).top, 7);
    EXPECT_EQ(obj(e).top, 90);
}

TEST_F(DrawPanelTest, AlignRulesUseTheFirstSelectedAsReference) {
    struct Case {
        const char *name;
        void (TkxDrawPanel::*op)();
        int expectLeft, expectTop;
    };
    // Reference: Left 100, Top 40, Width 51, Height 31; other: Width 20, Height 10.
    const Case cases[] = {
        {"AlignRight", &TkxDrawPanel::AlignRight, 131, 500},
        {"AlignLeft", &TkxDrawPanel::AlignLeft, 100, 500},
        {"AlignTop", &TkxDrawPanel::AlignTop, 300, 40},
        {"AlignBottom", &TkxDrawPanel::AlignBottom, 300, 61},
        {"AlignCenterVert", &TkxDrawPanel::AlignCenterVert, 115, 500},
        {"AlignCenterHor", &TkxDrawPanel::AlignCenterHor, 300, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel.layer()->removeAllObjects();
        const int ref = add(vkBox, 100, 40, 51, 31);
        const int other = add(vkBox, 300, 500, 20, 10);
        select({ref, other});
        (panel.*c.op)();
        // AlignRight sets left to 100 + 51 - 20 = 131; centre rules halve odd differences down, so
        // 100 + 31 / 2 gives 115 and 40 + 21 / 2 gives 50.
        EXPECT_EQ(obj(other).left, c.expectLeft);
        EXPECT_EQ(obj(other).top, c.expectTop);
        EXPECT_EQ(obj(ref).left, 100);
        EXPECT_EQ(obj(ref).top, 40);
    }
}

TEST_F(DrawPanelTest, AlignRightWithWidth50) {
    const int ref = add(vkBox, 100, 0, 50, 10);
    const int other = add(vkBox, 0, 0, 20, 10);
    select({ref, other});
    panel.AlignRight();
    EXPECT_EQ(obj(other).left, 130);
}

TEST_F(DrawPanelTest, ResizeToBiggestAndSmallest) {
    const int a = add(vkBox, 0, 0, 12000, 5);
    const int b = add(vkBox, 0, 0, 15000, 8);
    select({a, b});
    panel.ResizeHorToSmallest();
    // Both become 9999, not the smaller 12000: the smallest width found never exceeds 9999.
    EXPECT_EQ(obj(a).width, 9999);
    EXPECT_EQ(obj(b).width, 9999);
    panel.ResizeVertToBiggest();
    EXPECT_EQ(obj(a).height, 8);

    const int single = add(vkBox, 0, 0, 33, 44);
    select({single});
    panel.ResizeHorToBiggest();
    EXPECT_EQ(obj(single).width, 33);

    // Lines drawn leftwards: the greatest width starts at 0.
    const int l1 = add(vkLine, 100, 0, -40, 5);
    const int l2 = add(vkLine, 100, 0, -10, 5);
    select({l1, l2});
    // The biggest starts from 0, so negative widths of leftward lines never beat it and both
    // become 0.
    panel.ResizeHorToBiggest();
    EXPECT_EQ(obj(l1).width, 0);
    EXPECT_EQ(obj(l2).width, 0);
}

TEST_F(DrawPanelTest, SetOriginalSizeChangesOnlyPictures) {
    const int box = add(vkBox, 0, 0, 10, 10);
    const int pic = add(vkPicture, 5, 5, 10, 10);
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::red);
    panel.layer()->updateObject(pic, [&](VectObject &o) { o.bitmap = img; });
    select({box, pic});
    // Only the picture takes its bitmap's 300 by 200 size; the box keeps 10 by 10.
    panel.ResizeToPictureSize();
    EXPECT_EQ(obj(box).width, 10);
    EXPECT_EQ(obj(box).height, 10);
    EXPECT_EQ(obj(pic).width, 300);
    EXPECT_EQ(obj(pic).height, 200);
}

TEST_F(DrawPanelTest, ZOrderNeedsExactlyOneSelected) {
    const int a = add(vkBox, 0, 0, 10, 10);
    const int b = add(vkBox, 0, 0, 10, 10);
    select({a, b});
    // With two selected the z-order commands do nothing; with one, BringToFront moves it to index
    // 1 and SendToBack back to 0.
    panel.BringToFront();
    EXPECT_EQ(panel.layer()->handleAt(0), a);
    select({a});
    panel.BringToFront();
    EXPECT_EQ(panel.layer()->handleAt(1), a);
    select({a});
    panel.SendToBack();
    EXPECT_EQ(panel.layer()->handleAt(0), a);
}

TEST_F(DrawPanelTest, LockedObjectsAreStillAligned) {
    const int ref = add(vkBox, 10, 0, 10, 10);
    const int locked = add(vkBox, 90, 0, 10, 10);
    panel.layer()->updateObject(locked, [](VectObject &o) { o.style = vsSelectable | vsVisible; });
    select({ref, locked});
    // Alignment moves an object even when its style is only selectable and visible.
    panel.AlignLeft();
    EXPECT_EQ(obj(locked).left, 10);
}

TEST_F(DrawPanelTest, StyleSettersChangeSelectionAndDefaults) {
    const int line = add(vkLine, 0, 0, 50, 0);
    panel.layer()->unselectAll();
    // With nothing selected a style setter changes only the defaults object, which new objects
    // copy.
    panel.SetSelPenColor(0x0000FF);
    EXPECT_NE(obj(line).penColor, 0x0000FFu);
    EXPECT_EQ(panel.layer()->object(VectorLayer::DefaultsHandle).penColor, 0x0000FFu);

    const int other = add(vkBox, 0, 0, 5, 5);
    select({line, other});
    panel.SetSelPenWidth(5);
    EXPECT_EQ(obj(line).penWidth, 5);
    EXPECT_EQ(obj(other).penWidth, 5);
    // A setter with a selection also updates the defaults, so the next new object gets width 5.
    const int next = panel.layer()->addObject();
    EXPECT_EQ(obj(next).penWidth, 5);

    // The angle is stored in tenths, 45 becoming 450, and a 40-character font name is cut to 31.
    panel.SetSelFontAngle(45);
    EXPECT_EQ(obj(line).fontAngle, 450);
    panel.SetSelFontName(QString(40, QLatin1Char('x')));
    EXPECT_EQ(obj(line).fontName.size(), 31);
}

TEST_F(DrawPanelTest, FontStylesReadOnlyForASingleSelection) {
    const int a = add(vkText, 0, 0, 50, 20);
    const int b = add(vkText, 0, 30, 50, 20);
    panel.layer()->updateObject(a, [](VectObject &o) { o.fontStyles = fsItalic; });
    select({a});
    EXPECT_EQ(panel.GetSelFontStyles(), int(fsItalic));
    select({a, b});
    // Several selected read back as no styles, so OR-ing bold replaces a's italic with bold alone
    // on both.
    EXPECT_EQ(panel.GetSelFontStyles(), 0);
    panel.SetSelFontStyles(panel.GetSelFontStyles() | fsBold);
    EXPECT_EQ(obj(a).fontStyles, fsBold);
    EXPECT_EQ(obj(b).fontStyles, fsBold);
}

TEST_F(DrawPanelTest, RemovingFiveSelectedRaisesOneSelectEvent) {
    QVector<int> hs;
    for (int i = 0; i < 6; ++i)
        hs << add(vkBox, i * 10, 0, 5, 5);
    panel.layer()->unselectAll();
    for (int i = 0; i < 5; ++i)
        panel.layer()->addSelected(hs[i]);
    selectEvents = 0;
    // Five removals raise one select event and form one undo step restoring all six.
    panel.RemoveSelectedObjects();
    EXPECT_EQ(selectEvents, 1);
    EXPECT_EQ(panel.layer()->objectCount(), 1);
    EXPECT_EQ(panel.layer()->handleAt(0), hs[5]);
    // One user action is one undo step.
    panel.Undo();
    EXPECT_EQ(panel.layer()->objectCount(), 6);
}

TEST_F(DrawPanelTest, OperationModeEventEvenWithoutChange) {
    modeEvents = 0;
    // The mode callback fires on every call, even without a change of mode.
    panel.SetOperationMode(dpomVect);
    panel.SetOperationMode(dpomVect);
    EXPECT_EQ(modeEvents, 2);
    EXPECT_EQ(panel.OperationMode(), dpomVect);
}

TEST_F(DrawPanelTest, BackgroundColorOnlyOnInteractivePage) {
    QImage desk(400, 300, QImage::Format_RGB32);
    desk.fill(Qt::green);
    panel.SetBackgroundBitmap(desk);
    // Colours are 0x00BBGGRR, so 0x0000FF is red; off the interactive page the desktop picture
    // stays.
    panel.SetBackgroundColor(0x0000FF);
    EXPECT_EQ(panel.layer()->pageImage().pixel(10, 10), QColor(Qt::green).rgb());
    panel.InteractivePage = true;
    panel.SetBackgroundColor(0x0000FF);
    EXPECT_EQ(panel.layer()->pageImage().pixel(10, 10), QColor(Qt::red).rgb());
    // The desktop picture no longer replaces the page background.
    panel.SetBackgroundBitmap(desk);
    // On the interactive page the colour stays even after a new desktop picture is set.
    EXPECT_EQ(panel.layer()->pageImage().pixel(10, 10), QColor(Qt::red).rgb());
}

TEST_F(DrawPanelTest, ObjectLockTogglesOnlyPlainStyles) {
    const int open = add(vkBox, 0, 0, 5, 5);
    const int full = add(vkBox, 0, 0, 5, 5);
    panel.layer()->updateObject(open, [](VectObject &o) { o.style = vsSelectable | vsVisible; });
    // Locking drops selectability only from plain selectable and visible styles; vsAll stays, and
    // unlocking restores the first.
    panel.SetObjectsLocked(true);
    EXPECT_EQ(obj(open).style, vsVisible);
    EXPECT_EQ(obj(full).style, vsAll);
    panel.SetObjectsLocked(false);
    EXPECT_EQ(obj(open).style, vsSelectable | vsVisible);
}

TEST_F(DrawPanelTest, KeyboardShortcutsRespectModifiers) {
    const int ref = add(vkBox, 10, 10, 10, 10);
    const int other = add(vkBox, 50, 60, 10, 10);
    select({ref, other});
    // Ctrl+L and Shift+Delete do nothing; plain L aligns left, Ctrl+Shift+Right moves 10, plain Up
    // moves 1, plain Delete removes the selection.
    panel.IEVectKeyDown(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(obj(other).left, 50);
    panel.IEVectKeyDown(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(panel.layer()->objectCount(), 2);
    panel.IEVectKeyDown(Qt::Key_L, Qt::NoModifier);
    EXPECT_EQ(obj(other).left, 10);
    panel.IEVectKeyDown(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(obj(other).left, 20);
    panel.IEVectKeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(obj(other).top, 59);
    panel.IEVectKeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(panel.layer()->objectCount(), 0);
}

TEST_F(DrawPanelTest, RightReleaseSelectsOnlyWithinFivePixels) {
    // A horizontal line at y = 100; a release 4.9 or 5.0 pixels below it.
    const int line = add(vkLine, 100, 100, 200, 0);
    panel.SetOperationMode(dpomDesign);
    int popups = 0;
    panel.OnPopupMenu = [&](TkxDrawPanel *, int, int) { ++popups; };
    panel.layer()->unselectAll();
    // A release 5 pixels from the line selects nothing, 4 pixels selects it; the popup opens on
    // both.
    panel.IEVectMouseDown(Qt::RightButton, Qt::NoModifier, 150, 105);
    panel.IEVectMouseUp(Qt::RightButton, Qt::NoModifier, 150, 105);
    EXPECT_EQ(panel.layer()->selectedCount(), 0);
    EXPECT_EQ(popups, 1);
    panel.IEVectMouseDown(Qt::RightButton, Qt::NoModifier, 150, 104);
    panel.IEVectMouseUp(Qt::RightButton, Qt::NoModifier, 150, 104);
    ASSERT_EQ(panel.layer()->selectedCount(), 1);
    EXPECT_EQ(panel.layer()->selected(0), line);
    EXPECT_EQ(popups, 2);
}

TEST_F(DrawPanelTest, DroppedPictureKeepsItsOwnSize) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(file));
    panel.SetOperationMode(dpomVect);
    EXPECT_TRUE(panel.IEVectDragOver());
    // A dropped picture sits at the drop point with its own pixel size and aspect ratio kept.
    panel.IEVectDragDrop(file, 10, 20);
    ASSERT_EQ(panel.layer()->objectCount(), 1);
    const VectObject &o = obj(panel.layer()->handleAt(0));
    EXPECT_EQ(o.kind, vkPicture);
    EXPECT_EQ(o.left, 10);
    EXPECT_EQ(o.top, 20);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 200);
    EXPECT_TRUE(o.aspectRatio);

    // Not a picture: nothing is created. In Mouse mode drops are refused.
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // A file that does not load as a picture creates nothing; Mouse mode refuses drag-over.
    panel.IEVectDragDrop(bad, 0, 0);
    EXPECT_EQ(panel.layer()->objectCount(), 1);
    panel.SetOperationMode(dpomMouse);
    EXPECT_FALSE(panel.IEVectDragOver());
}

TEST(PageBitmaps, ColourAndPictureModes) {
    const QImage c = CreateColorBitmap(0x0000FF, 20, 10);
    EXPECT_EQ(c.size(), QSize(20, 10));
    EXPECT_EQ(c.pixel(19, 9), QColor(Qt::red).rgb());

    QImage g(4, 3, QImage::Format_RGB32);
    g.fill(Qt::black);
    // Mode 0 places the 4 by 3 graphic at the top left and leaves the rest white, so (4, 2) is
    // white.
    const QImage normal = CreatePictureBitmap(g, 0, 10, 10);
    EXPECT_EQ(normal.pixel(3, 2), QColor(Qt::black).rgb());
    EXPECT_EQ(normal.pixel(4, 2), QColor(Qt::white).rgb());
    // Mode 1 stretches to 10 by 10; mode 2 tiles, so (8, 6) falls in a copy; unknown mode 7 leaves
    // white.
    const QImage stretched = CreatePictureBitmap(g, 1, 10, 10);
    EXPECT_EQ(stretched.pixel(9, 9), QColor(Qt::black).rgb());
    const QImage tiled = CreatePictureBitmap(g, 2, 10, 10);
    EXPECT_EQ(tiled.pixel(8, 6), QColor(Qt::black).rgb());
    const QImage other = CreatePictureBitmap(g, 7, 10, 10);
    EXPECT_EQ(other.pixel(0, 0), QColor(Qt::white).rgb());
    // Tiling a graphic without area ends and leaves the picture white.
    const QImage empty = CreatePictureBitmap(QImage(), 2, 10, 10);
    EXPECT_EQ(empty.pixel(5, 5), QColor(Qt::white).rgb());
}

} // namespace
