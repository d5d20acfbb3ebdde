/*
 * Implements the drag-target trash window, the free functions that create, hit-test and destroy
 * it, and the deletion path a drop takes. ShowTrash creates the window only when the global
 * frmSlatewiseTrash is null, and keeps it there until HideTrashWindow clears the global and
 * deletes the window; the destructor also clears the global if it still points at this window.
 * While a drag moves over the window, takesDrag switches between the normal and the highlighted
 * picture label. A drop hands the dragged path to TrashDeleteFile, which deletes only when
 * TrashFileRules.MayDelete is set and agrees, and then reports through Deleted.
 */
#include "frmslatewisetrash.h"

#include "kxthumbnailview.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

TfrmSlatewiseTrash *frmSlatewiseTrash = nullptr;
TTrashFileRules TrashFileRules;

// At global scope: the resource's init function is declared there.
static void initTrashResource() {
    // Runs Q_INIT_RESOURCE only once, on the first picture request, however many labels ask for a
    // picture.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(trash);
        done = true;
    }
}

namespace {

const QColor kFill(0xD3, 0xD3, 0xD3);   // $00D3D3D3
const QColor kBorder(0x88, 0xC0, 0x02); // $0002C088
constexpr int kClient = 65;
constexpr int kPicture = 53;

// The artwork picture, or a plain drawn bin when it is missing.
QPixmap trashPicture(bool hot) {
    initTrashResource();
    QPixmap picture(hot ? QStringLiteral(":/pages/trash_hot.png") : QStringLiteral(":/pages/trash.png"));
    // A null pixmap means the resource has no such picture; the fallback below keeps the label
    // from being blank.
    if (!picture.isNull())
        return picture;
    // Fallback: a lid line and a bin body on a transparent kPicture-square pixmap, drawn in a
    // different pen colour when hot.
    QPixmap drawn(kPicture, kPicture);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hot ? QColor(0xC0, 0x20, 0x20) : QColor(0x50, 0x50, 0x50), 3));
    p.drawLine(12, 12, 41, 12);
    p.drawRect(15, 15, 23, 30);
    return drawn;
}

// Both labels share the same offset and size, so showing the hot one covers the normal one
// exactly; the translucent background lets the window's fill show around the picture.
QLabel *pictureLabel(QWidget *parent, const char *name, bool hot) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(6, 8, kPicture, kPicture);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setPixmap(trashPicture(hot));
    return label;
}

} // namespace

// The flags keep the trash frameless, on top, unfocusable and outside window-manager handling, so
// showing it during a drag does not take activation from the view being dragged from.
TfrmSlatewiseTrash::TfrmSlatewiseTrash(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setObjectName(QStringLiteral("frmSlatewiseTrash"));
    setWindowTitle(QStringLiteral("Slatewise trash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kClient, kClient);
    imgTrashNormal = pictureLabel(this, "imgTrashNormal", false);
    imgTrashHot = pictureLabel(this, "imgTrashHot", true);
    // The hot label starts hidden; IsHot reads this hidden flag, so the labels themselves hold the
    // highlight state.
    imgTrashHot->hide();
    setAcceptDrops(true);
}

TfrmSlatewiseTrash::~TfrmSlatewiseTrash() {
    // The global is cleared only when it still names this window, so deleting the trash by other
    // means leaves no dangling pointer.
    if (frmSlatewiseTrash == this)
        frmSlatewiseTrash = nullptr;
}

bool TfrmSlatewiseTrash::IsOverTrash(int X, int Y) {
    const QRect r = frameGeometry();
    // The comparisons are strict: for a window at left 100 and width 65, X = 100 and X = 165 are
    // both outside, and only 101 to 164 count.
    const bool over = r.left() < X && X < r.left() + r.width() && r.top() < Y && Y < r.top() + r.height();
    // Every hit test also sets the highlight, so repeated polling keeps the picture in step with
    // the cursor.
    if (over)
        SetTrashHot();
    else
        SetTrashNormal();
    return over;
}

void TfrmSlatewiseTrash::SetTrashHot() {
    imgTrashHot->show();
    // Raise keeps the hot picture above the normal one that it overlaps.
    imgTrashHot->raise();
}

void TfrmSlatewiseTrash::SetTrashNormal() {
    imgTrashHot->hide();
}

bool TfrmSlatewiseTrash::IsHot() const {
    return !imgTrashHot->isHidden();
}

void TfrmSlatewiseTrash::PlaceAtBottomCentre() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize s = screen->geometry().size();
    // Centred horizontally, with the bottom edge on the screen's bottom: on a 1920x1080 screen the
    // 65-pixel window goes to (927, 1015).
    move((s.width() - width()) / 2, s.height() - height());
}

void TfrmSlatewiseTrash::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), kFill);
    // A 5 pixel pen drawn inside the window, as a shape filling it would.
    const int pen = 5;
    p.setPen(QPen(kBorder, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by half the pen width: QRectF(2.5, 2.5, 60, 60) with a 5-pixel stroke
    // covers 0 to 65 exactly.
    p.drawRect(QRectF(pen / 2.0, pen / 2.0, width() - pen, height() - pen));
}

// Shared by enter, move and drop. It accepts only a thumbnail drag over the picture area and sets
// the highlight to match. Otherwise it ignores the event and restores the normal picture. The
// result lets dropEvent stop before deleting anything.
bool TfrmSlatewiseTrash::takesDrag(QDropEvent *event) {
    // The normal label's geometry stands for both labels, since they share it; the frame around
    // them refuses the drag.
    const bool overPicture = imgTrashNormal->geometry().contains(event->position().toPoint());
    if (!overPicture || !TkxThumbnailView::IsThumbnailDrag(event->source(), event->mimeData())) {
        SetTrashNormal();
        event->ignore();
        return false;
    }
    SetTrashHot();
    event->acceptProposedAction();
    return true;
}

void TfrmSlatewiseTrash::dragEnterEvent(QDragEnterEvent *event) {
    if (!TkxThumbnailView::IsThumbnailDrag(event->source(), event->mimeData())) {
        event->ignore();
        return;
    }
    // Entering over the frame still keeps the moves coming, so that the pictures can take
    // the drag further in.
    takesDrag(event);
    // An empty rectangle exempts no area, so every further move still arrives, even after
    // takesDrag ignored an entry over the frame.
    event->accept(QRect());
}

void TfrmSlatewiseTrash::dragMoveEvent(QDragMoveEvent *event) {
    takesDrag(event);
}

void TfrmSlatewiseTrash::dragLeaveEvent(QDragLeaveEvent *) {
    SetTrashNormal();
}

void TfrmSlatewiseTrash::dropEvent(QDropEvent *event) {
    if (!takesDrag(event))
        return;
    // Whether the deletion is refused or fails, the picture is still reset afterwards.
    TrashDeleteFile(TkxThumbnailView::DraggedFile(event->source(), event->mimeData()));
    SetTrashNormal();
}

bool IsFileInsideFolder(const QString &path, const QString &folder) {
    const QFileInfo info(path);
    // canonicalFilePath resolves links and is empty for a path that does not exist.
    QString file = info.canonicalFilePath();
    // A file just deleted is judged by the folder it was in.
    if (file.isEmpty() && !info.exists()) {
        // Example: after /pics/a.png is removed, /pics still canonicalises, and the result becomes
        // /pics/a.png again.
        const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (!dir.isEmpty())
            file = dir + QLatin1Char('/') + info.fileName();
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (file.isEmpty() || root.isEmpty())
        return false;
    // The added slash stops a sibling that shares a prefix from matching: root /data/img does not
    // contain /data/images/x.png. The folder itself does not count as inside itself.
    return file.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool TrashDeleteFile(const QString &Path) {
    // Refuses an empty path, anything that is not an existing regular file, and every path when no
    // MayDelete rule is set, before asking the rule.
    if (Path.isEmpty() || !QFileInfo(Path).isFile() || !TrashFileRules.MayDelete ||
        !TrashFileRules.MayDelete(Path))
        return false;
    if (!QFile::remove(Path))
        return false;
    // Deleted is optional and is called only after QFile::remove succeeds.
    if (TrashFileRules.Deleted)
        TrashFileRules.Deleted(Path);
    return true;
}

void ShowTrash() {
    if (!frmSlatewiseTrash) {
        // Created without a parent, as a top-level window, and placed only at creation.
        frmSlatewiseTrash = new TfrmSlatewiseTrash();
        frmSlatewiseTrash->PlaceAtBottomCentre();
    }
    frmSlatewiseTrash->show();
    frmSlatewiseTrash->raise();
}

void HideTrashWindow() {
    if (!frmSlatewiseTrash)
        return;
    TfrmSlatewiseTrash *trash = frmSlatewiseTrash;
    // The global is cleared before hiding and deleting, so it never points at a window that is
    // being destroyed.
    frmSlatewiseTrash = nullptr;
    trash->hide();
    delete trash;
}

bool TrashHitTest(int X, int Y) {
    // With no window the result is false and no highlight changes.
    return frmSlatewiseTrash && frmSlatewiseTrash->IsOverTrash(X, Y);
}
