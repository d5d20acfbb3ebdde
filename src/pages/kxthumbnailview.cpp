/*
 * A list widget in icon mode with fixed-size cells, each painted by ThumbnailDelegate from an
 * image stored under ImageRole; items built from files also keep their path under FileRole. Every
 * size setter ends in applyGeometry, which sets the grid to CellSize and picks the flow, wrapping
 * and scroll bars. A press records the row under the mouse, and a move with the left button held
 * starts a drag of that row's file, carrying the path under MimeType. A release on the same row
 * selects it and emits ImageSelect. The static helpers let drop targets recognise such drags and
 * read the path back.
 */
#include "kxthumbnailview.h"

#include "vectorview.h"

#include <QDrag>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Roles above Qt::UserRole, so they do not clash with the roles the list widget uses itself.
constexpr int FileRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
const QColor SelectionFrame(0x80, 0x80, 0x80);

// Flat cells: the picture centred in its frame space, a grey frame around the selected one.
class ThumbnailDelegate : public QStyledItemDelegate {
  public:
    explicit ThumbnailDelegate(TkxThumbnailView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        // Every cell reports the same size, matching the grid and the uniform item sizes.
        return m_view->CellSize();
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QRect cell = option.rect;
        // The frame is the thumbnail plus its borders, starting GapAbove below the cell's top; the
        // gap below stays empty. With 72x65 thumbnails and borders 3 and 1, the frame is 78x67.
        const QRect frame(cell.left(), cell.top() + m_view->GapAbove(),
                          m_view->ThumbnailSize().width() + 2 * m_view->HorizontalBorder(),
                          m_view->ThumbnailSize().height() + 2 * m_view->VerticalBorder());
        const QImage picture = index.data(ImageRole).value<QImage>();
        if (!picture.isNull()) {
            // Centred: a 72x48 picture in a 78x67 frame is drawn at offset (3, 9).
            const QPoint at(frame.left() + (frame.width() - picture.width()) / 2,
                            frame.top() + (frame.height() - picture.height()) / 2);
            p->drawImage(at, picture);
        }
        // Selection is shown only by this frame; the base class's highlight is not drawn.
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(SelectionFrame, 1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(frame.adjusted(0, 0, -1, -1));
        }
    }

  private:
    TkxThumbnailView *m_view;
};

} // namespace

TkxThumbnailView::TkxThumbnailView(QWidget *parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    // Items cannot be moved by the user, and they are laid out again when the view is resized.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
    // The drawing keeps the keyboard: a click here must not take it.
    setFocusPolicy(Qt::NoFocus);
    // Qt's own drag start is off; mouseMoveEvent starts drags itself.
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ThumbnailDelegate(this));
    applyGeometry();
}

QSize TkxThumbnailView::CellSize() const {
    // Example: 72x65 thumbnails, borders 3 and 1 and gaps 2 and 2 give 78 by 65 + 2 + 2 + 2 = 71.
    return QSize(m_thumbSize.width() + 2 * m_horzBorder,
                 m_thumbSize.height() + 2 * m_vertBorder + m_gapAbove + m_gapBelow);
}

void TkxThumbnailView::SetThumbnailSize(const QSize &size) {
    m_thumbSize = size;
    applyGeometry();
}

void TkxThumbnailView::SetThumbnailBorders(int horizontal, int vertical) {
    m_horzBorder = horizontal;
    m_vertBorder = vertical;
    applyGeometry();
}

void TkxThumbnailView::SetGaps(int above, int below) {
    m_gapAbove = above;
    m_gapBelow = below;
    applyGeometry();
}

void TkxThumbnailView::SetHorizontal(bool horizontal) {
    m_horizontal = horizontal;
    applyGeometry();
}

void TkxThumbnailView::SetColumns(int columns) {
    // Values below 1 become 1.
    m_columns = qMax(1, columns);
    applyGeometry();
}

void TkxThumbnailView::applyGeometry() {
    setGridSize(CellSize());
    // Horizontal: a single unwrapped row that scrolls sideways.
    if (m_horizontal) {
        setFlow(QListView::LeftToRight);
        setWrapping(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setFlow(QListView::LeftToRight);
        // Several columns: the row wraps wherever the viewport width runs out. The column count
        // only chooses between this and a single top-to-bottom column.
        setWrapping(m_columns > 1);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (m_columns == 1)
            setFlow(QListView::TopToBottom);
    }
    // Laid out at once, so the new grid applies to existing items.
    doItemsLayout();
}

QImage TkxThumbnailView::ScaleToThumbnail(const QImage &picture, const QSize &size) {
    if (picture.isNull() || size.isEmpty())
        return QImage();
    // Fitted inside the size, keeping the ratio: 400x300 into 72x65 becomes 72x54. A null picture
    // or an empty size gives a null image.
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool TkxThumbnailView::AppendFile(const QString &fileName) {
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Large photographs decode at about the thumbnail size where the format allows it.
    if (full.isValid() &&
        (full.width() > 4 * m_thumbSize.width() || full.height() > 4 * m_thumbSize.height()))
        reader.setScaledSize(full.scaled(m_thumbSize * 2, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    // An unreadable file adds no item and returns false.
    if (picture.isNull())
        return false;
    auto *item = new QListWidgetItem(this);
    item->setData(FileRole, fileName);
    item->setData(ImageRole, ScaleToThumbnail(picture, m_thumbSize));
    // The tooltip is the last component of the path.
    item->setToolTip(fileName.section(QLatin1Char('/'), -1));
    return true;
}

QImage TkxThumbnailView::ScaledForView(const QImage &picture) const {
    // With m_fill the picture is stretched to exactly the thumbnail size, ignoring its ratio;
    // otherwise it is fitted.
    if (m_fill && !picture.isNull() && !m_thumbSize.isEmpty())
        return picture.scaled(m_thumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ScaleToThumbnail(picture, m_thumbSize);
}

void TkxThumbnailView::AppendImage(const QImage &picture) {
    AppendScaled(ScaledForView(picture));
}

void TkxThumbnailView::ReplaceImage(int index, const QImage &picture) {
    ReplaceScaled(index, ScaledForView(picture));
}

void TkxThumbnailView::AppendScaled(const QImage &thumbnail) {
    // No FileRole is set, so such items cannot start a drag.
    auto *item = new QListWidgetItem(this);
    item->setData(ImageRole, thumbnail);
}

void TkxThumbnailView::ReplaceScaled(int index, const QImage &thumbnail) {
    // For an out-of-range index item returns null, and nothing changes.
    if (QListWidgetItem *it = item(index))
        it->setData(ImageRole, thumbnail);
}

QImage TkxThumbnailView::ThumbnailImage(int index) const {
    const QListWidgetItem *it = item(index);
    return it ? it->data(ImageRole).value<QImage>() : QImage();
}

QString TkxThumbnailView::FileName(int index) const {
    const QListWidgetItem *it = item(index);
    return it ? it->data(FileRole).toString() : QString();
}

int TkxThumbnailView::SelectedIndex() const {
    const QList<QListWidgetItem *> items = selectedItems();
    // -1 when nothing is selected.
    return items.isEmpty() ? -1 : row(items.first());
}

void TkxThumbnailView::SetSelectedIndex(int index) {
    // Blocked signals mean the programmatic selection emits no selection signals. NoUpdate moves
    // the current item without touching the selection just set.
    const QSignalBlocker block(this);
    clearSelection();
    if (QListWidgetItem *it = item(index)) {
        it->setSelected(true);
        setCurrentItem(it, QItemSelectionModel::NoUpdate);
        scrollToItem(it);
    }
    viewport()->update();
}

const char *TkxThumbnailView::MimeType() {
    // The type the vector layer takes for a picture dropped on the page.
    return VectorView::imagePathMimeType();
}

QMimeData *TkxThumbnailView::MakeDragData(const QString &fileName) {
    auto *mime = new QMimeData();
    // The path travels as UTF-8 bytes under MimeType, and DraggedFile decodes it back.
    mime->setData(QString::fromLatin1(MimeType()), fileName.toUtf8());
    return mime;
}

bool TkxThumbnailView::IsThumbnailView(const QObject *source) {
    return qobject_cast<const TkxThumbnailView *>(source) != nullptr;
}

bool TkxThumbnailView::IsThumbnailDrag(const QObject *source, const QMimeData *mime) {
    // Requires both a thumbnail view as the source and the format, so a drag from another
    // application that carries the same format is refused.
    return IsThumbnailView(source) && mime && mime->hasFormat(QString::fromLatin1(MimeType()));
}

QString TkxThumbnailView::DraggedFile(const QObject *source, const QMimeData *mime) {
    if (!IsThumbnailDrag(source, mime))
        return QString();
    return QString::fromUtf8(mime->data(QString::fromLatin1(MimeType())));
}

// Returns true for every drag enter, move and drop, accepted or not, so the filtered widget's own
// drag handling never sees them; other events return false. Only a Drop calls onDrop.
bool TkxThumbnailView::FilterFileDrop(QEvent *event, const std::function<void(const QString &)> &onDrop) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QString file = DraggedFile(drop->source(), drop->mimeData());
    if (file.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        onDrop(file);
    return true;
}

void TkxThumbnailView::mousePressEvent(QMouseEvent *event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // Remembers the pressed row for a drag or for the selection on release.
    m_pressedIndex = at.isValid() ? at.row() : -1;
    QListWidget::mousePressEvent(event);
}

void TkxThumbnailView::mouseMoveEvent(QMouseEvent *event) {
    // A drag starts at once, with no distance threshold, and carries the thumbnail that was
    // pressed, whatever the selection says.
    if (m_dragSource && !m_dragging && (event->buttons() & Qt::LeftButton) && m_pressedIndex >= 0) {
        startDrag(Qt::CopyAction);
        return;
    }
    if (m_dragSource)
        return; // no rubber band or drag-scrolling in a drag source
    QListWidget::mouseMoveEvent(event);
}

void TkxThumbnailView::mouseReleaseEvent(QMouseEvent *event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // Read and cleared before the base class handles the release.
    const int pressed = m_pressedIndex;
    m_pressedIndex = -1;
    QListWidget::mouseReleaseEvent(event);
    // Selects only when the release lands on the pressed row; once a drag has started, the pressed
    // row is already -1.
    if (event->button() == Qt::LeftButton && at.isValid() && at.row() == pressed) {
        SetSelectedIndex(at.row());
        emit ImageSelect(at.row());
    }
}

// The actions argument is unused: drags are always copies.
void TkxThumbnailView::startDrag(Qt::DropActions) {
    const QString fileName = FileName(m_pressedIndex);
    // Items without a file, added through AppendImage or AppendScaled, never drag.
    if (fileName.isEmpty())
        return;
    m_dragging = true;
    const int index = m_pressedIndex;
    // Cleared before exec, so no later move restarts the drag.
    m_pressedIndex = -1;
    auto *drag = new QDrag(this);
    drag->setMimeData(MakeDragData(fileName));
    const QImage picture = ThumbnailImage(index);
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture));
    emit DragStarted(fileName);
    // exec blocks until the drop or cancel, so every drag that starts here emits DragEnded,
    // whatever its result.
    drag->exec(Qt::CopyAction);
    m_dragging = false;
    emit DragEnded();
}
