/*
 * Builds the gallery panel: a folder tree over a filtered file-system model and a thumbnail view
 * of the picture files in the chosen folder, stacked in a vertical splitter. SetUpGallery roots
 * the model at the images folder's parent, and the filter keeps only that folder and the path to
 * it, so the images folder stands alone at the tree's top level. Choosing a folder, by a click or
 * through SelectFolder, stores it in m_folder and calls twImageFoldersChange. That call moves the
 * directory watcher to the folder and refills the thumbnails. Later changes in the folder restart
 * a short single-shot timer, so a burst of changes causes one refill.
 */
#include "imagegallery.h"

#include "kxthumbnailview.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QMouseEvent>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int TreeHeight = 201;

// Shows the images folder alone at the top level (its siblings are hidden), everything below
// it as it is.
class ImagesFolderFilter : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setRootFolder(const QString &folder) {
        // Cleaned so that the comparisons in filterAcceptsRow see no doubled or trailing slashes.
        m_root = QDir::cleanPath(folder);
        // Re-runs the filter over rows that were judged against the old root.
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        // Valid only with a QFileSystemModel as the source, which the constructor sets.
        const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = QDir::cleanPath(model->filePath(model->index(row, 0, parent)));
        // Folders above the images folder pass only on the way to it.
        return path == m_root || path.startsWith(m_root + QLatin1Char('/')) ||
               m_root.startsWith(path == QLatin1String("/") ? path : path + QLatin1Char('/'));
    }

  private:
    QString m_root;
};

// A right click selects the folder under it, as a left click does.
class FolderTree : public QTreeView {
  public:
    using QTreeView::QTreeView;

  protected:
    // A right press makes the item under the cursor current, which the gallery's currentChanged
    // handler turns into a folder choice. The press is consumed, so the base class neither expands
    // nor starts anything. A right press on empty space does nothing.
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::RightButton) {
            const QModelIndex at = indexAt(event->position().toPoint());
            if (at.isValid())
                setCurrentIndex(at);
            return;
        }
        QTreeView::mousePressEvent(event);
    }
};

QSet<QString> pictureSuffixes() {
    QSet<QString> suffixes;
    // Lower-case suffixes of every format QImageReader can read, used to pick picture files by
    // extension.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes.insert(QString::fromLatin1(format).toLower());
    return suffixes;
}

} // namespace

TImageGallery::TImageGallery(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmImageGallery"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spltrImageFolders = new QSplitter(Qt::Vertical, this);
    spltrImageFolders->setObjectName(QStringLiteral("spltrImageFolders"));
    spltrImageFolders->setHandleWidth(8);
    spltrImageFolders->setChildrenCollapsible(false);
    layout->addWidget(spltrImageFolders);

    m_model = new QFileSystemModel(this);
    // Folders only: files never appear in the tree, because the thumbnails list them instead.
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    m_filter = new ImagesFolderFilter(this);
    m_filter->setSourceModel(m_model);
    // A rejected folder's children are not checked, so nothing under a sibling of the images
    // folder ever shows.
    m_filter->setRecursiveFilteringEnabled(false);

    twImageFolders = new FolderTree(spltrImageFolders);
    twImageFolders->setObjectName(QStringLiteral("twImageFolders"));
    twImageFolders->setModel(m_filter);
    twImageFolders->setHeaderHidden(true);
    // Only the name column stays visible.
    for (int column = 1; column < m_model->columnCount(); ++column)
        twImageFolders->hideColumn(column);
    twImageFolders->setContextMenuPolicy(Qt::NoContextMenu);
    twImageFolders->setDragEnabled(false);
    twImageFolders->setFocusPolicy(Qt::NoFocus);
    twImageFolders->setAutoExpandDelay(300);
    twImageFolders->setIndentation(12);
    connect(twImageFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // The proxy index is mapped back to the source model to get a path. An unchanged
                // folder is skipped, so SelectFolder's own setCurrentIndex does not cause a second
                // refill.
                const QString folder = m_model->filePath(m_filter->mapToSource(current));
                if (!folder.isEmpty() && folder != m_folder) {
                    m_folder = folder;
                    twImageFoldersChange();
                }
            });

    iemvImages = new TkxThumbnailView(spltrImageFolders);
    iemvImages->setObjectName(QStringLiteral("iemvImages"));
    // With these settings CellSize gives 78x71 cells: 72 + 2*3 wide, and 65 + 2*1 + 2 + 2 high.
    iemvImages->SetThumbnailSize(QSize(72, 65));
    iemvImages->SetThumbnailBorders(3, 1);
    iemvImages->SetGaps(2, 2);
    iemvImages->SetColumns(2);
    iemvImages->SetDragSource(true);
    // The view's DragStarted carries the file path; the gallery's signal drops it.
    connect(iemvImages, &TkxThumbnailView::DragStarted, this, &TImageGallery::DragStarted);
    connect(iemvImages, &TkxThumbnailView::DragEnded, this, &TImageGallery::DragEnded);

    spltrImageFolders->addWidget(twImageFolders);
    spltrImageFolders->addWidget(iemvImages);
    spltrImageFolders->setStretchFactor(0, 0);
    spltrImageFolders->setStretchFactor(1, 1);
    // The tree starts at TreeHeight pixels; the stretch factors give later height changes to the
    // thumbnails.
    spltrImageFolders->setSizes({TreeHeight, 400});

    // New or removed pictures (a capture saved meanwhile) show without a restart.
    m_watcher = new QFileSystemWatcher(this);
    m_refill = new QTimer(this);
    m_refill->setSingleShot(true);
    m_refill->setInterval(150);
    connect(m_refill, &QTimer::timeout, this, &TImageGallery::fill);
    // Each directoryChanged restarts the 150 ms timer, so several changes in quick succession
    // produce one fill.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_refill, qOverload<>(&QTimer::start));
}

void TImageGallery::SetUpGallery(const QString &ImagesFolder) {
    const QString root = QDir::cleanPath(ImagesFolder);
    // An empty path leaves the gallery as it is.
    if (root.isEmpty())
        return;
    if (root != m_root) {
        m_root = root;
        const QString parent = QFileInfo(root).absolutePath();
        // The model is rooted at the parent, so the images folder is a row that the filter can
        // show at the top level.
        m_model->setRootPath(parent);
        static_cast<ImagesFolderFilter *>(m_filter)->setRootFolder(root);
        // The tree's top rows are the parent's children, and the filter keeps only the images
        // folder among them.
        twImageFolders->setRootIndex(m_filter->mapFromSource(m_model->index(parent)));
    }
    if (m_folder != m_root)
        SelectFolder(m_root);
    // Expanded on every call, so the first level of subfolders always shows.
    twImageFolders->expand(m_filter->mapFromSource(m_model->index(m_root)));
}

void TImageGallery::SelectFolder(const QString &Folder) {
    // An index that is invalid, such as for a folder outside the filtered tree, leaves the tree as
    // it is, but the thumbnails still switch.
    const QModelIndex index = m_filter->mapFromSource(m_model->index(QDir::cleanPath(Folder)));
    if (index.isValid())
        twImageFolders->setCurrentIndex(index);
    // When setCurrentIndex above reaches the currentChanged handler, the handler has already set
    // m_folder, and this test then prevents a second fill.
    if (m_folder != QDir::cleanPath(Folder)) {
        m_folder = QDir::cleanPath(Folder);
        twImageFoldersChange();
    }
}

void TImageGallery::twImageFoldersChange() {
    // The watcher follows the current folder alone: the old paths go before the new one is added,
    // and removePaths is skipped on an empty list.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (!m_folder.isEmpty())
        m_watcher->addPath(m_folder);
    fill();
}

void TImageGallery::fill() {
    // Cleared first, so an unset folder or an empty folder leaves no thumbnails.
    iemvImages->clear();
    if (m_folder.isEmpty())
        return;
    // Built once, on the first fill.
    static const QSet<QString> suffixes = pictureSuffixes();
    const QFileInfoList files =
        QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &file : files) {
        // Example: photo.JPG passes as jpg, while a file with no suffix is skipped. AppendFile can
        // still drop a file it fails to decode.
        if (suffixes.contains(file.suffix().toLower()))
            iemvImages->AppendFile(file.absoluteFilePath());
    }
}
