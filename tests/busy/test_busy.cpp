/*
 * Exercises the busy display, which is a counted progress window. ShowBusy opens it on the first
 * call, and the HideBusy that brings the count back to zero closes it. The file also covers the
 * clip each kind writes into a per-instance folder under the temporary path, and the pairing that
 * BeginBusy, EndBusy and BusyScope keep between the display, the wait cursor and their callbacks.
 * The Busy fixture calls InitializeBusy on a fresh QTemporaryDir before each test and FinalizeBusy
 * after it, so the globals BusyCount, BusyWindow and AnimFolder start from a known state. Helpers
 * compare written clips with the source GIFs and derive the expected window rectangles from the
 * primary screen.
 */
#include "busy.h"
#include "busyscope.h"
#include "frmslatewiseprogress.h"
#include "kxstorageitem.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An unreadable or missing file gives an empty array, so a comparison against it fails instead of
// throwing.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper, not from the calling test, and the write is
// skipped.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// SW_CLIPS_DIR is a string literal, joined with the slash at compile time.
QString clipSource(const char *name) {
    return QStringLiteral(SW_CLIPS_DIR "/") + QLatin1String(name);
}

// Alpha is ignored. For example, actual (140,185,10) against (136,192,2) with tolerance 12 passes,
// since the differences are 4, 7 and 8.
bool near(QRgb actual, QColor expected, int tolerance) {
    const QColor a(actual);
    return qAbs(a.red() - expected.red()) <= tolerance && qAbs(a.green() - expected.green()) <= tolerance &&
           qAbs(a.blue() - expected.blue()) <= tolerance;
}

// The expected whole-screen geometry is one pixel wider and taller than the primary screen. A
// 1920x1080 screen at (0,0) gives QRect(0,0,1921,1081).
QRect fullScreen() {
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QRect(s.topLeft(), s.size() + QSize(1, 1));
}

// Panel-only kinds expect the panel rectangle computed for the full-screen size, shifted to the
// screen's origin.
QRect panelOnly() {
    return TfrmSlatewiseProgress::PanelBoundsIn(fullScreen().size()).translated(fullScreen().topLeft());
}

// Each test gets its own temporary folder, so the clip folder is private and checkable.
class Busy : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        InitializeBusy(temp.path() + "/");
        // The first clip folder taken under a fresh base is its subfolder "0".
        ASSERT_EQ(AnimFolder, temp.path() + "/0/");
    }
    void TearDown() override {
        FinalizeBusy();
        // The raiser is cleared so that a lambda holding a finished test's local counter by
        // reference is not kept.
        SetBusyMainWindowRaiser({});
    }
    // This is the fallback when no clip plays: the window shrinks to the panel, the panel sits at
    // the origin, the animation is hidden and the movie is stopped.
    void expectPanelOnlyWithoutClip(TfrmSlatewiseProgress *w) {
        EXPECT_EQ(w->geometry(), panelOnly());
        EXPECT_EQ(w->pnlProgressMain->pos(), QPoint(0, 0));
        EXPECT_TRUE(w->animProgress->isHidden());
        EXPECT_EQ(w->Movie()->state(), QMovie::NotRunning);
    }

    // Destroyed after TearDown, so FinalizeBusy runs while the folder still exists.
    QTemporaryDir temp;
};

} // namespace

TEST_F(Busy, NestedDisplaysShareOneWindow) {
    int raised = 0;
    SetBusyMainWindowRaiser([&] { ++raised; });

    ShowBusy(BusyMessage(SPreparing), bkLoading);
    TfrmSlatewiseProgress *window = BusyWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblProgressInfo->text(), "Preparing...");

    ShowBusy(BusyMessage(SChangingPage), bkDecompress); // only counts
    EXPECT_EQ(BusyCount, 2);
    EXPECT_EQ(BusyWindow, window);
    EXPECT_EQ(window->lblProgressInfo->text(), "Preparing...");
    // The window still fills the screen, so the panel-only bounds of bkDecompress were not applied
    // by the nested call.
    EXPECT_EQ(window->geometry(), fullScreen());

    SetBusyText(BusyMessage(SLoadingFile));
    EXPECT_EQ(window->lblProgressInfo->text(), "Loading file...");
    // After two displays and one text change, the raiser has run exactly once.
    EXPECT_EQ(raised, 1);

    // The count goes from 2 to 1 here; the window survives until the call that reaches zero.
    HideBusy();
    EXPECT_TRUE(IsBusy());
    EXPECT_EQ(BusyWindow, window);
    HideBusy();
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(BusyWindow, nullptr);

    // An unpaired hide neither goes below zero nor spoils the next display.
    HideBusy();
    EXPECT_EQ(BusyCount, 0);
    ShowBusy("again", bkDecompress);
    EXPECT_NE(BusyWindow, nullptr);
    HideBusy();
    EXPECT_EQ(BusyWindow, nullptr);
}

// With no window open, setting text creates no window and does not raise the main window.
TEST_F(Busy, SetBusyTextWithoutWindowDoesNothing) {
    int raised = 0;
    SetBusyMainWindowRaiser([&] { ++raised; });
    SetBusyText("Saving file...");
    EXPECT_EQ(BusyWindow, nullptr);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(IsBusy());
}

// Loading and saving fill the screen and decompress shows only the panel; each kind names its clip
// file and the GIF it must equal.
TEST_F(Busy, EachKindPlaysItsClipInItsBounds) {
    const struct {
        int kind;
        const char *clipFile;
        const char *source;
        bool wholeScreen;
    } cases[] = {
        {bkLoading, "animLoading.avi", "loading.gif", true},
        {bkSaving, "animSaving.avi", "saving.gif", true},
        {bkDecompress, "animDecompress.avi", "decompress.gif", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ShowBusy("Preparing...", c.kind);
        TfrmSlatewiseProgress *w = BusyWindow;
        ASSERT_NE(w, nullptr);

        // The clip was written from the storage carried in the program, unchanged.
        const QString clip = AnimFolder + c.clipFile;
        ASSERT_TRUE(QFile::exists(clip));
        // The .avi clip must be byte for byte the source GIF.
        EXPECT_EQ(readFile(clip), readFile(clipSource(c.source)));

        const QRect panel = TfrmSlatewiseProgress::PanelBoundsIn(fullScreen().size());
        if (c.wholeScreen) {
            EXPECT_EQ(w->geometry(), fullScreen());
            EXPECT_EQ(w->pnlProgressMain->geometry(), panel);
        } else {
            EXPECT_EQ(w->geometry(), panelOnly());
            EXPECT_EQ(w->pnlProgressMain->pos(), QPoint(0, 0));
        }
        // The panel keeps the same 280x118 size in both layouts.
        EXPECT_EQ(w->pnlProgressMain->size(), QSize(280, 118));

        EXPECT_EQ(w->Movie()->state(), QMovie::Running);
        EXPECT_FALSE(w->animProgress->isHidden());
        const QSize frame = QImage(clipSource(c.source)).size();
        EXPECT_EQ(w->animProgress->size(), frame);
        // The animation is centred in pnlAnimation with integer division. For example, a width of
        // 280 and a frame of 100 give x = 90.
        EXPECT_EQ(w->animProgress->x(), (w->pnlAnimation->width() - frame.width()) / 2);

        // Black around the panel, the green header and the white footer inside it.
        const QImage shot = w->grab().toImage();
        const QPoint p = w->pnlProgressMain->pos();
        if (c.wholeScreen) {
            // Only whole-screen windows have a black margin at (5,5); a panel-only window begins
            // with the panel itself.
            EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(Qt::black));
        }
        EXPECT_TRUE(near(shot.pixel(p + QPoint(3, 3)), QColor(136, 192, 2), 12)); // gradient start
        EXPECT_EQ(QColor(shot.pixel(p + QPoint(3, 112))), QColor(Qt::white));
        EXPECT_EQ(QColor(shot.pixel(p + QPoint(0, 50))), QColor(230, 230, 230));
        // Hiding each time returns the count to zero, so the next case builds a new window with
        // its own kind's bounds.
        HideBusy();
    }
}

// The clip file stays in AnimFolder after the window closes.
TEST_F(Busy, SecondDisplayReusesTheClipFile) {
    ShowBusy("Saving file...", bkSaving);
    HideBusy();
    const QString clip = AnimFolder + "animSaving.avi";
    ASSERT_TRUE(QFile::exists(clip));
    // Put another playable clip in its place: the next display must play that file.
    const QByteArray other = readFile(clipSource("decompress.gif"));
    writeFile(clip, other);

    // The replaced bytes are neither rewritten nor rejected: the second display plays the
    // decompress GIF's frame size.
    ShowBusy("Saving file...", bkSaving);
    EXPECT_EQ(readFile(clip), other);
    EXPECT_EQ(BusyWindow->Movie()->state(), QMovie::Running);
    EXPECT_EQ(BusyWindow->animProgress->size(), QImage(clipSource("decompress.gif")).size());
    HideBusy();
}

TEST_F(Busy, WithoutAPlayableClipOnlyThePanelAndMessageShow) {
    // A plain file used as a path component makes the folder under it impossible to create.
    QFile blocker(temp.filePath("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = AnimFolder;

    // Through ShowBusy: the clip cannot be written, or the file there is no clip.
    const struct {
        const char *what;
        QString animFolder;
        const char *garbageFile;
        int kind;
    } shown[] = {
        {"folder not writable", blocker.fileName() + "/sub/", nullptr, bkLoading},
        {"file is not a clip", folder, "animSaving.avi", bkSaving},
        {"unknown kind", folder, nullptr, 7},
    };
    for (const auto &c : shown) {
        SCOPED_TRACE(c.what);
        // AnimFolder is a plain global, so each case can point it elsewhere; it is restored below
        // so TearDown removes the real folder.
        AnimFolder = c.animFolder;
        if (c.garbageFile)
            writeFile(AnimFolder + c.garbageFile, "not a picture at all");
        ShowBusy("Loading file...", c.kind);
        ASSERT_NE(BusyWindow, nullptr);
        expectPanelOnlyWithoutClip(BusyWindow);
        EXPECT_EQ(BusyWindow->lblProgressInfo->text(), "Loading file...");
        EXPECT_FALSE(BusyWindow->lblProgressInfo->isHidden());
        HideBusy();
    }
    AnimFolder = folder;

    // Through the window's storage: the item is missing, or damaged.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged item" : "missing item");
        TfrmSlatewiseProgress w;
        TkxStoredItem *item = w.kxStorage.FindItem("fileLoading");
        ASSERT_NE(item, nullptr);
        // The damaged case keeps only the first half of the stored bytes; the missing case deletes
        // the item outright.
        if (damaged)
            item->SetStoredData(item->Data().left(item->Size() / 2));
        else
            w.kxStorage.StoredItems().Delete(item->Index());
        // The window's own storage is fed straight to LoadBusyAnimation, without ShowBusy.
        LoadBusyAnimation(&w, bkLoading);
        expectPanelOnlyWithoutClip(&w);
        // A failed extraction leaves no partial clip file behind.
        EXPECT_FALSE(QFile::exists(AnimFolder + "animLoading.avi"));
    }
}

// FinalizeBusy ends the display even with two unmatched shows, clears AnimFolder and deletes the
// folder with its clip.
TEST_F(Busy, FinalisationClosesTheWindowAndRemovesTheFolder) {
    const QString folder = AnimFolder;
    ShowBusy("Preparing...", bkLoading);
    ShowBusy("Preparing...", bkLoading);
    ASSERT_TRUE(QFile::exists(folder + "animLoading.avi"));
    FinalizeBusy();
    EXPECT_EQ(BusyCount, 0);
    EXPECT_EQ(BusyWindow, nullptr);
    EXPECT_TRUE(AnimFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(Busy, AnotherInstanceTakesTheNextFreeFolder) {
    // "1" is taken by a file, so the next candidate after the fixture's "0" is "2".
    writeFile(temp.filePath("1"), "taken by a file");
    const QString base = temp.path() + "/";
    const QString second = ChooseAnimFolder(base);
    EXPECT_EQ(second, temp.path() + "/2/");
    EXPECT_TRUE(QFileInfo(second).isDir());
    // Each call creates the folder it returns, so the following call skips it. The instance's own
    // AnimFolder is not changed by these calls.
    EXPECT_EQ(ChooseAnimFolder(base), temp.path() + "/3/");
    EXPECT_EQ(AnimFolder, temp.path() + "/0/");

    // A temporary folder that does not exist gives no clip folder, and no animation.
    const QString missing = temp.filePath("missing");
    EXPECT_EQ(ChooseAnimFolder(missing), QString());
    // Finalising first lets InitializeBusy start over with a base that does not exist.
    FinalizeBusy();
    InitializeBusy(missing);
    EXPECT_EQ(AnimFolder, QString());
    ShowBusy("Preparing...", bkLoading);
    expectPanelOnlyWithoutClip(BusyWindow);
    HideBusy();
}

TEST_F(Busy, BeginAndEndBusyPairTheCursorTheDisplayAndTheVectorLayer) {
    std::vector<std::string> log;
    // Each callback records whether the display was already or still busy when it ran.
    auto hide = [&] { log.push_back(std::string("hide ") + (IsBusy() ? "busy" : "idle")); };
    auto show = [&] { log.push_back(std::string("show ") + (IsBusy() ? "busy" : "idle")); };

    BeginBusy("Preparing...", bkLoading, hide);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A nested BeginBusy counts again and calls its callback again.
    BeginBusy("Changing page...", bkDecompress, hide);
    EndBusy(show);
    EXPECT_TRUE(IsBusy());
    // One EndBusy leaves both the display and the override cursor in place.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    EndBusy(show);
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Both hides ran while busy and both shows ran before the count reached zero.
    EXPECT_EQ(log, (std::vector<std::string>{"hide busy", "hide busy", "show busy", "show busy"}));

    // A failing operation inside a scope still ends the display and the wait cursor.
    try {
        // The end callback throws while the body's exception unwinds. The catch must still see the
        // body's message, and the checks below require the display and cursor to have ended.
        BusyScope scope("Saving file...", bkSaving, hide, [] { throw std::runtime_error("layer gone"); });
        EXPECT_TRUE(IsBusy());
        throw std::runtime_error("save failed");
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "save failed");
    }
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(BusyWindow, nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Ids 64550 to 64555 map to the six messages; the next id gives an empty string.
TEST(BusyMessages, TextsByTheirIds) {
    const struct {
        int id;
        const char *text;
    } cases[] = {
        {64550, "Changing page..."},
        {64551, "Preparing..."},
        {64552, "Updating toolbar settings..."},
        {64553, "Loading file..."},
        {64554, "Saving file..."},
        {64555, "Finishing..."},
        {64556, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BusyMessage(c.id), QString::fromLatin1(c.text)) << c.id;
}
