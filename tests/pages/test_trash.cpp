// The trash window: placement, the strict hit test and its two pictures.
#include "frmslatewisetrash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

// The window is a single global. ShowTrash creates it once and then reuses it. HideTrashWindow
// destroys it and clears frmSlatewiseTrash, and a hit test with no window is false. Hiding a
// second time with no window is allowed.
TEST(Trash, ShownAtTheBottomCentreOnceAndGoneAfterHiding) {
    EXPECT_FALSE(TrashHitTest(400, 770));
    ShowTrash();
    ASSERT_NE(frmSlatewiseTrash, nullptr);
    TfrmSlatewiseTrash *first = frmSlatewiseTrash;
    ShowTrash();
    EXPECT_EQ(frmSlatewiseTrash, first);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // 65 x 65, centred horizontally and flush with the screen bottom. On a 1920-wide screen, x =
    // (1920 - 65) / 2 = 927.
    EXPECT_EQ(first->geometry(), QRect((screen.width() - 65) / 2, screen.height() - 65, 65, 65));
    EXPECT_TRUE(first->isVisible());
    for (QLabel *picture : {first->imgTrashNormal, first->imgTrashHot}) {
        // Both 53 x 53 pictures sit at (6, 8), which leaves 6 pixels on the right and 4 below
        // inside the 65-pixel window.
        EXPECT_EQ(picture->geometry(), QRect(6, 8, 53, 53));
        EXPECT_EQ(picture->pixmap().size(), QSize(53, 53));
    }
    HideTrashWindow();
    EXPECT_EQ(frmSlatewiseTrash, nullptr);
    EXPECT_FALSE(TrashHitTest(400, 770));
    HideTrashWindow();
}

// Points are in screen coordinates. The expectations accept x from left + 1 to left + 64 and y
// from top + 1 to top + 64. So the left and top edges miss, while r.right(), which is left + 64,
// hits. Each hit test also sets the hot state and the hot picture's visibility to match.
TEST(Trash, OnlyStrictlyInsideIsOverAndHot) {
    ShowTrash();
    const QRect r = frmSlatewiseTrash->geometry();
    const struct {
        QPoint p;
        bool over;
    } cases[] = {
        {r.center(), true},
        {{r.left(), r.center().y()}, false}, // left edge
        {{r.left() + 1, r.center().y()}, true},
        {{r.left() + 65, r.center().y()}, false}, // one past the right edge
        {{r.left() + 64, r.center().y()}, true},
        {{r.center().x(), r.top()}, false}, // top edge
        {{r.center().x(), r.top() + 1}, true},
        {{r.center().x(), r.top() + 65}, false},
        {{10, 10}, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TrashHitTest(c.p.x(), c.p.y()), c.over) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(frmSlatewiseTrash->IsHot(), c.over);
        EXPECT_EQ(frmSlatewiseTrash->imgTrashHot->isVisible(), c.over);
    }
    HideTrashWindow();
}

TEST(Trash, LooksLikeItsArtwork) {
    ShowTrash();
    // grab renders the window into an image, so its pixels can be compared before and after
    // SetTrashHot.
    const QImage normal = frmSlatewiseTrash->grab().toImage();
    frmSlatewiseTrash->SetTrashHot();
    const QImage hot = frmSlatewiseTrash->grab().toImage();
    HideTrashWindow();
    ASSERT_EQ(normal.size(), QSize(65, 65));
    // The green frame and the light grey inside.
    EXPECT_EQ(normal.pixelColor(1, 32), QColor(0x88, 0xC0, 0x02));
    EXPECT_EQ(normal.pixelColor(5, 5), QColor(0xD3, 0xD3, 0xD3));
    EXPECT_NE(normal, hot);
}
