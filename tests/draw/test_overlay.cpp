// The overlay window: its settings, its size when shown and its close query.
#include "frmslatewisedraw.h"
#include "kxdrawpanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Checks what the constructor alone sets up: the form is never shown here, so its size is not
// tested, and the panel's object-creation timer must not be running before any drawing.
TEST(Overlay, SettingsAsTheFormGivesThem) {
    TfrmSlatewiseDraw form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("frmSlatewiseDraw"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.parentWidget(), nullptr);
    TkxDrawPanel *p = form.pnlDraw;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parentWidget(), &form);
    EXPECT_TRUE(p->UseForFullScreen);
    EXPECT_TRUE(p->Transparent());
    EXPECT_FALSE(p->UseStyle());
    EXPECT_EQ(p->OperationMode(), dpomVect);
    EXPECT_EQ(p->UndoLimit(), 50);
    EXPECT_TRUE(p->layer()->autoUndo());
    EXPECT_TRUE(p->DrawAntiAlias());
    EXPECT_FALSE(p->PaintTimerToCreateObject->isActive());
}

// The full-screen size is the primary screen plus one pixel each way, placed at the origin; for a
// 1920x1080 screen the form must be QRect(0, 0, 1921, 1081), and the panel and its IEVect child
// both match the form's own rect.
TEST(Overlay, ShownItCoversTheScreenAndOnePixelMoreAndKeepsItsUndo) {
    TfrmSlatewiseDraw form;
    form.show();
    // Waiting for exposure makes the checks see the geometry the form applies when it is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form.geometry(), QRect(0, 0, screen.width() + 1, screen.height() + 1));
    EXPECT_EQ(form.pnlDraw->geometry(), form.rect()) << "the panel fills the form";
    EXPECT_EQ(form.pnlDraw->IEVect->geometry(), form.rect());
    EXPECT_TRUE(form.pnlDraw->IEVect->isVisible());
    EXPECT_EQ(form.pnlDraw->UndoLimit(), 50);

    // Shown again after being moved and hidden: back to the whole screen.
    form.hide();
    // The form is moved and shrunk while hidden, so the next check only passes if the full-screen
    // size is applied on every show and not just the first one.
    form.setGeometry(50, 60, 300, 200);
    form.show();
    EXPECT_EQ(form.geometry(), QRect(0, 0, screen.width() + 1, screen.height() + 1));
}

TEST(Overlay, CloseAsksTheToolbarAndEndsTheProgramOnlyWhenAllowed) {
    // Qt's quit-on-last-window rule is turned off. An exec() that returns 0 then shows the form
    // itself ended the program, and the old setting is restored at the end for later tests.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    TfrmSlatewiseDraw form;
    form.show();
    int asked = 0;
    form.CloseQuery = [&] {
        ++asked;
        return false;
    };
    // close() returns false when the close is refused, and the query is asked once per attempt.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.isVisible()) << "Cancel keeps the program running";

    form.CloseQuery = [&] {
        ++asked;
        return true;
    };
    // The approved close is posted to run inside exec(). If it fails to end the loop, the 5-second
    // timer ends it with 7, so the test fails instead of hanging.
    QTimer::singleShot(0, &form, [&] { form.close(); });
    // Ends the loop with another code if the close did not.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(asked, 2);
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
}

} // namespace
