/*
 * Runs RunCaptureCommand end to end against a fake screen reader, with no real screen or toolbar
 * involved. Each test queues what the selection window should receive through whenSelectionShown,
 * runs the command, then checks the returned path, the files written, the pixels against the
 * fake's picture, and the order of entries in the shared log. The toolbar callbacks and the fake
 * reader all write to that one log, so the order of slide, read and restore can be checked. The
 * clock and captures folder are fixed, so file names can be predicted.
 */
#include "capturecommand.h"
#include "capturefilename.h"
#include "capturetestsupport.h"
#include "tasgscreencapture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class CaptureCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        // SetUp is run again for every case of FailuresStillRestoreTheToolbar, so the log and the
        // context callbacks must start over each time; the temporary directory itself is kept.
        log.clear();
        folder = temp.path() + QStringLiteral("/Images/Captures/");
        // The fake is handed the same log as the toolbar callbacks, which is how "read" ends up
        // between "slide" and "restore".
        auto fake = std::make_unique<FakeScreenReader>(patternScreen(), &log);
        // Ownership moves into capture on the next line, so a plain pointer is kept for the tests;
        // SetUp reassigns it each time capture is rebuilt.
        reader = fake.get();
        capture = std::make_unique<TASGScreenCapture>(nullptr, std::move(fake));
        capture->setDelay(0);
        context.SlideToolbarAway = [this]() { log.push_back("slide"); };
        context.RestoreToolbarPosition = [this]() { log.push_back("restore"); };
        context.CapturesFolder = [this]() { return folder; };
        context.capture = capture.get();
        // A fixed clock makes the name predictable: 2024-03-07 09:05:01 gives
        // "2024-03-07_09-05-01.png".
        context.clock = [this]() { return now; };
    }

    // Lists files only, so subfolders are not counted; a folder that was never created gives an
    // empty list.
    QStringList files() const { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir temp;
    QString folder;
    std::vector<std::string> log;
    FakeScreenReader *reader = nullptr;
    std::unique_ptr<TASGScreenCapture> capture;
    QDateTime now{QDate(2024, 3, 7), QTime(9, 5, 1)};
    CaptureCommandContext context;
};

} // namespace

TEST_F(CaptureCommandTest, WritesTheDraggedRectangleAsDatedPng) {
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    // The end point is exclusive: dragging from (100,100) to (300,250) selects 200 by 150 pixels,
    // hence copy(100, 100, 200, 150).
    whenSelectionShown([](TCaptureRectForm *form) { leftDrag(form, {100, 100}, {300, 250}); });
    const QString path = RunCaptureCommand(context);

    EXPECT_EQ(path, folder + QStringLiteral("2024-03-07_09-05-01.png"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("2024-03-07_09-05-01.png")});
    QImageReader png(path);
    EXPECT_EQ(png.format(), QByteArray("png"));
    const QImage written = png.read();
    // Converted first, because the format read back from the PNG need not match the picture's.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), reader->picture.copy(100, 100, 200, 150));
    // Compressed, not stored: the smooth test picture shrinks to a fraction of its pixels.
    EXPECT_LT(QFileInfo(path).size(), 200 * 150 * 3 / 4);
    // The toolbar must be gone before the screen is read and must come back only afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"slide", "read", "restore"}));
    // The command neither minimises nor touches the clipboard.
    EXPECT_FALSE(capture->Minimize());
    EXPECT_FALSE(capture->Auto());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
}

TEST_F(CaptureCommandTest, SecondCaptureInTheSameSecondReplacesTheFirst) {
    whenSelectionShown([](TCaptureRectForm *form) { leftDrag(form, {0, 0}, {300, 200}); });
    const QString first = RunCaptureCommand(context);
    whenSelectionShown([](TCaptureRectForm *form) { leftDrag(form, {10, 20}, {40, 60}); });
    const QString second = RunCaptureCommand(context);
    EXPECT_EQ(first, second);
    EXPECT_EQ(files().size(), 1);
    // From (10,20) to (40,60) gives a region 30 wide and 40 high, so the file holds the second
    // capture.
    EXPECT_EQ(QImage(second).convertToFormat(QImage::Format_RGB32), reader->picture.copy(10, 20, 30, 40));
}

TEST_F(CaptureCommandTest, NoFileWithoutSelection) {
    // Escape, a drag of zero size, and an upward drag; each ends the selection without an area.
    const std::function<void(TCaptureRectForm *)> endings[] = {
        [](TCaptureRectForm *form) { QTest::keyClick(form, Qt::Key_Escape); },
        [](TCaptureRectForm *form) {
            leftDrag(form, {60, 60}, {60, 60});
        },
        [](TCaptureRectForm *form) {
            leftDrag(form, {60, 60}, {60, 10});
        },
    };
    for (const auto &end : endings) {
        log.clear();
        whenSelectionShown(end);
        EXPECT_TRUE(RunCaptureCommand(context).isEmpty());
        EXPECT_TRUE(files().isEmpty());
        // Even with no file, the screen was read and the toolbar was restored.
        EXPECT_EQ(log, (std::vector<std::string>{"slide", "read", "restore"}));
    }
}

// Every failure reaches the caller, and the toolbar is put back exactly once.
TEST_F(CaptureCommandTest, FailuresStillRestoreTheToolbar) {
    // A plain file at this path stops the captures folder from being created beneath it.
    QFile blocker(temp.path() + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char *what;
        bool selects;
        std::function<void()> arrange;
    } cases[] = {
        {"folder cannot be created", true,
         [this]() { folder = temp.path() + QStringLiteral("/not-a-folder/Captures/"); }},
        {"screen cannot be read", false, [this]() { reader->fail = true; }},
        {"no captures folder", true, [this]() { context.CapturesFolder = []() { return QString(); }; }},
        {"toolbar cannot move", false,
         [this]() {
             context.SlideToolbarAway = [this]() {
                 log.push_back("slide");
                 throw std::runtime_error("move failed");
             };
         }},
    };
    for (const auto &c : cases) {
        // Starts each case from fresh state; this undoes the previous case's arrange.
        SetUp();
        c.arrange();
        // Only the cases that reach the selection window queue a drag; the others are expected to
        // fail before it shows.
        if (c.selects)
            whenSelectionShown([](TCaptureRectForm *form) { leftDrag(form, {10, 10}, {50, 50}); });
        EXPECT_THROW(RunCaptureCommand(context), std::exception) << c.what;
        // Restore must happen exactly once, including when the slide itself threw.
        EXPECT_EQ(std::count(log.begin(), log.end(), "restore"), 1) << c.what;
        EXPECT_EQ(log.back(), "restore") << c.what;
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << c.what;
        // CaptureFileName gives a bare name, so this checks the working directory for a stray file
        // when no folder is given.
        EXPECT_FALSE(QFile::exists(CaptureFileName(now))) << c.what << ": written to the working folder";
        // A failure must not leave the selection window open as a modal.
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
    }
}
