/*
 * Tests TkxBorderStyle and TkxPanel by painting into an image and reading pixels back. Each side
 * of the border gets its own colour, so a pixel shows which side drew it. Other tests check change
 * notification, defaults, how a panel copies a border or style, transparency, gradient direction
 * and alpha blending over the panel colour.
 */
#include "kxpanel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const SwColor kBack = swRgb(10, 20, 30);
const SwColor kTop = swRgb(255, 0, 0);
const SwColor kLeft = swRgb(0, 255, 0);
const SwColor kBottom = swRgb(0, 0, 255);
const SwColor kRight = swRgb(255, 255, 0);

// Uses a format without alpha, so read-back colours compare exactly.
QImage filled(int w, int h, SwColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(swToQColor(c));
    return img;
}

SwColor at(const QImage &img, int x, int y) {
    return swFromQColor(img.pixelColor(x, y));
}

// Turns transparency off, since the Defaults test shows a border starts transparent and would draw
// nothing.
TkxBorderStyle fourColourBorder(int width) {
    TkxBorderStyle b;
    b.SetTransparent(false);
    b.SetWidth(width);
    b.SetColorTop(kTop);
    b.SetColorLeft(kLeft);
    b.SetColorBottom(kBottom);
    b.SetColorRight(kRight);
    return b;
}

} // namespace

// Each side occupies the `width` rows or columns next to its edge, inside the rectangle;
// later sides (top, left, bottom, right) cover earlier ones at the corners, and nothing
// outside the rectangle is touched.
TEST(KxBorderStyle, PaintBorderRowsAndColumnsPerWidth) {
    for (int w : {1, 2, 3}) {
        SCOPED_TRACE(w);
        QImage img = filled(30, 20, kBack);
        const QRect r(3, 2, 20, 14); // L=3 T=2 R=23 B=16
        {
            QPainter p(&img);
            fourColourBorder(w).PaintBorder(p, r);
        }
        // midX and midY are far from the corners, so only one side applies. For w = 2: rows 2–3
        // are top and rows 14–15 bottom; columns 3–4 are left and columns 21–22 right. R and B lie
        // one past the rectangle.
        const int L = 3, T = 2, R = 23, B = 16, midX = 12, midY = 9;
        for (int y = 0; y < 20; ++y) {
            SwColor expected = kBack;
            if (y >= T && y < T + w)
                expected = kTop;
            else if (y >= B - w && y < B)
                expected = kBottom;
            EXPECT_EQ(at(img, midX, y), expected) << "row " << y;
        }
        for (int x = 0; x < 30; ++x) {
            SwColor expected = kBack;
            if (x >= L && x < L + w)
                expected = kLeft;
            else if (x >= R - w && x < R)
                expected = kRight;
            EXPECT_EQ(at(img, x, midY), expected) << "column " << x;
        }
        // Sides are drawn in the order top, left, bottom, right. So the top-left corner is left,
        // bottom-left is bottom and both right corners are right.
        EXPECT_EQ(at(img, L, T), kLeft);
        EXPECT_EQ(at(img, R - 1, T), kRight);
        EXPECT_EQ(at(img, L, B - 1), kBottom);
        EXPECT_EQ(at(img, R - 1, B - 1), kRight);
        // Just past the left band on the last row, the pixel is plain bottom colour.
        EXPECT_EQ(at(img, L + w, B - 1), kBottom);
    }
}

TEST(KxBorderStyle, SidesSwitchedOffAndTransparentDrawNothing) {
    TkxBorderStyle b = fourColourBorder(3);
    b.SetDrawLeft(false);
    b.SetDrawRight(false);
    QImage img = filled(20, 10, kBack);
    {
        QPainter p(&img);
        b.PaintBorder(p, img.rect());
    }
    // With left and right off, the edge pixels of the middle row keep the background, while the
    // corners keep top and bottom.
    EXPECT_EQ(at(img, 0, 5), kBack);
    EXPECT_EQ(at(img, 19, 5), kBack);
    EXPECT_EQ(at(img, 0, 0), kTop);
    EXPECT_EQ(at(img, 19, 9), kBottom);

    b.SetTransparent(true);
    QImage clean = filled(20, 10, kBack);
    QImage img2 = clean;
    {
        QPainter p(&img2);
        b.PaintBorder(p, img2.rect());
    }
    // A transparent border leaves every pixel as it was, not just the sides.
    EXPECT_EQ(img2, clean);
}

TEST(KxBorderStyle, OnChangeOnlyOnRealChange) {
    TkxBorderStyle b;
    int changes = 0;
    b.OnChange = [&] { ++changes; };

    // Each of these three setters gets the value the object already holds, so none counts.
    b.SetDrawLeft(true); // already the default
    b.SetWidth(1);
    b.SetColorTop(0);
    EXPECT_EQ(changes, 0);

    b.SetDrawLeft(false);
    b.SetColorRight(kRight);
    b.SetTransparent(false);
    EXPECT_EQ(changes, 3);

    TkxBorderStyle same = b;
    b.Assign(same);
    EXPECT_EQ(changes, 3);

    // After the copy's width changes, assigning it takes the new width and brings the count to
    // exactly 4.
    same.SetWidth(4);
    b.Assign(same);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_TRUE(b.OnChange) << "Assign must keep the listener";
}

TEST(KxBorderStyle, Defaults) {
    TkxBorderStyle b;
    EXPECT_TRUE(b.Transparent());
    EXPECT_TRUE(b.DrawLeft() && b.DrawRight() && b.DrawTop() && b.DrawBottom());
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.ColorLeft(), 0u);
    EXPECT_EQ(b.ColorBottom(), 0u);
}

namespace {
// Counts calls to the two change hooks and still runs the base versions.
class CountingPanel : public TkxPanel {
  public:
    int borderChanges = 0;
    int styleChanges = 0;

  protected:
    void BorderStyleChanged() override {
        ++borderChanges;
        TkxPanel::BorderStyleChanged();
    }
    void StyleChanged() override {
        ++styleChanges;
        TkxPanel::StyleChanged();
    }
};
} // namespace

TEST(KxPanel, AssigningStylesCopiesValuesAndKeepsNotification) {
    CountingPanel panel;
    TkxBorderStyle given = fourColourBorder(2);
    // The panel takes a copy, so the change count rises once and later edits to the passed object
    // do not reach it.
    panel.SetBorderStyle(&given);
    EXPECT_EQ(panel.borderChanges, 1);
    EXPECT_EQ(panel.BorderStyle().Width(), 2);
    EXPECT_EQ(panel.BorderStyle().ColorRight(), kRight);

    given.SetWidth(5); // the panel holds a copy
    EXPECT_EQ(panel.BorderStyle().Width(), 2);

    // Edits through the reference BorderStyle() returns reach the panel's own copy and fire its
    // hook. Passing nullptr changes nothing and fires nothing.
    panel.BorderStyle().SetDrawTop(false);
    EXPECT_EQ(panel.borderChanges, 2);
    panel.SetBorderStyle(nullptr);
    EXPECT_EQ(panel.borderChanges, 2);

    TkxPanelStyle style;
    style.SetGradient(kTop, kBottom, gmVertical);
    // SetStyle counts once and the later alpha edit counts once more, for 2.
    panel.SetStyle(&style);
    panel.Style().SetAlphaBlending(100);
    EXPECT_EQ(panel.styleChanges, 2);
}

TEST(KxPanel, TransparentPanelDrawsBorderButNoBackground) {
    TkxPanel panel;
    panel.resize(16, 12);
    panel.SetColor(kTop);
    panel.SetUseStyle(true);
    panel.Style().SetGradient(kLeft, kRight, gmHorizontal);
    TkxBorderStyle border = fourColourBorder(1);
    panel.SetBorderStyle(&border);
    panel.SetTransparent(true);

    QImage img = filled(16, 12, kBack);
    {
        QPainter p(&img);
        panel.PaintTo(p);
    }
    // The centre keeps the image background although a colour and gradient are set. The one-pixel
    // border still draws on all four edges.
    EXPECT_EQ(at(img, 8, 6), kBack);
    EXPECT_EQ(at(img, 8, 0), kTop);
    EXPECT_EQ(at(img, 0, 6), kLeft);
    EXPECT_EQ(at(img, 8, 11), kBottom);
    EXPECT_EQ(at(img, 15, 6), kRight);

    panel.SetTransparent(false);
    panel.SetUseStyle(false);
    QImage plain = filled(16, 12, kBack);
    {
        QPainter p(&plain);
        panel.PaintTo(p);
    }
    EXPECT_EQ(at(plain, 8, 6), kTop) << "a plain panel fills its colour";
}

// The gradient starts with BackColor at one edge and ends with BackColor2 at the opposite
// edge (or corner), in each of the four directions.
TEST(KxPanel, GradientDirections) {
    struct Case {
        TkxGradientMode mode;
        QPoint fromPixel, toPixel;
    };
    const int W = 40, H = 30;
    // Each case reads the pixel at the start edge or corner and at the opposite one. From black to
    // 240 grey, the ends must be near 0 and near 240, and the rounded midpoint near 120.
    const Case cases[] = {
        {gmHorizontal, {0, 15}, {W - 1, 15}},
        {gmVertical, {20, 0}, {20, H - 1}},
        {gmForwardDiagonal, {0, 0}, {W - 1, H - 1}},
        {gmBackwardDiagonal, {W - 1, 0}, {0, H - 1}},
    };
    const SwColor from = swRgb(0, 0, 0), to = swRgb(240, 240, 240);
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        TkxPanel panel;
        panel.resize(W, H);
        panel.SetUseStyle(true);
        panel.Style().SetGradient(from, to, c.mode);
        QImage img = filled(W, H, kBack);
        {
            QPainter p(&img);
            panel.PaintTo(p);
        }
        const QColor a = img.pixelColor(c.fromPixel), b = img.pixelColor(c.toPixel);
        EXPECT_LE(a.red(), 8);
        EXPECT_GE(b.red(), 232);
        // Halfway along the direction the colour is halfway too.
        const QPoint mid = (c.fromPixel + c.toPixel) / 2;
        EXPECT_NEAR(img.pixelColor(mid).red(), 120, 12);
    }
}

TEST(KxPanel, GradientAlphaBlendsOverTheEraseColour) {
    TkxPanel panel;
    panel.resize(10, 10);
    panel.SetColor(swRgb(200, 0, 0));
    panel.SetUseStyle(true);
    panel.Style().SetGradient(swRgb(0, 0, 200), swRgb(0, 0, 200), gmVertical);
    // With alpha 0 at both ends the gradient is invisible, and only the panel colour shows.
    panel.Style().SetAlphaBlending(0);
    panel.Style().SetAlphaBlending2(0);
    QImage img = filled(10, 10, kBack);
    {
        QPainter p(&img);
        panel.PaintTo(p);
    }
    EXPECT_EQ(at(img, 5, 5), swRgb(200, 0, 0));

    // At 128, blue 200 is blended over the panel's red 200. That gives about 200·127/255 ≈ 100 red
    // and 200·128/255 ≈ 100 blue.
    panel.Style().SetAlphaBlending(128);
    panel.Style().SetAlphaBlending2(128);
    {
        QPainter p(&img);
        panel.PaintTo(p);
    }
    const QColor half = img.pixelColor(5, 5);
    EXPECT_NEAR(half.red(), 100, 3);
    EXPECT_NEAR(half.blue(), 100, 3);
}
