// The pages panel and the image gallery as a user meets them, on a bare X server and under
// openbox: the panel at the top right above the drawing, a gallery picture dragged onto the
// page and onto the trash.
#include "e2esession.h"
#include "imagecompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::kOverlay;
using e2e::kPages;
using e2e::kTrash;

// The panel's colours are compared with some room: thumbnails and palettes are scaled.
bool sameColor(const QColor &a, const QColor &b, int tolerance = 8) {
    return e2e::sameColor(a, b, tolerance);
}

class Pages : public ::testing::TestWithParam<bool>, protected e2e::Session {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startServer(GetParam())) << "no X server";
        ASSERT_TRUE(startProgram()) << app.log().toStdString();
    }
    bool pagesShown() const { return !x.findWindows(kPages).isEmpty(); }
    void turnOnChalkonTools() {
        clickMainBar(7);
        ASSERT_TRUE(e2e::waitFor([&] { return pagesShown() && !x.findWindows(kOverlay).isEmpty(); }, 6000))
            << app.log().toStdString();
        ASSERT_TRUE(toolbarAtTop());
        QThread::msleep(500);
    }
    // A held drag in small steps with pauses around the press.
    void drag(const QPoint &from, const QPoint &to, const std::function<void()> &during = {}) {
        Session::drag(from, to, during, {10, 100, 100, 500});
    }
    // A picture of `color` in the program's image gallery, named for this run.
    QString galleryPicture(const QString &name, const QColor &color) {
        // Without a ".configuration" beside it the program keeps its images there.
        const QDir images(QFileInfo(e2e::programPath()).absolutePath() + QStringLiteral("/Images"));
        QDir().mkpath(images.path());
        const QString file =
            images.filePath(QStringLiteral("0-e2e-%1-%2.png").arg(name).arg(GetParam() ? 1 : 0));
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(color);
        return picture.save(file) ? file : QString();
    }
    // Ends the program and starts it afresh with `lesson`; true once its pages panel shows.
    bool startAgainWith(const QString &lesson) {
        app.process().kill();
        app.waitForExit(5000);
        if (!again.start({lesson}, x.display()) ||
            !again.waitForLine(QStringLiteral("toolbar shown"), 15000) ||
            !e2e::waitFor([&] { return pagesShown(); }, 10000))
            return false;
        QThread::msleep(1500);
        return true;
    }

    e2e::AppRun again;
};

} // namespace

TEST_P(Pages, PanelAtTheTopRightAboveTheDrawingAndGoneInMouseMode) {
    turnOnChalkonTools();
    const QString panel = x.findWindows(kPages).first();
    EXPECT_EQ(x.windowGeometry(panel), QRect(1720, 0, 200, 1080));
    const QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-panel"));
    // The interactive page is white; the panel's palette shows its colours (black top left);
    // beside and below the panel's parts the page shows through.
    EXPECT_TRUE(sameColor(shot.pixelColor(1000, 500), Qt::white));
    EXPECT_TRUE(sameColor(shot.pixelColor(1920 - 137 + 30 + 5 + 6, 16 + 6), Qt::black));
    EXPECT_TRUE(sameColor(shot.pixelColor(1740, 40), Qt::white));
    EXPECT_TRUE(sameColor(shot.pixelColor(1900, 900), Qt::white));
    // The toolbar stays above the panel's layer of windows.
    EXPECT_GT(shot.pixelColor(toolbarRect().left() + 60, 8).green(), 150);

    // Clicks on the panel leave the keyboard with the drawing: a line selected in Designer
    // is deleted by the Delete key after a click on the palette's white (the page's colour).
    clickMainBar(2);
    QThread::msleep(400);
    drag(QPoint(300, 500), QPoint(700, 500));
    clickMainBar(3);
    QThread::msleep(400);
    x.click(QPoint(500, 500));
    QThread::msleep(300);
    EXPECT_LT(x.screenshot().pixelColor(500, 500).lightness(), 100) << "no line drawn";
    x.click(QPoint(1920 - 137 + 30 + 5 + 6 + 12 * 1, 16 + 6 + 12 * 4));
    QThread::msleep(300);
    x.xdotool({QStringLiteral("key"), QStringLiteral("Delete")});
    QThread::msleep(400);
    EXPECT_TRUE(sameColor(x.screenshot().pixelColor(500, 500), Qt::white)) << "the line is still there";

    clickMainBar(0);
    EXPECT_TRUE(e2e::waitFor([&] { return !pagesShown(); }, 5000));
}

TEST_P(Pages, GalleryPictureOntoThePageAndOntoTheTrash) {
    const QString file = galleryPicture(QStringLiteral("gallery"), QColor(200, 0, 200));
    ASSERT_FALSE(file.isEmpty());

    turnOnChalkonTools();
    // The "Images" tab below "Pages" on the lower tab strip.
    x.click(QPoint(1920 - 137 + 12, 104 + 75));
    QThread::msleep(1200);
    // The first thumbnail of the gallery: below the 201 pixel folder tree and the splitter.
    const QPoint thumbnail(1720 + 24 + 4 + 39, 104 + 201 + 8 + 2 + 33);
    QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-gallery"));
    ASSERT_TRUE(sameColor(shot.pixelColor(thumbnail), QColor(200, 0, 200), 20))
        << "no gallery thumbnail at " << thumbnail.x() << "," << thumbnail.y();

    bool trashDuringDrag = false;
    drag(thumbnail, QPoint(600, 400), [&] { trashDuringDrag = !x.findWindows(kTrash).isEmpty(); });
    EXPECT_TRUE(trashDuringDrag);
    EXPECT_TRUE(e2e::waitFor([&] { return x.findWindows(kTrash).isEmpty(); }, 3000));
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-gallery-dropped"));
    // A picture object of the file's own size at the drop point.
    EXPECT_TRUE(sameColor(shot.pixelColor(600 + 60, 400 + 45), QColor(200, 0, 200), 20));
    EXPECT_TRUE(sameColor(shot.pixelColor(600 + 130, 400 + 45), Qt::white));
    EXPECT_TRUE(QFileInfo::exists(file));

    // Onto the trash: the file is gone.
    drag(thumbnail, QPoint(960, 1080 - 30));
    EXPECT_TRUE(e2e::waitFor([&] { return !QFileInfo::exists(file); }, 3000));
    EXPECT_TRUE(e2e::waitFor([&] { return x.findWindows(kTrash).isEmpty(); }, 3000));
    QFile::remove(file);
}

TEST_P(Pages, BackgroundsPagesAndTheirObjectsSurviveSwitchingSavingAndOpening) {
    turnOnChalkonTools();
    const int left = 1920 - 137;
    // A blue background: the palette's third row, fifth colour ($00FF0000).
    const QPoint blue(left + 30 + 5 + 12 * 2 + 6, 16 + 12 * 2 + 6);
    x.click(blue);
    QThread::msleep(500);
    EXPECT_TRUE(sameColor(x.screenshot().pixelColor(1000, 500), QColor(0, 0, 255))) << "no blue page";

    // New page: white, and its thumbnail below the first.
    const QPoint newPage(left + 24 + 4 + 12, 104 + 13);
    x.click(newPage);
    QThread::msleep(800);
    EXPECT_TRUE(sameColor(x.screenshot().pixelColor(1000, 500), Qt::white)) << "the new page is not white";

    // A line on it (Shapes starts with the Line tool).
    clickMainBar(2);
    QThread::msleep(400);
    drag(QPoint(300, 500), QPoint(700, 500));
    ASSERT_TRUE(toolbarAtTop());
    QThread::msleep(300);
    EXPECT_LT(x.screenshot().pixelColor(500, 500).lightness(), 100) << "no line drawn";

    // Thumbnails: 77 x 43 with 1 pixel frames and 2 pixel gaps, below the toolbar and the
    // gradient strip.
    const int thumbnailsTop = 104 + 26 + 7;
    const QPoint first(left + 24 + 4 + 39, thumbnailsTop + 2 + 22);
    const QPoint second(first + QPoint(0, 49));
    x.click(first);
    QThread::msleep(1000);
    QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-first"));
    EXPECT_TRUE(sameColor(shot.pixelColor(1000, 500), QColor(0, 0, 255)));
    EXPECT_TRUE(sameColor(shot.pixelColor(500, 500), QColor(0, 0, 255))) << "the line is on the first page";
    // The second page's thumbnail shows its line.
    int dark = 0;
    for (int y = second.y() - 6; y <= second.y() + 6; ++y)
        dark += shot.pixelColor(left + 24 + 4 + 1 + 18, y).lightness() < 200 ? 1 : 0;
    EXPECT_GE(dark, 1) << "the second thumbnail shows no line";

    x.click(second);
    QThread::msleep(1000);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-second"));
    EXPECT_TRUE(sameColor(shot.pixelColor(1000, 300), Qt::white));
    EXPECT_LT(shot.pixelColor(500, 500).lightness(), 100) << "the line is not back";

    // Save through the save dialog.
    const QString lesson = saveLesson(folder.filePath(QStringLiteral("two-pages")));
    ASSERT_FALSE(lesson.isEmpty()) << "not saved; " << app.log().toStdString();

    // Open it again in a fresh start: both pages are there.
    ASSERT_TRUE(startAgainWith(lesson)) << again.log().toStdString();
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-reopened"));
    EXPECT_TRUE(sameColor(shot.pixelColor(first), QColor(0, 0, 255), 30)) << "first thumbnail";
    EXPECT_TRUE(sameColor(shot.pixelColor(second + QPoint(-30, -15)), Qt::white, 30)) << "second thumbnail";
    EXPECT_FALSE(sameColor(shot.pixelColor(second + QPoint(0, 49)), Qt::white, 30)) << "a third thumbnail";
}

TEST_P(Pages, PageImagesStripTakesGalleryPicturesKeepsThemAndGivesThemToTheTrash) {
    const QString file = galleryPicture(QStringLiteral("strip"), QColor(0, 170, 0));
    ASSERT_FALSE(file.isEmpty());

    turnOnChalkonTools();
    // Move in the Presentation bar: the property panel shows the page's image strip.
    const auto pressMove = [&] {
        x.click(toolbarRect().topLeft() + QPoint(2 + 11, 50 + 2 + 22 + 11));
        QThread::msleep(800);
    };
    pressMove();
    const QPoint strip = toolbarRect().topLeft() + QPoint(150, 100);
    x.click(QPoint(1920 - 137 + 12, 104 + 75));
    QThread::msleep(1200);
    const QPoint thumbnail(1720 + 24 + 4 + 39, 104 + 201 + 8 + 2 + 33);
    drag(thumbnail, strip);
    QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-strip"));
    // The strip's first thumbnail (50 x 40, at its left) shows the picture.
    const QRect t2 = toolbarRect();
    QPoint first;
    for (int dx = 70; dx < 200 && first.isNull(); ++dx)
        for (int dy = 60; dy < 120 && first.isNull(); ++dy)
            if (sameColor(shot.pixelColor(t2.topLeft() + QPoint(dx, dy)), QColor(0, 170, 0), 12))
                first = t2.topLeft() + QPoint(dx + 10, dy + 10);
    ASSERT_FALSE(first.isNull()) << "no thumbnail in the strip";

    // Saved with the lesson (the reopening below shows it).
    const QString lesson = saveLesson(folder.filePath(QStringLiteral("strip")));
    ASSERT_FALSE(lesson.isEmpty()) << "not saved; " << app.log().toStdString();

    // Onto the trash: the strip shows its caption again.
    x.click(QPoint(1000, 600)); // the keyboard and mouse back on the page after the dialog
    QThread::msleep(300);
    bool trashDuringDrag = false;
    drag(first, QPoint(960, 1080 - 30), [&] { trashDuringDrag = !x.findWindows(kTrash).isEmpty(); });
    EXPECT_TRUE(trashDuringDrag);
    QThread::msleep(500);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-strip-trashed"));
    EXPECT_FALSE(sameColor(shot.pixelColor(first), QColor(0, 170, 0), 12)) << "the strip still shows it";
    EXPECT_TRUE(QFileInfo::exists(file)) << "the gallery's own picture is untouched";
    QFile::remove(file);

    // The lesson saved before keeps the page's image: opened again, the strip shows it.
    ASSERT_TRUE(startAgainWith(lesson)) << again.log().toStdString();
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("pages-strip-reopened"));
    EXPECT_TRUE(sameColor(shot.pixelColor(first), QColor(0, 170, 0), 12))
        << "the reopened page lost its image";
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Pages, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "openbox" : "bare"; });
