#include "frmslatewiseabout.h"

#include "frmslatewisesplash.h"
#include "shapedwindow.h"
#include "windowdrag.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
QPointer<TfrmSlatewiseAbout> theAbout;
}

TfrmSlatewiseAbout::TfrmSlatewiseAbout(QWidget *parent)
    // Past the window manager like the toolbar that opens it: a managed window stays below
    // the full-screen overlay. It has a drag of its own and needs no frame.
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint) {
    setObjectName(QStringLiteral("frmSlatewiseAbout"));
    setWindowTitle(QStringLiteral("About Slatewise"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    btnAboutClose = new QPushButton(QStringLiteral("Close"), this);
    btnAboutClose->setObjectName(QStringLiteral("btnAboutClose"));
    btnAboutClose->setDefault(true);
    btnAboutClose->setAutoDefault(true);
    btnAboutClose->setFixedSize(88, 26);
    connect(btnAboutClose, &QPushButton::clicked, this, &QDialog::close);

    BuildSplashContent(this, imgSplash, lblVersion);
    // Near the bottom right of the picture, so it stays on what the window shows.
    btnAboutClose->move(600 - 88 - 24, 402 - 26 - 22);
    btnAboutClose->raise();

    auto *drag = new TWindowDrag(this);
    drag->AddHandle(imgSplash);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmSlatewiseAbout *TfrmSlatewiseAbout::ShowAbout() {
    if (theAbout)
        return theAbout;
    theAbout = new TfrmSlatewiseAbout;
    theAbout->lblVersion->setText(QStringLiteral("1.00"));
    theAbout->show();
    theAbout->repaint();
    theAbout->raise();
    theAbout->activateWindow();
    QCoreApplication::processEvents();
    return theAbout;
}

TfrmSlatewiseAbout *TfrmSlatewiseAbout::Instance() {
    return theAbout.data();
}
