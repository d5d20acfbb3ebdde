#include "windowstacking.h"

#include "x11windows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace {

TWindowStacking *instance = nullptr;

bool bypasses(const QWidget *w) {
    return w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

// Hints, menus and the like come and go on their own and are never restacked.
bool isTransientKind(const QWidget *w) {
    const Qt::WindowType type = w->windowType();
    return type == Qt::ToolTip || type == Qt::Popup || type == Qt::SplashScreen || type == Qt::Desktop;
}

} // namespace

TWindowStacking::TWindowStacking(QObject *parent) : QObject(parent) {
    instance = this;
    // Our own dialogs, not a desktop's native ones, so that every one of them passes here.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TWindowStacking::~TWindowStacking() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (instance == this)
        instance = nullptr;
}

TWindowStacking *TWindowStacking::Instance() {
    return instance;
}

void TWindowStacking::KeepDialogsOnTop() {
    if (instance)
        instance->restack();
}

bool TWindowStacking::IsDialog(const QWidget *window) {
    if (!window || !window->isWindow() || isTransientKind(window) || bypasses(window))
        return false;
    return qobject_cast<const QDialog *>(window) || window->isModal() || window->windowType() == Qt::Dialog;
}

QList<QWidget *> TWindowStacking::OpenDialogs() const {
    QList<QWidget *> open;
    for (const QPointer<QWidget> &d : dialogs) {
        if (d && d->isVisible())
            open.append(d);
    }
    return open;
}

bool TWindowStacking::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && !isTransientKind(w)) {
            w->setAttribute(Qt::WA_AlwaysShowToolTips);
            if (IsDialog(w))
                dialogShown(w);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TWindowStacking::dialogShown(QWidget *dialog) {
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                                 [dialog](const QPointer<QWidget> &d) { return !d || d == dialog; }),
                  dialogs.end());
    dialogs.emplace_back(dialog);
    const QPointer<QWidget> guard(dialog);
    auto bringUp = [this, guard] {
        // Only the latest dialog: raising an earlier one would cover a dialog it opened.
        const QList<QWidget *> open = OpenDialogs();
        if (!guard || open.isEmpty() || open.last() != guard)
            return;
        guard->raise();
        guard->activateWindow();
        restack();
    };
    // The window manager frames and maps the dialog some time after Qt shows it; the
    // bypassing windows are put below it once it exists and again once it is framed.
    QTimer::singleShot(0, this, bringUp);
    QTimer::singleShot(150, this, bringUp);
    QTimer::singleShot(500, this, bringUp);
}

void TWindowStacking::restack() {
    const QList<QWidget *> open = OpenDialogs();
    if (open.isEmpty())
        return;
    // Below the lowest open dialog, so that every open dialog stays above them.
    QWidget *lowest = open.first();
    if (!lowest->windowHandle())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == lowest || !bypasses(w) || isTransientKind(w) || !w->windowHandle())
            continue;
        X11Windows::StackBelow(w->winId(), lowest->winId());
    }
}
