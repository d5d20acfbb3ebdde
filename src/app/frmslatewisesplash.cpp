/*
 * Builds and manages the single start-up splash window. BuildSplashContent places the picture and
 * the version label in a fixed-size window and cuts the window down to the picture's opaque pixels
 * through ShapedWindow. The splash constructor calls it and then centres itself on the primary
 * screen. ShowSplash, HideSplash and SlatewiseSplash share one guarded pointer, so the splash is
 * made on first show, destroyed on hide and reads as null in between.
 */
#include "frmslatewisesplash.h"

#include "artwork.h"
#include "shapedwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {
// As a QPointer it reads null as soon as the widget is destroyed, whoever deletes it.
QPointer<TfrmSlatewiseSplash> theSplash;

const QSize kClientSize(599, 510);
} // namespace

void BuildSplashContent(QWidget *window, QLabel *&imgSplash, QLabel *&lblVersion) {
    const QPixmap picture = Artwork::SplashPicture();
    imgSplash = new QLabel(window);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setPixmap(picture);
    imgSplash->setGeometry(0, 0, 600, 402);

    lblVersion = new QLabel(window);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    lblVersion->setFont(font);
    lblVersion->setStyleSheet(QStringLiteral("color: #494949; background: transparent;"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion->setText(QStringLiteral("1.00"));
    lblVersion->adjustSize();
    // adjustSize fits the label to its text before the move, so its left edge sits at x 525 and
    // longer text grows to the right.
    lblVersion->move(525, 83);

    window->setFixedSize(kClientSize);
    ShapedWindow::Prepare(window);
    // The region is taken at (0, 0) because the picture label sits at the window's origin.
    ShapedWindow::SetVisibleRegion(window, ShapedWindow::OpaqueRegion(picture, QPoint(0, 0)));
}

TfrmSlatewiseSplash::TfrmSlatewiseSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSlatewiseSplash"));
    setWindowTitle(QStringLiteral("Slatewise - starting"));
    BuildSplashContent(this, imgSplash, lblVersion);
    // Subtracting the window's own centre from the screen's centre makes the two coincide; with no
    // primary screen the window keeps its position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void ShowSplash() {
    if (!theSplash)
        theSplash = new TfrmSlatewiseSplash;
    theSplash->lblVersion->setText(QStringLiteral("1.00"));
    theSplash->show();
    theSplash->repaint();
    theSplash->raise();
    // Showing, repainting at once and handling pending events puts the picture on screen even if
    // the caller does not return to the event loop soon.
    QCoreApplication::processEvents();
}

void HideSplash() {
    if (!theSplash)
        return;
    theSplash->hide();
    delete theSplash.data();
    theSplash = nullptr;
}

TfrmSlatewiseSplash *SlatewiseSplash() {
    return theSplash.data();
}
