#pragma once

#include "e2esupport.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace e2e {

// How a held drag moves: in `steps` from start to end, with pauses around the press and
// after the release.
struct DragPace {
    int steps = 6;
    int beforePressMs = 50;
    int afterPressMs = 0;
    int afterReleaseMs = 300;
};

// The program on an X server of its own as a user meets it: the desktop picture on the
// root window, the toolbar found once it shows, and the steps the scenarios share.
class Session {
  public:
    bool startServer(bool withWindowManager);
    // Shows `picture` on the root window; `desktop` keeps it for comparisons.
    bool showDesktop(const QImage &picture);
    // Starts the program and waits until its toolbar shows and the splash has gone.
    bool startProgram(const QStringList &arguments = {}, const QString &workingFolder = QString());

    QRect toolbarRect() const;
    bool toolbarAtTop(int timeoutMs = 3000) const;
    bool overlayShown() const;
    void clickMainBar(int slot, int thenWaitMs = 0) const;
    // Clicks a drawing mode's button; true once the overlay shows and the toolbar is back on top.
    bool enterMode(int slot) const;
    // A held drag; `during` runs while the button is still down at the end point.
    void drag(const QPoint &from, const QPoint &to, const std::function<void()> &during = {},
              const DragPace &pace = {}) const;
    // A pen stroke through `points`, the button held down all the way.
    void stroke(const QList<QPoint> &points) const;
    // Keys go to `window` whatever the window manager does with the focus.
    void typeInto(const QString &window, const QString &text) const;
    // A file dialog titled `title` gets `path` typed into its name field; true once it closed.
    bool answerFileDialog(const QString &title, const QString &path) const;
    // Saves through the toolbar's Save dialog; the name gets the first file type's ".slate".
    // Returns the file written, empty when none was.
    QString saveLesson(const QString &nameWithoutExtension) const;
    // Clicks Capture and drags the rectangle from (100, 100) to (300, 250) on the selection
    // window. Returns the new file in the captures folder once it is fully written, empty
    // when none came within a few seconds.
    QString captureRectangle() const;
    // Keeps a screenshot among the test output, marked when a window manager ran.
    void saveShot(const QImage &shot, const QString &name) const;

    XServer x;
    AppRun app;
    QTemporaryDir folder;
    QImage desktop;
    QString toolbar;
};

} // namespace e2e
