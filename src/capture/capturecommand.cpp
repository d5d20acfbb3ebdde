#include "capturecommand.h"

#include "capturefilename.h"
#include "tasgscreencapture.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <stdexcept>

namespace {

QString captureToFile(const CaptureCommandContext &context) {
    if (context.SlideToolbarAway)
        context.SlideToolbarAway();
    if (!context.capture)
        throw std::logic_error("capture command without a capture component");
    TASGScreenCapture &capture = *context.capture;
    capture.setMinimize(false);
    capture.setAuto(false);
    const std::optional<QImage> captured = capture.CaptureRect();
    if (!captured || captured->isNull())
        return QString();
    const QImage image = *captured;

    // One reading of the clock, so that a capture at midnight cannot mix two days.
    const QDateTime now = context.clock ? context.clock() : QDateTime::currentDateTime();
    QString folder = context.CapturesFolder ? context.CapturesFolder() : QString();
    // Never fall back to the working folder, where the user would not find the picture.
    if (folder.isEmpty())
        throw std::runtime_error("No captures folder to write the capture to");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    const QString path = folder + CaptureFileName(now);

    // Written beside the target and renamed over it, so a failed write never leaves a
    // truncated picture or destroys an earlier capture of the same name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot write the capture %1: %2").arg(path, file.errorString()).toStdString());
    QImageWriter writer(&file, "png");
    writer.setCompression(pngWriterCompression(CapturePngLevel));
    if (!writer.write(image)) {
        file.cancelWriting();
        throw std::runtime_error(
            QStringLiteral("Cannot write the capture %1: %2").arg(path, writer.errorString()).toStdString());
    }
    if (!file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot write the capture %1: %2").arg(path, file.errorString()).toStdString());
    return path;
}

} // namespace

int pngWriterCompression(int level) {
    return (qBound(0, level, 9) * 91 + 8) / 9;
}

QString RunCaptureCommand(const CaptureCommandContext &context) {
    QString path;
    try {
        path = captureToFile(context);
    } catch (...) {
        if (context.RestoreToolbarPosition)
            context.RestoreToolbarPosition();
        throw;
    }
    if (context.RestoreToolbarPosition)
        context.RestoreToolbarPosition();
    return path;
}
