#include "tasgscreencapture.h"

#include "qtscreenreader.h"
#include "tcapturerectform.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

// Minimises the application's visible windows for its lifetime and puts each one back
// in the state it had, also when the capture fails on the way.
class ApplicationMinimizer {
  public:
    explicit ApplicationMinimizer(bool enabled) {
        if (!enabled)
            return;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (!w->isVisible() || (w->windowStates() & Qt::WindowMinimized))
                continue;
            windows.emplace_back(w, w->windowStates());
            w->setWindowStates(w->windowStates() | Qt::WindowMinimized);
        }
        // Hand the requests to the window system before the blocking wait.
        if (!windows.empty())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~ApplicationMinimizer() {
        for (auto &[w, states] : windows) {
            if (!w)
                continue;
            w->setWindowStates(states);
            // A window that answers minimising by hiding itself comes back as well.
            if (!w->isVisible())
                w->setVisible(true);
        }
    }
    ApplicationMinimizer(const ApplicationMinimizer &) = delete;
    ApplicationMinimizer &operator=(const ApplicationMinimizer &) = delete;

  private:
    std::vector<std::pair<QPointer<QWindow>, Qt::WindowStates>> windows;
};

} // namespace

TASGScreenCapture::TASGScreenCapture(QObject *owner, std::unique_ptr<ScreenReader> screenReader)
    : QObject(owner), reader(screenReader ? std::move(screenReader) : std::make_unique<QtScreenReader>()) {}

TASGScreenCapture::~TASGScreenCapture() = default;

QString TASGScreenCapture::Version() const {
    return QStringLiteral("TASGScreenCapture v1.0");
}

void TASGScreenCapture::setScreenReader(std::unique_ptr<ScreenReader> newReader) {
    reader = newReader ? std::move(newReader) : std::make_unique<QtScreenReader>();
}

void TASGScreenCapture::waitDelay() const {
    if (delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(delayMs));
}

QImage TASGScreenCapture::CaptureDesktop() {
    ApplicationMinimizer minimized(minimize);
    waitDelay();
    const QImage screen = reader->readScreen();
    if (screen.isNull())
        return QImage();
    lastCapture = screen;
    if (autoCopy)
        CopyBitmapToClipboard();
    emit OnCapture();
    return lastCapture;
}

std::optional<QImage> TASGScreenCapture::CaptureRect() {
    ApplicationMinimizer minimized(minimize);
    waitDelay();
    TCaptureRectForm form(*reader);
    const int result = form.exec();
    // A selection without area is no capture: it must neither replace the last capture
    // nor wipe the clipboard with an empty picture.
    if (result != QDialog::Accepted || form.CapturedImage.isNull())
        return std::nullopt;
    waitDelay();
    lastCapture = form.CapturedImage;
    if (autoCopy)
        CopyBitmapToClipboard();
    emit OnCapture();
    return lastCapture;
}

void TASGScreenCapture::CopyBitmapToClipboard() {
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(lastCapture);
}
