#pragma once

#include <QWidget>

class QFileSystemModel;
class QFileSystemWatcher;
class QSortFilterProxyModel;
class QSplitter;
class QTimer;
class QTreeView;
class TkxThumbnailView;

// The image gallery of the pages panel: the folders below the images folder as a tree
// (the images folder itself on top), and the pictures of the chosen folder as thumbnails to
// drag onto the page, the page's image strip, the background preview or the trash. The
// thumbnails follow the folder: a picture saved there later (a capture) shows up.
class TImageGallery : public QWidget {
    Q_OBJECT
  public:
    explicit TImageGallery(QWidget *parent = nullptr);

    // The gallery's set-up each time the pages panel is shown: the tree's root is the
    // images folder, which is selected unless it already is, and its top is expanded.
    void SetUpGallery(const QString &ImagesFolder);
    QString ImagesFolder() const { return m_root; }
    // The folder whose pictures are shown.
    QString SelectedFolder() const { return m_folder; }
    // Chooses a folder as a click in the tree does.
    void SelectFolder(const QString &Folder);
    // Fills the thumbnails from the chosen folder again.
    void twImageFoldersChange();

    QTreeView *twImageFolders = nullptr;
    QSplitter *spltrImageFolders = nullptr;
    TkxThumbnailView *iemvImages = nullptr;

  signals:
    // A thumbnail drag starts / ends (the trash shows meanwhile).
    void DragStarted();
    void DragEnded();

  private:
    void fill();

    QFileSystemModel *m_model = nullptr;
    QSortFilterProxyModel *m_filter = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_refill = nullptr;
    QString m_root;
    QString m_folder;
};
