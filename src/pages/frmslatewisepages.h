#pragma once

#include "pagespanellink.h"
#include "swpagerenderinput.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TColorPalette;
class TkxPageControl;
class TkxThumbnailView;
class TImageGallery;
class TSWDocument;
class TSWPage;

// The pages panel: a narrow window glued to the right edge of the screen while the
// interactive page is on. Its upper part edits the current page's background (a colour, or
// a picture drawn normal, stretched or tiled); its lower part shows the page thumbnails with
// New, Delete and Duplicate page, and the image gallery. Only the controls show: the rest
// of the window is cut away. It stays above the drawing and never takes the keyboard.
class TfrmSlatewisePages : public QWidget, public TPagesPanelLink {
    Q_OBJECT
  public:
    static constexpr int PanelWidth = 200;
    static constexpr int BackgroundTabWidth = 30;
    static constexpr int BackgroundUnfolded = 137;
    static constexpr int LowerTabWidth = 24;
    static constexpr int PagesUnfolded = 137;
    static constexpr int ImagesUnfolded = 200;
    static constexpr int LowerMinimumHeight = 110;
    static constexpr int ThumbnailWidth = 77;

    explicit TfrmSlatewisePages(QWidget *parent = nullptr);
    ~TfrmSlatewisePages() override;

    void SetDocument(TSWDocument *Document);
    TSWDocument *Document() const { return m_document; }

    // TPagesPanelLink
    void ShowPage(TSWPage *Page) override;
    void RebuildThumbnails() override;
    // The strip of custom page images lives in the toolbar's property panel; the panel
    // hands the request on to it once it is there.
    void ShowCustomPageImages(TSWPage *Page) override;
    std::function<void(TSWPage *)> OnShowCustomPageImages;

    void AdjustPanelSize();
    void AnimateWidth(QWidget *Control, int Target);
    // Thumbnail height for a page of the given size: rounded to nearest, halves to even.
    static int ThumbnailHeightFor(int pageWidth, int pageHeight);

    // Handlers.
    void iemvPageThumbnailsImageSelect(int Index);
    void btnPageAddClick();
    void btnPageDelClick();
    void btnPageDuplicateClick();
    void mbcpBackgroundColorClick();
    void btnBackgroundImageStyleClick(int Style);
    void btnBackgroundImageLoadClick();
    void pgctrlBackgroundChanging(int NewIndex, bool &Allow);
    void pgctrlBackgroundChange();
    void pgctrlBackgroundMouseUp();
    void pgctrlPagesAndImagesChanging(int NewIndex, bool &Allow);
    void pgctrlPagesAndImagesChange();
    void pgctrlPagesAndImagesMouseUp();
    // A picture file becomes the current page's background picture; false when it cannot
    // be read (the page is left as it was).
    bool LoadBackgroundImageFile(const QString &FileName);

    // Chooses the background picture file; the open dialog unless replaced (tests).
    std::function<QString()> ChooseBackgroundImage;
    // Called after a page change brought the panel forward: the toolbar comes back above it.
    std::function<void()> OnBroughtToFront;
    // Shows a message the user must see; a message box unless replaced (tests).
    std::function<void(const QString &)> OnShowMessage;
    // Where the open dialog starts.
    QString ImagesFolder;

    // The longest time the last RebuildThumbnails drew without letting events through.
    double LongestRenderStretchMs() const { return m_longestStretchMs; }
    // Page pictures are drawn on worker threads and put into their thumbnails when done;
    // this waits (letting events through) until every requested thumbnail is in place.
    void WaitForThumbnails();
    int PendingThumbnails() const { return m_pending; }

    // True while ShowPage fills the controls.
    bool Showing() const { return m_showDepth > 0; }
    // The part of the window that shows, in window coordinates.
    QRegion VisibleRegion() const;

    // Components.
    QWidget *pnlBackgroundContainer = nullptr;
    TkxPageControl *pgctrlBackground = nullptr;
    QWidget *sheetBackgroundImage = nullptr;
    QWidget *sheetBackgroundColor = nullptr;
    QWidget *sheetBackgroundTemplate = nullptr;
    QToolBar *barBackgroundImage = nullptr;
    QAction *btnBackgroundImageLoad = nullptr;
    QAction *btnBackgroundImageStyleNormal = nullptr;
    QAction *btnBackgroundImageStyleStretch = nullptr;
    QAction *btnBackgroundImageStyleTile = nullptr;
    QLabel *imgBackgroundImagePreview = nullptr;
    TColorPalette *mbcpBacgroundColor = nullptr;
    QWidget *pnlSpacer = nullptr;
    QWidget *pnlPagesAndImagesContainer = nullptr;
    TkxPageControl *pgctrlPagesAndImages = nullptr;
    QWidget *sheetPages = nullptr;
    QWidget *sheetImages = nullptr;
    QToolBar *barPages = nullptr;
    QAction *btnPageAdd = nullptr;
    QAction *btnPageDel = nullptr;
    QAction *btnPageDuplicate = nullptr;
    QWidget *pnlPagesGradient = nullptr;
    TkxThumbnailView *iemvPageThumbnails = nullptr;
    // The gallery on the "Images" tab.
    TImageGallery *Gallery = nullptr;

    // The 40 colours of the background palette, "$00BBGGRR".
    static QStringList BackgroundPaletteColors();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildWindow();
    void updateMask();
    // Brings the thumbnail of page `index` up to date: at once from a kept thumbnail, else
    // drawn on a worker thread.
    void renderThumbnail(int index);
    // Something to show until the page's thumbnail is drawn: its background alone.
    QImage provisionalThumbnail(const TSWPageRenderInput &in) const;
    // Runs a page command inside the busy window, unless the program is busy.
    void runPageCommand(const std::function<void()> &command);
    void placeRightAligned(QWidget *control, int width);

    TSWDocument *m_document = nullptr;
    int m_showDepth = 0;
    bool m_tabChanged = false;
    // Thumbnails by what their page picture was drawn from.
    QHash<TSWPageRenderInput, QImage> m_thumbnails;
    // The newest request per page; older results are dropped when they arrive.
    struct Request {
        quint64 serial = 0;
        TSWPageRenderInput input;
        bool pending = false;
    };
    QHash<const TSWPage *, Request> m_requests;
    quint64 m_serial = 0;
    int m_pending = 0;
    double m_longestStretchMs = 0;
};
