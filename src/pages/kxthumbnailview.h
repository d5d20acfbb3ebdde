#pragma once

#include <QImage>
#include <QListWidget>
#include <QSize>

#include <functional>

class QMimeData;

// A column, row or grid of picture thumbnails. Each thumbnail shows either a picture file
// (its full path is kept with it) or a picture handed over by the owner (a rendered page).
// The selected thumbnail gets a thin grey frame. A view whose thumbnails carry files can be
// a drag source: the drag carries the pressed thumbnail's own path, and receivers take only
// drags that come from one of these views.
class TkxThumbnailView : public QListWidget {
    Q_OBJECT
  public:
    explicit TkxThumbnailView(QWidget *parent = nullptr);

    // Picture size of a thumbnail, the frame space around it and the gaps above and below.
    void SetThumbnailSize(const QSize &size);
    QSize ThumbnailSize() const { return m_thumbSize; }
    void SetThumbnailBorders(int horizontal, int vertical);
    int HorizontalBorder() const { return m_horzBorder; }
    int VerticalBorder() const { return m_vertBorder; }
    void SetGaps(int above, int below);
    int GapAbove() const { return m_gapAbove; }
    int GapBelow() const { return m_gapBelow; }
    // Whole cell of one thumbnail: picture, frame space and gaps.
    QSize CellSize() const;
    // Thumbnails side by side in one row (a strip) instead of rows of `columns`.
    void SetHorizontal(bool horizontal);
    void SetColumns(int columns);
    void SetDragSource(bool on) { m_dragSource = on; }
    // Pictures handed over by the owner fill the thumbnail size exactly (their proportions
    // already match it) instead of keeping their own proportions to the pixel.
    void SetFillThumbnail(bool on) { m_fill = on; }
    bool IsDragSource() const { return m_dragSource; }

    // Appends a thumbnail of a picture file; false (and nothing appended) when the file is
    // not a picture that can be read.
    bool AppendFile(const QString &fileName);
    // Appends / replaces a thumbnail showing `picture` scaled down to the thumbnail size.
    void AppendImage(const QImage &picture);
    void ReplaceImage(int index, const QImage &picture);
    // The same with a picture already scaled by ScaledForView.
    void AppendScaled(const QImage &thumbnail);
    void ReplaceScaled(int index, const QImage &thumbnail);
    QImage ScaledForView(const QImage &picture) const;
    // The scaled picture of a thumbnail, null outside the list.
    QImage ThumbnailImage(int index) const;
    QString FileName(int index) const;
    // -1 when nothing is selected.
    int SelectedIndex() const;
    // Selects without telling anyone: only a user's click reports ImageSelect.
    void SetSelectedIndex(int index);

    // Scales a picture to fit the thumbnail size, keeping its proportions.
    static QImage ScaleToThumbnail(const QImage &picture, const QSize &size);

    // The drag type and the path a drag from one of these views carries.
    static const char *MimeType();
    static QMimeData *MakeDragData(const QString &fileName);
    // True when a drag's source is one of these views (null for another program's drag).
    static bool IsThumbnailView(const QObject *source);
    // True when `source` is a thumbnail view and the data carries a path.
    static bool IsThumbnailDrag(const QObject *source, const QMimeData *mime);
    // The dragged path, empty unless IsThumbnailDrag.
    static QString DraggedFile(const QObject *source, const QMimeData *mime);
    // For an event filter over a drop target: takes drag enter, move and drop events, accepts
    // only a thumbnail drag and hands its path to `onDrop` on the drop. False for any other
    // event, which the filter then handles as usual.
    static bool FilterFileDrop(QEvent *event, const std::function<void(const QString &)> &onDrop);

  signals:
    // The user clicked thumbnail `index` (also the one already selected).
    void ImageSelect(int index);
    // A drag from this view started / ended (wherever it was dropped).
    void DragStarted(const QString &fileName);
    void DragEnded();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    void applyGeometry();

    QSize m_thumbSize{77, 43};
    int m_horzBorder = 1;
    int m_vertBorder = 1;
    int m_gapAbove = 2;
    int m_gapBelow = 2;
    int m_columns = 1;
    bool m_horizontal = false;
    bool m_dragSource = false;
    bool m_fill = false;
    int m_pressedIndex = -1;
    bool m_dragging = false;
};
