#pragma once

#include "screenreader.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The screen capture component: grabs the whole desktop, or a rectangle that the user
// drags over a frozen picture of it, keeps the last result and can put it on the clipboard.
class TASGScreenCapture : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Auto READ Auto WRITE setAuto)
    Q_PROPERTY(int Delay READ Delay WRITE setDelay)
    Q_PROPERTY(bool Minimize READ Minimize WRITE setMinimize)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
  public:
    // Without a reader the primary screen is read through QScreen.
    explicit TASGScreenCapture(QObject *owner = nullptr, std::unique_ptr<ScreenReader> reader = nullptr);
    ~TASGScreenCapture() override;

    // After a capture, put the image on the clipboard.
    bool Auto() const { return autoCopy; }
    void setAuto(bool value) { autoCopy = value; }
    // Milliseconds to wait before a capture starts and, for CaptureRect, again after the
    // selection. The waits block the calling thread and run no events.
    int Delay() const { return delayMs; }
    void setDelay(int value) { delayMs = value; }
    // Minimise the application's windows while capturing, restore them afterwards.
    bool Minimize() const { return minimize; }
    void setMinimize(bool value) { minimize = value; }
    QString Version() const;
    // The version is fixed; assigning to it does nothing.
    void setVersion(const QString &) {}

    // The whole primary screen; a null image when the screen cannot be read.
    QImage CaptureDesktop();
    // The rectangle the user selected, or nothing when the selection window was closed
    // without one (Escape) or the selection had no area.
    std::optional<QImage> CaptureRect();
    void CopyBitmapToClipboard();

    const QImage &LastCapture() const { return lastCapture; }
    ScreenReader &screenReader() { return *reader; }
    void setScreenReader(std::unique_ptr<ScreenReader> newReader);

  signals:
    // Raised after every successful capture.
    void OnCapture();

  private:
    void waitDelay() const;

    std::unique_ptr<ScreenReader> reader;
    QImage lastCapture;
    bool autoCopy = true;
    int delayMs = 500;
    bool minimize = true;
};
