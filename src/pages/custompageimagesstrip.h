#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class TkxThumbnailView;
class TSWDocument;
class TSWPage;

// The strip of the current page's own images (the property panel's "Custom page images"
// group): one thumbnail per file of the page's images folder. A gallery picture dropped on
// it is copied into that folder, so it travels with the lesson; its thumbnails can be
// dragged onto the page or onto the trash. While the page has no images of its own a
// caption says what to do.
class TCustomPageImagesStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TCustomPageImagesStrip(QWidget *parent = nullptr);

    void SetDocument(TSWDocument *Document) { m_document = Document; }
    // Refills the strip from the page's images folder.
    void ShowCustomPageImages(TSWPage *Page);

    // Copies a dropped picture file into the current page's images folder. A file that is
    // already one of the page's images is left alone; a name taken by another image of the
    // page gets a fresh one. The copy marks the document modified. False when nothing was
    // copied.
    bool DropFile(const QString &FileName);
    // The name a copy of `fileName` gets in `folder`: its own, or the first free
    // "name (2).ext", "name (3).ext", ...
    static QString FreeFileName(const QString &folder, const QString &fileName);

    // A drag of one of the strip's thumbnails starts / ends (the toolbar shows and hides the
    // trash meanwhile).
    std::function<void()> OnDragStarted;
    std::function<void()> OnDragEnded;

    TkxThumbnailView *iemwCustomPageImages = nullptr;
    QLabel *lblCutomPageImagesCaption = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    TSWDocument *m_document = nullptr;
};
