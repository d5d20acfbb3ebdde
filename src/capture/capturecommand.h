#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class TASGScreenCapture;

// What the toolbar's Capture command needs from the toolbar and the configuration.
struct CaptureCommandContext {
    // Moves the toolbar below the screen and lets the move be painted.
    std::function<void()> SlideToolbarAway;
    // Brings the toolbar back to where SlideToolbarAway found it.
    std::function<void()> RestoreToolbarPosition;
    // The captures folder, created when missing.
    std::function<QString()> CapturesFolder;
    TASGScreenCapture *capture = nullptr;
    // The time that names the file; the current local time when empty.
    std::function<QDateTime()> clock;
};

// zlib level of capture files: level 1 writes a full screen two to three times faster
// than the default level for a file about a third larger.
constexpr int CapturePngLevel = 1;

// The QImageWriter compression value that makes its PNG writer use zlib `level` (0 to 9):
// the writer takes 0 to 100 and scales it down to zlib's range.
int pngWriterCompression(int level);

// The body of the toolbar's Capture command: steps the toolbar aside, lets the user drag a
// rectangle over the frozen screen and writes it as a dated PNG into the captures folder,
// replacing a file of the same name. Returns the path written, or an empty string when the
// user cancelled or selected nothing with an area. The toolbar is put back on every path;
// a file that cannot be written throws std::runtime_error for the program's error report.
QString RunCaptureCommand(const CaptureCommandContext &context);
