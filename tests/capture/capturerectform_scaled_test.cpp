// Runs with QT_SCALE_FACTOR set, as on a scaled desktop: the window is measured in logical
// units while the frozen picture, the outline and the capture stay in screen pixels.
#include "capturetestsupport.h"
#include "imagecompare.h"
#include "tcapturerectform.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QtMath>

namespace {

// The window rendered afresh at its device pixel ratio: one image pixel per screen pixel.
QImage windowPixels(TCaptureRectForm &form) {
    QImage image = form.grab().toImage();
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_RGB32).copy(form.ScreenImage.rect());
}

} // namespace

TEST(CaptureRectFormScaled, DragInWindowUnitsCapturesScreenPixels) {
    const qreal scale = qApp->devicePixelRatio();
    ASSERT_GT(scale, 1.0) << "run with QT_SCALE_FACTOR above 1";
    FakeScreenReader reader(patternScreen(400, 300));
    TCaptureRectForm form(reader);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(qCeil(400 / scale), qCeil(300 / scale)));

    // Window points that fall on whole screen pixels at scales 1.5 and 2.
    const QPoint from(10, 20), to(60, 46);
    const QPoint start = (QPointF(from) * scale).toPoint(), end = (QPointF(to) * scale).toPoint();
    sendMouse(&form, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&form, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(QPoint(form.StartX, form.StartY), start);
    EXPECT_EQ(QPoint(form.EndX, form.EndY), end);

    // The outline is one screen pixel wide, on the pixels it names.
    QImage expected = reader.picture;
    for (const auto &p : form.framePixels())
        expected.setPixel(p.pos, swToQColor(p.color).rgb());
    QString why;
    EXPECT_TRUE(compareImages(windowPixels(form), expected, "capture_scaled_outline", 0, 0, &why))
        << why.toStdString();

    sendMouse(&form, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.CapturedImage, reader.picture.copy(QRect(start, end - QPoint(1, 1))));
}
