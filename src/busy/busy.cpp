/*
 * Keeps one busy window alive while nested busy displays are open. ShowBusy counts each display
 * and builds the window only for the outermost one, and HideBusy deletes it when the count returns
 * to zero. LoadBusyAnimation extracts the chosen clip from the window's kxStorage into AnimFolder
 * on first use, then plays it and sizes the window. BeginBusy and EndBusy wrap that pair with a
 * wait cursor and caller hooks. Before InitializeBusy, AnimFolder is empty and every display falls
 * back to the bare panel.
 */
#include "busy.h"

#include "frmslatewiseprogress.h"
#include "kxstorageerror.h"
#include "kxstorageitem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <iterator>

qint32 BusyCount = 0;
TfrmSlatewiseProgress *BusyWindow = nullptr;
QString AnimFolder;

namespace {

// fileName is the name the clip gets in AnimFolder, and itemName is the entry looked up in the
// window's kxStorage. clipKinds is indexed by the busy kind, so its order must follow TBusyKind.
struct ClipKind {
    const char *fileName;
    const char *itemName;
};

// The clip files keep these names; their content is an animated GIF.
const ClipKind clipKinds[] = {
    {"animLoading.avi", "fileLoading"},
    {"animSaving.avi", "fileSaving"},
    {"animDecompress.avi", "fileDecompress"},
};

std::function<void()> mainWindowRaiser;
int waitCursors = 0; // override cursors pushed by BeginBusy and not yet popped

QRect fullScreenBounds() {
    QRect screen(0, 0, 1024, 768);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        screen = s->geometry();
    // Falls back to 1024x768 without a primary screen, then grows by one pixel each way: a
    // 1920x1080 screen at (0,0) gives a 1921x1081 rectangle at (0,0).
    return QRect(screen.topLeft(), QSize(screen.width() + 1, screen.height() + 1));
}

// The window shrinks to the panel, which it shows at the place it has on the full screen.
void showPanelOnly(TfrmSlatewiseProgress *window, const QRect &fullScreen) {
    // The panel bounds are computed for the screen size and then shifted by the screen's origin,
    // so on a screen at (1920,0) a panel at (800,500) lands at (2720,500); the panel then moves to
    // the window's corner.
    const QRect panel = TfrmSlatewiseProgress::PanelBoundsIn(fullScreen.size());
    window->setGeometry(panel.translated(fullScreen.topLeft()));
    window->pnlProgressMain->move(0, 0);
}

} // namespace

QString BusyMessage(int Id) {
    switch (Id) {
    case SChangingPage:
        return QCoreApplication::translate("Busy", "Changing page...");
    case SPreparing:
        return QCoreApplication::translate("Busy", "Preparing...");
    case SUpdatingToolbarSettings:
        return QCoreApplication::translate("Busy", "Updating toolbar settings...");
    case SLoadingFile:
        return QCoreApplication::translate("Busy", "Loading file...");
    case SSavingFile:
        return QCoreApplication::translate("Busy", "Saving file...");
    case SFinishing:
        return QCoreApplication::translate("Busy", "Finishing...");
    default:
        return QString();
    }
}

QString ChooseAnimFolder(const QString &base) {
    // An unusable folder gives an empty path, which must not become the root folder.
    QString temp = base;
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return QString();
    if (!temp.endsWith(QLatin1Char('/')))
        temp += QLatin1Char('/');
    // mkdir fails on an existing folder, so two programs starting together never both
    // take the same number.
    for (int n = 0; n < 1000000; ++n) {
        // With base "/tmp/app" the candidates are "/tmp/app/0", "/tmp/app/1" and so on; if 0
        // exists and 1 is created, "/tmp/app/1/" is returned.
        const QString path = temp + QString::number(n);
        if (QFileInfo::exists(path))
            continue;
        if (QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return path + QLatin1Char('/');
        if (!QFileInfo::exists(path))
            break; // the temporary folder does not take new folders
    }
    return QString();
}

void InitializeBusy(const QString &base) {
    AnimFolder = ChooseAnimFolder(base);
}

void FinalizeBusy() {
    // The count is reset even while displays are open, so a later HideBusy finds nothing left to
    // close.
    BusyCount = 0;
    if (BusyWindow) {
        TfrmSlatewiseProgress *window = BusyWindow;
        BusyWindow = nullptr;
        window->hide();
        delete window;
    }
    if (!AnimFolder.isEmpty())
        QDir(AnimFolder).removeRecursively();
    AnimFolder.clear();
}

bool IsBusy() {
    return BusyCount > 0;
}

void ShowBusy(const QString &Text, int Kind) {
    // Every call counts, but only the outermost one builds the window; an inner call's Text and
    // Kind are ignored, though SetBusyText can still change the text.
    ++BusyCount;
    if (BusyWindow)
        return;
    BusyWindow = new TfrmSlatewiseProgress();
    LoadBusyAnimation(BusyWindow, Kind);
    BusyWindow->lblProgressInfo->setText(Text);
    BusyWindow->show();
    // Pumping events lets the window appear before the caller occupies the user-interface thread
    // with its work.
    QCoreApplication::processEvents();
    if (BusyWindow) { // a pumped event may have ended the display already
        BusyWindow->repaint();
        QCoreApplication::processEvents();
    }
}

void SetBusyText(const QString &Text) {
    if (!BusyWindow)
        return;
    BusyWindow->lblProgressInfo->setText(Text);
    BusyWindow->repaint();
    QCoreApplication::processEvents();
    if (mainWindowRaiser)
        mainWindowRaiser();
}

void HideBusy() {
    // An unpaired call must not take the count below zero, or the next display would
    // never end.
    if (BusyCount > 0)
        --BusyCount;
    // Inner displays end here; only the call that brings the count to zero closes the window.
    if (BusyCount > 0)
        return;
    TfrmSlatewiseProgress *window = BusyWindow;
    // BusyWindow is cleared before the window is hidden and deleted, so code that runs while it
    // goes away sees no window. The catch swallows every exception, so HideBusy never throws.
    BusyWindow = nullptr;
    try {
        if (window) {
            window->hide();
            delete window;
        }
    } catch (...) {
    }
}

void LoadBusyAnimation(TfrmSlatewiseProgress *Window, int Kind) {
    Window->ClearAnimation();
    const QRect fullScreen = fullScreenBounds();
    bool playing = false;
    try {
        // An out-of-range kind or an empty AnimFolder skips the clip and falls through to the
        // panel-only display below.
        if (Kind >= 0 && Kind < int(std::size(clipKinds)) && !AnimFolder.isEmpty()) {
            const ClipKind &clip = clipKinds[Kind];
            const QString path = AnimFolder + QLatin1String(clip.fileName);
            // Extraction happens once per folder; later displays of the same kind reuse the file.
            if (!QFileInfo::exists(path)) {
                TkxStoredItem *item = Window->kxStorage.FindItem(QLatin1String(clip.itemName));
                if (!item)
                    throw EkxStorageError("The clip is missing");
                item->ExtractToFile(path);
            }
            // For loading and saving, the window covers the whole screen and the panel sits inside
            // it; decompression shrinks the window back to the panel but keeps the clip.
            Window->setGeometry(fullScreen);
            Window->pnlProgressMain->setGeometry(TfrmSlatewiseProgress::PanelBoundsIn(fullScreen.size()));
            if (Kind == bkDecompress)
                showPanelOnly(Window, fullScreen);
            playing = Window->PlayAnimation(path);
        }
    } catch (const std::exception &) {
        playing = false;
    }
    if (!playing) {
        Window->ClearAnimation();
        showPanelOnly(Window, fullScreen);
        Window->animProgress->hide();
    }
}

void SetBusyMainWindowRaiser(std::function<void()> Raise) {
    mainWindowRaiser = std::move(Raise);
}

void BeginBusy(const QString &Text, int Kind, const std::function<void()> &HideVectorLayer) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Each pushed cursor is counted, so EndBusy restores only cursors that BeginBusy pushed onto
    // Qt's override-cursor stack.
    ++waitCursors;
    ShowBusy(Text, Kind);
    if (HideVectorLayer)
        HideVectorLayer();
}

void EndBusy(const std::function<void()> &ShowVectorLayer) {
    // finish runs on both paths: if ShowVectorLayer or a pumped event throws, the display and
    // cursor still end before the exception propagates.
    auto finish = [] {
        HideBusy();
        if (waitCursors > 0) {
            --waitCursors;
            QGuiApplication::restoreOverrideCursor();
        }
    };
    try {
        if (ShowVectorLayer)
            ShowVectorLayer();
        QCoreApplication::processEvents();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
