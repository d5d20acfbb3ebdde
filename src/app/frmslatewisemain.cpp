#include "frmslatewisemain.h"

#include "appinstances.h"
#include "applogging.h"
#include "artwork.h"
#include "filetyperegistration.h"
#include "frmslatewiseabout.h"
#include "frmslatewisedraw.h"
#include "frmslatewisesplash.h"
#include "kxpanel.h"
#include "pagespanelcontroller.h"
#include "slatewiseconfiguration.h"
#include "toolbarmetrics.h"
#include "swtoolbar.h"
#include "toolbarpropertyhost.h"
#include "windowstacking.h"
#include "x11windows.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {
const QString kExternalPanel = QStringLiteral("Frentec_Panel");
}

TfrmSlatewiseMain::TfrmSlatewiseMain(const QStringList &arguments, TAppInstances *instances, QWidget *parent)
    // Kept out of the window manager's hands: a manager would keep part of a window moved
    // below the screen in view and would stack the focused full-screen overlay above it.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
      commandLine(arguments) {
    tmrHideSplash = MakeOneShotTimer("tmrHideSplash", 2000, &TfrmSlatewiseMain::tmrHideSplashTimer);
    tmrActivateTaskBar =
        MakeOneShotTimer("tmrActivateTaskBar", 1000, &TfrmSlatewiseMain::tmrActivateTaskBarTimer);

    if (instances)
        connect(instances, &TAppInstances::CmdLineReceived, this,
                &TfrmSlatewiseMain::JvAppInstancesCmdLineReceived);

    BuildWindow();
    move(496, 0);
    resize(ToolbarMetrics::MainBarWidth, ToolbarMetrics::MainBarHeight);
    CreateWorkingModeParts();
    FormCreate();
}

QTimer *TfrmSlatewiseMain::MakeOneShotTimer(const char *name, int interval,
                                            void (TfrmSlatewiseMain::*slot)()) {
    auto *timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, slot);
    return timer;
}

TfrmSlatewiseMain::~TfrmSlatewiseMain() {
    FormDestroy();
    FreePropertyBindings();
    delete PropertyHost; // after the bindings that use it
    FreeDocument();
}

void TfrmSlatewiseMain::FormCreate() {
    UpdateCaption();
    CurrentLayoutName.clear();
    HideExternalPanel();
    CreateDocument();
    CreatePropertyBindings();
    tmrHideSplash->start();
    PressButton(btnMouse);
    RegisterFileTypes();
    qCInfo(lcStartup) << "toolbar created";
}

void TfrmSlatewiseMain::FormShow() {
    BringToolbarToFront();
    // Taskbar activation and the command-line document belong to the first showing only;
    // a toolbar shown again after the minimise request must not open the document twice.
    if (shownOnce)
        return;
    shownOnce = true;
    tmrActivateTaskBar->start();
    qCInfo(lcStartup) << "toolbar shown";
}

void TfrmSlatewiseMain::FormDestroy() {
    if (destroyed)
        return;
    destroyed = true;
    if (auto *about = TfrmSlatewiseAbout::Instance())
        delete about;
    HideTrash();
    delete PagesPanel;
    PagesPanel = nullptr;
    delete frmDraw;
    frmDraw = nullptr;
    pnlDraw = nullptr;
    ShowExternalPanel();
}

void TfrmSlatewiseMain::UpdateCaption() {
    lblCaption->setText(QStringLiteral("Slatewise 1.00"));
}

void TfrmSlatewiseMain::RegisterFileTypes() {
    // Silent by design: a desktop that refuses the registration must not stop the start.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (TFileTypeRegistration::Write(dataHome, QCoreApplication::applicationFilePath(),
                                     Artwork::IconSource(QStringLiteral("slatewise"))))
        TFileTypeRegistration::UpdateDatabases(dataHome);
    qCInfo(lcStartup) << "file types registered under" << dataHome;
}

void TfrmSlatewiseMain::HideExternalPanel() {
    X11Windows::HideTopLevelWindow(kExternalPanel);
}

void TfrmSlatewiseMain::ShowExternalPanel() {
    X11Windows::ShowTopLevelWindow(kExternalPanel);
}

void TfrmSlatewiseMain::tmrActivateTaskBarTimer() {
    tmrActivateTaskBar->stop();
    X11Windows::ActivateTaskBar();
    qCInfo(lcStartup) << "activation timer";
    if (commandLine.isEmpty())
        return;
    const QFileInfo file(commandLine.first());
    if (!commandLine.first().isEmpty() && file.isFile())
        OpenDocumentFile(file.absoluteFilePath());
}

void TfrmSlatewiseMain::tmrHideSplashTimer() {
    tmrHideSplash->stop();
    HideSplash();
    qCInfo(lcStartup) << "splash hidden";
}

void TfrmSlatewiseMain::JvAppInstancesCmdLineReceived(const QStringList &arguments,
                                                      const QString &workingFolder) {
    qCInfo(lcStartup) << "command line received:" << arguments;
    // A later start is the user asking for the program: a toolbar hidden by the minimise
    // request comes back.
    if (isHidden()) {
        show();
        if (parking.IsParked())
            move(x(), parking.Unpark(y()));
    }
    if (autoParked)
        EndAutoHide();
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return;
    const QFileInfo file(QDir(workingFolder).absoluteFilePath(arguments.first()));
    if (file.isFile())
        OpenDocumentFile(file.absoluteFilePath());
}

// --- placement

int TfrmSlatewiseMain::ParkedTop() const {
    // Below every monitor, so that a monitor under the primary one does not show it either.
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desktop = s ? s->virtualGeometry() : QRect(0, 0, 0, 0);
    return desktop.y() + desktop.height() + 10;
}

void TfrmSlatewiseMain::BringToolbarToFront() {
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (wasVisible)
            show();
    }
    raise();
    TWindowStacking::KeepDialogsOnTop();
}

void TfrmSlatewiseMain::SlideToolbarAway() {
    GrabTop = y();
    move(x(), ParkedTop());
    QCoreApplication::processEvents();
    QThread::msleep(50);
    QCoreApplication::processEvents();
}

void TfrmSlatewiseMain::RestoreToolbarPosition() {
    QCoreApplication::processEvents();
    move(x(), GrabTop);
    QCoreApplication::processEvents();
}

void TfrmSlatewiseMain::mnuTrayHideShowClick() {
    if (isHidden()) {
        // Hidden by the minimise request: "Hide / Show" brings it back on screen.
        show();
        move(x(), parking.Unpark(y()));
        BringToolbarToFront();
        return;
    }
    // Parked for a drag: the user asks for it back.
    if (autoParked) {
        EndAutoHide();
        return;
    }
    move(x(), parking.Toggle(y(), ParkedTop()));
}

void TfrmSlatewiseMain::JvTrayIconDblClick() {
    mnuTrayHideShowClick();
}

void TfrmSlatewiseMain::btnCloseClick() {
    close();
}

void TfrmSlatewiseMain::Close1Click() {
    close();
}

void TfrmSlatewiseMain::btnKeyboardClick() {
    const QString command = Configuration ? Configuration->KeyboardCommand() : QStringLiteral("onboard");
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty())
        return;
    const QString program = parts.takeFirst();
    // No shell, no waiting; a missing keyboard program is simply not started.
    QProcess::startDetached(program, parts);
}

void TfrmSlatewiseMain::btnAboutClick() {
    TfrmSlatewiseAbout::ShowAbout();
}

// --- bars

TSwToolBar *TfrmSlatewiseMain::Bar(const QString &lookupName) const {
    for (TSwToolBar *bar : bars) {
        if (bar->objectName() == lookupName)
            return bar;
    }
    return nullptr;
}

void TfrmSlatewiseMain::PressButton(QAction *button) {
    if (button->isCheckable())
        button->setChecked(true);
    emit button->triggered(button->isChecked());
}

// --- events

void TfrmSlatewiseMain::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmSlatewiseMain::closeEvent(QCloseEvent *event) {
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        event->ignore();
        return;
    }
    event->accept();
    // The toolbar is the main window: closing it ends the program. exit(), not quit(): quit
    // would close every other window first, and the overlay would ask about saving again.
    QCoreApplication::exit(0);
}

void TfrmSlatewiseMain::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // A minimise request hides the toolbar instead; the tray icon stays.
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
    }
}

void TfrmSlatewiseMain::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    LayoutWindow();
}
