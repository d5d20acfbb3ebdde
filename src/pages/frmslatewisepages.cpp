/*
 * Builds and runs the pages panel. It is a frameless, always-on-top tool window with a background
 * part (image, color and a hidden template sheet) above a pages-and-images part (page thumbnails
 * and the image gallery). Each part is a tab control aligned to the right edge that folds to its
 * tab or unfolds with a stepped animation. The window is masked to the visible regions of the two
 * tab controls, recomputed on each resize or move the filter sees. Handlers write to the
 * document's current page, while ShowPage and RebuildThumbnails fill the controls from it inside
 * Depth guards on m_showDepth. Page thumbnails are drawn on the thread pool, cached by render
 * input and matched back to their page through a serial.
 */
#include "frmslatewisepages.h"

#include "busy.h"
#include "colorpalette.h"
#include "frmslatewisetrash.h"
#include "imagegallery.h"
#include "kxpagecontrol.h"
#include "kxthumbnailview.h"
#include "picturefiledialog.h"
#include "swdocument.h"
#include "swpage.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QtConcurrent>

#include <cmath>

// At global scope: the resource's init function is declared there.
static void initPagesIcons() {
    // Registers the pages icon resource once, when the first button is made, before any ":/pages/"
    // icon is loaded.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(pagesicons);
        done = true;
    }
}

namespace {

// Colors in the lesson's own color type, turned into QColor through swToQColor. TransparentKey
// fills the window background, which the mask then cuts away.
const SwColor TransparentKey = 0x00408080;
const SwColor PagesColor = 0x0002C088;
const SwColor ImagesColor = 0x0034F0CD;
const SwColor ThumbnailBackground = 0x00EBEBEB;
const SwColor BackgroundSheetColor = 0x00E0E0E0;
// Pixel sizes. The lower part starts at BackgroundHeight plus SpacerHeight, 104.
constexpr int BackgroundHeight = 92;
constexpr int SpacerHeight = 12;
constexpr int PreviewWidth = 98;
constexpr int PreviewHeight = 57;
constexpr int GradientStripHeight = 7;
constexpr int SheetBorderWidth = 1;

// The 7 pixel strip under the pages toolbar.
class GradientStrip : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Fades from a light grey at the top to the thumbnail background, so the bar blends into the
    // thumbnail column.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xC8, 0xC8, 0xC8));
        g.setColorAt(1, swToQColor(ThumbnailBackground));
        p.fillRect(rect(), g);
    }
};

// No border, handle or focus: clicks on these bars leave the keyboard with the drawing.
QToolBar *makeBar(QWidget *parent, const char *name, const QString &title) {
    auto *bar = new QToolBar(title, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setStyleSheet(
        QStringLiteral("QToolBar { border: none; background: transparent; spacing: 1px; padding: 1px; }"));
    return bar;
}

QAction *makeButton(QToolBar *bar, const char *name, const QString &hint) {
    initPagesIcons();
    // The action's object name doubles as its icon name: "btnPageAdd" loads
    // ":/pages/btnPageAdd.svg".
    auto *action = new QAction(QIcon(QStringLiteral(":/pages/%1.svg").arg(QLatin1String(name))), hint, bar);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    bar->addAction(action);
    // The tool button made for the action gets the same name, so it can be found by name, and it
    // never takes the keyboard.
    if (QWidget *button = bar->widgetForAction(action)) {
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
    }
    return action;
}

QWidget *makeSheet(const char *name) {
    auto *sheet = new QWidget();
    sheet->setObjectName(QLatin1String(name));
    return sheet;
}

// Restores the busy display on every way out, errors included.
struct ChangingPageBusy {
    ChangingPageBusy() { ShowBusy(BusyMessage(SChangingPage), bkDecompress); }
    ~ChangingPageBusy() { HideBusy(); }
    ChangingPageBusy(const ChangingPageBusy &) = delete;
    ChangingPageBusy &operator=(const ChangingPageBusy &) = delete;
};

struct Depth {
    // Raises the counter for its scope and lowers it on every exit, exceptions included, so nested
    // fills add up and unwind correctly.
    explicit Depth(int &d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    int &depth;
};

} // namespace

// Forty color strings in the text form that TColorPalette::SetColorStrings takes.
QStringList TfrmSlatewisePages::BackgroundPaletteColors() {
    return {
        // clang-format off
        "$00000000", "$00808080", "$00800000", "$00800080", "$00000080", "$00008080", "$00008000", "$00808000",
        "$00191919", "$00999999", "$00C00000", "$00C000C0", "$000000C0", "$0000C0C0", "$0000C000", "$00C0C000",
        "$00323232", "$00B2B2B2", "$00FF0000", "$00FF00FF", "$000000FF", "$0000FFFF", "$0000FF00", "$00FFFF00",
        "$004B4B4B", "$00CBCBCB", "$00FF6464", "$00FF64FF", "$006464FF", "$0064FFFF", "$0064FF64", "$00FFFF64",
        "$00646464", "$00FFFFFF", "$00FFC8C8", "$00FFC8FF", "$00C8C8FF", "$00C8FFFF", "$00C8FFC8", "$00FFFFC8",
        // clang-format on
    };
}

TfrmSlatewisePages::TfrmSlatewisePages(QWidget *parent)
    // Like the toolbar, kept out of the window manager's hands: it stays above the drawing
    // and never takes the keyboard from it.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setObjectName(QStringLiteral("frmSlatewisePages"));
    setWindowTitle(QStringLiteral("Slatewise pages"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, swToQColor(TransparentKey));
    setPalette(pal);
    setAutoFillBackground(true);
    // Without a primary screen a height of 768 is used. The panel spans the screen's height so the
    // lower part can grow down to its bottom.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    resize(PanelWidth, screenHeight);
    buildWindow();
    // The mask comes from the tab controls, so it can only be set after buildWindow has made them.
    updateMask();
}

TfrmSlatewisePages::~TfrmSlatewisePages() = default;

void TfrmSlatewisePages::buildWindow() {
    // --- upper part: the page background
    pnlBackgroundContainer = new QWidget(this);
    pnlBackgroundContainer->setObjectName(QStringLiteral("pnlBackgroundContainer"));
    pnlBackgroundContainer->setGeometry(0, 0, PanelWidth, BackgroundHeight);

    pgctrlBackground = new TkxPageControl(pnlBackgroundContainer);
    pgctrlBackground->setObjectName(QStringLiteral("pgctrlBackground"));
    pgctrlBackground->SetTabWidth(BackgroundTabWidth);
    pgctrlBackground->setAcceptDrops(true);
    // The filter sees drags over the background control and unfolds it to the picture sheet.
    pgctrlBackground->installEventFilter(this);

    sheetBackgroundImage = makeSheet("sheetBackgroundImage");
    barBackgroundImage = makeBar(sheetBackgroundImage, "barBackgroundImage", tr("Background image"));
    btnBackgroundImageLoad =
        makeButton(barBackgroundImage, "btnBackgroundImageLoad", tr("Load background image"));
    barBackgroundImage->addSeparator();
    auto *styles = new QActionGroup(this);
    styles->setExclusive(true);
    btnBackgroundImageStyleNormal =
        makeButton(barBackgroundImage, "btnBackgroundImageStyleNormal", tr("Normal"));
    btnBackgroundImageStyleStretch =
        makeButton(barBackgroundImage, "btnBackgroundImageStyleStretch", tr("Stretch"));
    btnBackgroundImageStyleTile = makeButton(barBackgroundImage, "btnBackgroundImageStyleTile", tr("Tile"));
    const struct {
        QAction *button;
        int style;
    } styleButtons[] = {{btnBackgroundImageStyleNormal, TSWPage::ImageNormal},
                        {btnBackgroundImageStyleStretch, TSWPage::ImageStretch},
                        {btnBackgroundImageStyleTile, TSWPage::ImageTile}};
    for (const auto &s : styleButtons) {
        s.button->setCheckable(true);
        styles->addAction(s.button);
        const int style = s.style;
        connect(s.button, &QAction::triggered, this, [this, style] { btnBackgroundImageStyleClick(style); });
    }
    // Stretch starts checked; ShowPage later checks the page's own style.
    btnBackgroundImageStyleStretch->setChecked(true);
    connect(btnBackgroundImageLoad, &QAction::triggered, this,
            &TfrmSlatewisePages::btnBackgroundImageLoadClick);
    // The bar spans the unfolded width less the tab width and 2 pixels on each side.
    barBackgroundImage->setGeometry(2, 3, BackgroundUnfolded - BackgroundTabWidth - 4, 24);
    imgBackgroundImagePreview = new QLabel(sheetBackgroundImage);
    imgBackgroundImagePreview->setObjectName(QStringLiteral("imgBackgroundImagePreview"));
    imgBackgroundImagePreview->setGeometry(4, 30, PreviewWidth, PreviewHeight);
    imgBackgroundImagePreview->setAlignment(Qt::AlignCenter);
    imgBackgroundImagePreview->setFrameShape(QFrame::Box);
    imgBackgroundImagePreview->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid #A0A0A0; background: #FFFFFF; }"));
    imgBackgroundImagePreview->setToolTip(tr("Drop a picture from the image gallery here"));
    imgBackgroundImagePreview->setAcceptDrops(true);
    // The preview's filter loads a dropped file as the background picture.
    imgBackgroundImagePreview->installEventFilter(this);

    sheetBackgroundColor = makeSheet("sheetBackgroundColor");
    mbcpBacgroundColor = new TColorPalette(sheetBackgroundColor);
    mbcpBacgroundColor->setObjectName(QStringLiteral("mbcpBacgroundColor"));
    mbcpBacgroundColor->SetCellSize(12);
    mbcpBacgroundColor->SetColorStrings(BackgroundPaletteColors());
    // Fixed at 96 pixels wide and as tall as the palette needs for that width, then centred in the
    // upper part's height.
    mbcpBacgroundColor->setFixedSize(96, mbcpBacgroundColor->heightForWidth(96));
    mbcpBacgroundColor->move(5, (BackgroundHeight - mbcpBacgroundColor->height()) / 2);
    mbcpBacgroundColor->SetSelectedColor(0x00FFFFFF);
    connect(mbcpBacgroundColor, &TColorPalette::colorClicked, this,
            &TfrmSlatewisePages::mbcpBackgroundColorClick);

    sheetBackgroundTemplate = makeSheet("sheetBackgroundTemplate");

    pgctrlBackground->AddSheet(sheetBackgroundImage, tr("Image"), BackgroundSheetColor);
    pgctrlBackground->AddSheet(sheetBackgroundColor, tr("Color"), BackgroundSheetColor);
    pgctrlBackground->AddSheet(sheetBackgroundTemplate, tr("Template"), BackgroundSheetColor);
    // The template sheet is hidden, and pgctrlBackgroundChanging also refuses it. The Color sheet,
    // index 1, starts active.
    pgctrlBackground->SetTabVisible(2, false);
    pgctrlBackground->SetActivePageIndex(1);
    // Right alignment keeps the tab at the window's right edge as the control folds and unfolds.
    placeRightAligned(pgctrlBackground, BackgroundUnfolded);
    connect(pgctrlBackground, &TkxPageControl::Changing, this, &TfrmSlatewisePages::pgctrlBackgroundChanging);
    connect(pgctrlBackground, &TkxPageControl::Changed, this, &TfrmSlatewisePages::pgctrlBackgroundChange);
    connect(pgctrlBackground, &TkxPageControl::TabMouseUp, this,
            &TfrmSlatewisePages::pgctrlBackgroundMouseUp);

    pnlSpacer = new QWidget(this);
    pnlSpacer->setObjectName(QStringLiteral("pnlSpacer"));
    pnlSpacer->setGeometry(0, BackgroundHeight, PanelWidth, SpacerHeight);

    // --- lower part: pages and images
    pnlPagesAndImagesContainer = new QWidget(this);
    pnlPagesAndImagesContainer->setObjectName(QStringLiteral("pnlPagesAndImagesContainer"));
    pnlPagesAndImagesContainer->setGeometry(0, BackgroundHeight + SpacerHeight, PanelWidth,
                                            LowerMinimumHeight);
    // The container's filter keeps the tab control right-aligned and full-height as
    // AdjustPanelSize resizes the container.
    pnlPagesAndImagesContainer->installEventFilter(this);

    pgctrlPagesAndImages = new TkxPageControl(pnlPagesAndImagesContainer);
    pgctrlPagesAndImages->setObjectName(QStringLiteral("pgctrlPagesAndImages"));
    pgctrlPagesAndImages->SetTabWidth(LowerTabWidth);
    pgctrlPagesAndImages->SetTextTopToBottom(true);
    pgctrlPagesAndImages->SetGradientTabs(true);

    sheetPages = makeSheet("sheetPages");
    barPages = makeBar(sheetPages, "barPages", tr("Pages"));
    btnPageAdd = makeButton(barPages, "btnPageAdd", tr("New page"));
    btnPageDel = makeButton(barPages, "btnPageDel", tr("Delete page"));
    barPages->addSeparator();
    btnPageDuplicate = makeButton(barPages, "btnPageDuplicate", tr("Duplicate page"));
    connect(btnPageAdd, &QAction::triggered, this, &TfrmSlatewisePages::btnPageAddClick);
    connect(btnPageDel, &QAction::triggered, this, &TfrmSlatewisePages::btnPageDelClick);
    connect(btnPageDuplicate, &QAction::triggered, this, &TfrmSlatewisePages::btnPageDuplicateClick);
    barPages->setGeometry(0, 1, PagesUnfolded - LowerTabWidth - 4, 24);
    pnlPagesGradient = new GradientStrip(sheetPages);
    pnlPagesGradient->setObjectName(QStringLiteral("pnlPagesGradient"));
    pnlPagesGradient->setGeometry(0, 26, PagesUnfolded - LowerTabWidth - 4, GradientStripHeight);
    iemvPageThumbnails = new TkxThumbnailView(sheetPages);
    iemvPageThumbnails->setObjectName(QStringLiteral("iemvPageThumbnails"));
    iemvPageThumbnails->SetThumbnailBorders(1, 1);
    iemvPageThumbnails->SetGaps(2, 2);
    iemvPageThumbnails->SetColumns(1);
    iemvPageThumbnails->SetFillThumbnail(true);
    // 43 is only a starting height; RebuildThumbnails sets it from the page's proportions.
    iemvPageThumbnails->SetThumbnailSize(QSize(ThumbnailWidth, 43));
    {
        QPalette tp = iemvPageThumbnails->palette();
        tp.setColor(QPalette::Base, swToQColor(ThumbnailBackground));
        iemvPageThumbnails->setPalette(tp);
        iemvPageThumbnails->viewport()->setPalette(tp);
    }
    // The view starts below the bar and the gradient strip, and the sheet's filter sizes it to the
    // rest of the sheet.
    iemvPageThumbnails->move(0, 26 + GradientStripHeight);
    sheetPages->installEventFilter(this);
    connect(iemvPageThumbnails, &TkxThumbnailView::ImageSelect, this,
            &TfrmSlatewisePages::iemvPageThumbnailsImageSelect);

    sheetImages = makeSheet("sheetImages");
    Gallery = new TImageGallery(sheetImages);
    sheetImages->installEventFilter(this);
    // The trash takes gallery pictures while one is dragged.
    connect(Gallery, &TImageGallery::DragStarted, this, [] { ShowTrash(); });
    connect(Gallery, &TImageGallery::DragEnded, this, [] { HideTrashWindow(); });

    pgctrlPagesAndImages->AddSheet(sheetPages, tr("Pages"), PagesColor);
    pgctrlPagesAndImages->AddSheet(sheetImages, tr("Images"), ImagesColor);
    pgctrlPagesAndImages->SetActivePageIndex(0);
    // The lower part starts at its minimum height with the Pages sheet unfolded.
    pgctrlPagesAndImages->resize(PagesUnfolded, LowerMinimumHeight);
    placeRightAligned(pgctrlPagesAndImages, PagesUnfolded);
    connect(pgctrlPagesAndImages, &TkxPageControl::Changing, this,
            &TfrmSlatewisePages::pgctrlPagesAndImagesChanging);
    connect(pgctrlPagesAndImages, &TkxPageControl::Changed, this,
            &TfrmSlatewisePages::pgctrlPagesAndImagesChange);
    connect(pgctrlPagesAndImages, &TkxPageControl::TabMouseUp, this,
            &TfrmSlatewisePages::pgctrlPagesAndImagesMouseUp);

    for (TkxPageControl *control : {pgctrlBackground, pgctrlPagesAndImages})
        control->installEventFilter(this);
    const QList<QWidget *> children = findChildren<QWidget *>();
    // Run after all children exist, so none of them takes the keyboard from the drawing.
    for (QWidget *child : children)
        child->setFocusPolicy(Qt::NoFocus);
}

void TfrmSlatewisePages::placeRightAligned(QWidget *control, int width) {
    const QWidget *parent = control->parentWidget();
    // The background control takes the fixed upper height, any other control its parent's height.
    // Example: in a 300 pixel wide parent, a width of 120 places the control at x 180.
    const int parentHeight = control == pgctrlBackground ? BackgroundHeight : parent->height();
    control->setGeometry(parent->width() - width, 0, width, parentHeight);
}

QRegion TfrmSlatewisePages::VisibleRegion() const {
    QRegion region;
    for (const TkxPageControl *control : {pgctrlBackground, pgctrlPagesAndImages}) {
        if (control)
            region += control->VisibleRegion().translated(control->mapTo(this, QPoint(0, 0)));
    }
    return region;
}

void TfrmSlatewisePages::updateMask() {
    const QRegion visible = VisibleRegion();
    // setMask with an empty region would drop the mask and show the whole window in the key color,
    // so an empty result keeps the previous mask.
    if (!visible.isEmpty())
        setMask(visible);
}

bool TfrmSlatewisePages::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Returning false lets the watched object go on to handle its own resize or move.
    if (type == QEvent::Resize || type == QEvent::Move) {
        if (watched == pnlPagesAndImagesContainer && pgctrlPagesAndImages)
            pgctrlPagesAndImages->setGeometry(
                pnlPagesAndImagesContainer->width() - pgctrlPagesAndImages->width(), 0,
                pgctrlPagesAndImages->width(), pnlPagesAndImagesContainer->height());
        if (watched == sheetImages && Gallery)
            Gallery->setGeometry(sheetImages->rect());
        if (watched == sheetPages && iemvPageThumbnails)
            iemvPageThumbnails->setGeometry(0, iemvPageThumbnails->y(), sheetPages->width(),
                                            qMax(0, sheetPages->height() - iemvPageThumbnails->y()));
        updateMask();
        return false;
    }
    // A thumbnail dragged over the background part brings up the picture sheet; only the
    // preview takes the drop.
    if (watched == pgctrlBackground && (type == QEvent::DragEnter || type == QEvent::DragMove)) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (TkxThumbnailView::IsThumbnailDrag(drag->source(), drag->mimeData())) {
            if (pgctrlBackground->width() < BackgroundUnfolded)
                placeRightAligned(pgctrlBackground, BackgroundUnfolded);
            pgctrlBackground->SetActivePageIndex(0);
        }
        // The drag is ignored and consumed either way, so the tab control itself never accepts a
        // drop.
        drag->ignore();
        return true;
    }
    if (watched == imgBackgroundImagePreview &&
        TkxThumbnailView::FilterFileDrop(event,
                                         [this](const QString &file) { LoadBackgroundImageFile(file); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmSlatewisePages::closeEvent(QCloseEvent *event) {
    // Hidden and shown with the interactive page, never closed.
    event->ignore();
}

void TfrmSlatewisePages::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only a show requested by the program refreshes the panel. A spontaneous show from the window
    // system, or a document without pages, changes nothing.
    if (event->spontaneous() || !m_document || m_document->PageCount() == 0)
        return;
    TSWPage *page = m_document->CurrentPage();
    ShowPage(page);
    // The draw panel shows the page again in full. Showing the panel changes nothing in the
    // lesson, so the document is not marked modified (a lesson just opened would otherwise
    // ask to be saved).
    m_document->DoDocumentChanged(pageAll);
    // The gallery is set up again from ImagesFolder on each such show.
    Gallery->SetUpGallery(ImagesFolder);
}

void TfrmSlatewisePages::SetDocument(TSWDocument *Document) {
    m_document = Document;
}

// Scales the page height to the fixed thumbnail width, rounded to the nearest pixel, and gives 0
// for a page without size. Example: a 1600 by 900 page gives 0.5625 times ThumbnailWidth.
int TfrmSlatewisePages::ThumbnailHeightFor(int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0)
        return 0;
    return int(std::nearbyint(double(pageHeight) / (double(pageWidth) / ThumbnailWidth)));
}

QImage TfrmSlatewisePages::provisionalThumbnail(const TSWPageRenderInput &in) const {
    const QSize size = iemvPageThumbnails->ThumbnailSize();
    // A picture page shows its picture squeezed to the thumbnail size, quickly and without keeping
    // proportions. A color page shows a plain fill of its color, and any other style a white fill.
    if (in.style == TSWPage::StylePicture && !in.image.isNull())
        return in.image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(in.style == TSWPage::StyleColor ? swToQColor(in.color) : QColor(Qt::white));
    return plain;
}

void TfrmSlatewisePages::renderThumbnail(int index) {
    // A missing document and an index outside the pages or the view's rows do nothing.
    if (!m_document || index < 0 || index >= m_document->PageCount() || index >= iemvPageThumbnails->count())
        return;
    const TSWPage *page = m_document->GetPage(index);
    TSWPageRenderInput in = page->RenderInput();
    // operator[] creates an empty request the first time a page is seen.
    Request &request = m_requests[page];
    const auto kept = m_thumbnails.constFind(in);
    // A cached drawing for exactly this render input is shown at once, without any thread work.
    if (kept != m_thumbnails.constEnd()) {
        iemvPageThumbnails->ReplaceScaled(index, *kept);
        // A drawing of an older state still on its way must not cover this one.
        request.serial = ++m_serial;
        request.pending = false;
        return;
    }
    if (request.pending && request.input == in)
        return; // already being drawn
    request.serial = ++m_serial;
    request.input = in;
    request.pending = true;
    const quint64 serial = request.serial;
    const QSize size = iemvPageThumbnails->ThumbnailSize();
    // m_pending counts watchers whose finished handler has not run yet; WaitForThumbnails loops
    // until it is 0.
    ++m_pending;
    auto *watcher = new QFutureWatcher<QImage>(this);
    // The input and size are copied in, so the worker never reads the page. `page` serves only as
    // a key and for pointer comparison.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, page, serial, in, size] {
        --m_pending;
        const QImage thumbnail = watcher->result();
        watcher->deleteLater();
        // A null result is neither cached nor shown.
        if (thumbnail.isNull())
            return;
        // A drawing made for a thumbnail size that has since changed is not cached. The cache is
        // emptied once it outgrows twice the page count plus 16: with 10 pages, beyond 36 entries.
        if (size == iemvPageThumbnails->ThumbnailSize()) {
            // Thumbnails of earlier states of a page are never asked for again.
            if (m_document && m_thumbnails.size() > 2 * m_document->PageCount() + 16)
                m_thumbnails.clear();
            m_thumbnails.insert(in, thumbnail);
        }
        const auto request = m_requests.find(page);
        // Only the latest request for the page may show its drawing. A newer serial means a newer
        // drawing was asked for, or a cached one was shown since.
        if (request == m_requests.end() || request->serial != serial)
            return;
        request->pending = false;
        // The page may have gone or moved meanwhile: find it by identity, never through
        // the stored pointer.
        for (int i = 0; m_document && i < m_document->PageCount() && i < iemvPageThumbnails->count(); ++i) {
            if (m_document->GetPage(i) == page) {
                if (size == iemvPageThumbnails->ThumbnailSize())
                    iemvPageThumbnails->ReplaceScaled(i, thumbnail);
                break;
            }
        }
    });
    // The drawing runs on the global thread pool from the copied input alone.
    watcher->setFuture(QtConcurrent::run([in, size] { return TSWPage::RenderSmall(in, size); }));
    // Until the drawing arrives a new thumbnail shows the page's background.
    if (iemvPageThumbnails->ThumbnailImage(index).isNull())
        iemvPageThumbnails->ReplaceScaled(index, provisionalThumbnail(in));
}

void TfrmSlatewisePages::WaitForThumbnails() {
    // Blocks until every thumbnail drawing has been delivered. The pool is waited on in 20 ms
    // slices, then the queued finished signals are handled, which is where m_pending drops.
    while (m_pending > 0) {
        QThreadPool::globalInstance()->waitForDone(20);
        QCoreApplication::processEvents();
    }
}

void TfrmSlatewisePages::ShowPage(TSWPage *Page) {
    if (!m_document || !Page || m_document->PageCount() == 0)
        return;
    // The guard keeps m_showDepth raised while the controls below are set from the page.
    Depth guard(m_showDepth);
    // Delete is enabled only with two or more pages, so the button cannot remove the last one.
    btnPageDel->setEnabled(m_document->PageCount() > 1);
    switch (Page->BackgroundStyle()) {
    case TSWPage::StyleColor:
        // The background sheet follows the page's style; an unknown style leaves the sheet as it
        // was.
        pgctrlBackground->SetActivePageIndex(1);
        break;
    case TSWPage::StyleTemplate:
        pgctrlBackground->SetActivePageIndex(2);
        break;
    case TSWPage::StylePicture:
        pgctrlBackground->SetActivePageIndex(0);
        break;
    default:
        break;
    }
    mbcpBacgroundColor->SetSelectedColor(Page->BackgroundColor());
    imgBackgroundImagePreview->clear();
    const QImage &picture = Page->BackgroundImage();
    const bool hasPicture = !picture.isNull();
    // The preview is scaled to fit 2 pixels inside its frame, keeping proportions. Without a
    // picture it stays empty and the style buttons are disabled.
    if (hasPicture)
        imgBackgroundImagePreview->setPixmap(QPixmap::fromImage(picture.scaled(
            QSize(PreviewWidth - 2, PreviewHeight - 2), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    for (QAction *button :
         {btnBackgroundImageStyleNormal, btnBackgroundImageStyleStretch, btnBackgroundImageStyleTile})
        button->setEnabled(hasPicture);
    switch (Page->BackgroundImageStyle()) {
    case TSWPage::ImageNormal:
        btnBackgroundImageStyleNormal->setChecked(true);
        break;
    case TSWPage::ImageStretch:
        btnBackgroundImageStyleStretch->setChecked(true);
        break;
    case TSWPage::ImageTile:
        btnBackgroundImageStyleTile->setChecked(true);
        break;
    default:
        break;
    }
    // A page count that differs from the column's rows rebuilds the column. RebuildThumbnails
    // calls ShowPage back, and there the counts match, so the recursion ends.
    if (iemvPageThumbnails->count() != m_document->PageCount())
        RebuildThumbnails();
    const int current = m_document->CurrentPageIndex();
    // A plain show redraws only the current page's thumbnail.
    renderThumbnail(current);
    iemvPageThumbnails->SetSelectedIndex(current);
}

void TfrmSlatewisePages::RebuildThumbnails() {
    if (!m_document)
        return;
    {
        Depth guard(m_showDepth);
        iemvPageThumbnails->clear();
        // The thumbnail height follows the document's page proportions.
        iemvPageThumbnails->SetThumbnailSize(
            QSize(ThumbnailWidth, ThumbnailHeightFor(m_document->PageWidth(), m_document->PageHeight())));
        QElapsedTimer stretch;
        stretch.start();
        // The pages' pictures are drawn on worker threads; the column is there at once.
        QSet<const TSWPage *> pages;
        for (int i = 0; i < m_document->PageCount(); ++i)
            pages.insert(m_document->GetPage(i));
        // Requests for pages no longer in the document are dropped. Pending ones stay, because
        // their finished handler still looks them up by serial.
        for (auto it = m_requests.begin(); it != m_requests.end();) {
            if (!it->pending && !pages.contains(it.key()))
                it = m_requests.erase(it);
            else
                ++it;
        }
        for (int i = 0; i < m_document->PageCount(); ++i) {
            // Each row first gets an empty image, so renderThumbnail finds its index in range and
            // puts in the provisional thumbnail.
            iemvPageThumbnails->AppendScaled(QImage());
            renderThumbnail(i);
        }
        // Stores how long filling the column took, in milliseconds, replacing the previous value.
        m_longestStretchMs = stretch.nsecsElapsed() / 1e6;
        iemvPageThumbnails->SetSelectedIndex(m_document->CurrentPageIndex());
    }
    // Fits the lower part's height to the new number of rows.
    AdjustPanelSize();
    if (m_document->PageCount() > 0)
        ShowPage(m_document->CurrentPage());
}

void TfrmSlatewisePages::ShowCustomPageImages(TSWPage *Page) {
    if (OnShowCustomPageImages)
        OnShowCustomPageImages(Page);
}

void TfrmSlatewisePages::iemvPageThumbnailsImageSelect(int Index) {
    // Filling the controls selects thumbnails too: only a user's click changes the page.
    if (Showing() || !m_document || IsBusy() || Index < 0 || Index >= m_document->PageCount())
        return;
    {
        ChangingPageBusy busy;
        // Pumping once lets the busy display appear before the page change starts.
        QCoreApplication::processEvents();
        const int old = m_document->CurrentPageIndex();
        m_document->SetCurrentPageIndex(Index);
        // The page left behind now holds the objects just stored from the drawing.
        renderThumbnail(old);
    }
    // Raising happens after the busy scope, once the busy display is gone.
    raise();
    if (OnBroughtToFront)
        OnBroughtToFront();
}

void TfrmSlatewisePages::runPageCommand(const std::function<void()> &command) {
    // Does nothing without a document or while busy. An exception from the command passes through
    // after the busy display is removed.
    if (!m_document || IsBusy())
        return;
    ChangingPageBusy busy;
    command();
}

void TfrmSlatewisePages::btnPageAddClick() {
    runPageCommand([this] {
        m_document->AddPage();
        RebuildThumbnails();
    });
}

void TfrmSlatewisePages::btnPageDelClick() {
    runPageCommand([this] {
        m_document->DeletePage(m_document->CurrentPageIndex());
        RebuildThumbnails();
    });
}

void TfrmSlatewisePages::btnPageDuplicateClick() {
    runPageCommand([this] {
        TSWPage *source = m_document->CurrentPage();
        // Inserting stores the drawing into the current page first, so the copy is complete.
        TSWPage *copy = m_document->InsertPage(m_document->CurrentPageIndex() + 1);
        // The copy is filled with Updating on, and the earlier state is restored on success and on
        // an exception. A single full Changed follows the filling.
        const bool wasUpdating = m_document->Updating();
        m_document->SetUpdating(true);
        try {
            // The objects go across as the source's stored data, read back into the copy.
            QByteArray objects = source->IEVData();
            QBuffer buffer(&objects);
            buffer.open(QIODevice::ReadOnly);
            copy->LoadObjectsFromStream(&buffer);
            copy->SetBackgroundColor(source->BackgroundColor());
            if (!source->BackgroundImage().isNull())
                copy->SetBackgroundImage(source->BackgroundImage());
            copy->SetBackgroundImageStyle(source->BackgroundImageStyle());
            copy->SetBackgroundStyle(source->BackgroundStyle());
            for (int i = 0; i < source->CustomImageCount(); ++i) {
                const QString file = source->GetCustomImageFile(i);
                // Custom images are copied file by file, under their own names, into the copy's
                // images folder.
                QFile::copy(file, copy->PageImagesFolder() + QFileInfo(file).fileName());
            }
        } catch (...) {
            m_document->SetUpdating(wasUpdating);
            throw;
        }
        m_document->SetUpdating(wasUpdating);
        // The drawing shows the copy in full.
        copy->Changed(pageAll);
        RebuildThumbnails();
    });
}

void TfrmSlatewisePages::mbcpBackgroundColorClick() {
    if (Showing() || !m_document)
        return;
    // The palette's pick becomes the current page's background color.
    m_document->CurrentPage()->SetBackgroundColor(mbcpBacgroundColor->SelectedColor());
}

void TfrmSlatewisePages::btnBackgroundImageStyleClick(int Style) {
    if (Showing() || !m_document)
        return;
    // Style is the TSWPage image style bound to the clicked button when it was connected.
    m_document->CurrentPage()->SetBackgroundImageStyle(quint8(Style));
}

void TfrmSlatewisePages::btnBackgroundImageLoadClick() {
    if (!m_document)
        return;
    // ChooseBackgroundImage, when set, replaces the picture file dialog; an empty result means
    // nothing was chosen.
    const QString file = ChooseBackgroundImage
                             ? ChooseBackgroundImage()
                             : PictureFileDialog::Run(this, tr("Select background image"), ImagesFolder);
    if (!file.isEmpty())
        LoadBackgroundImageFile(file);
}

bool TfrmSlatewisePages::LoadBackgroundImageFile(const QString &FileName) {
    if (!m_document)
        return false;
    // A file ReadAsBackground cannot read gives a null image. It is reported through OnShowMessage
    // when that is set, else in a warning box.
    const QImage picture = PictureFileDialog::ReadAsBackground(FileName);
    if (picture.isNull()) {
        const QString text = tr("The picture \"%1\" cannot be read.").arg(FileName);
        if (OnShowMessage)
            OnShowMessage(text);
        else
            QMessageBox::warning(this, QStringLiteral("Slatewise"), text);
        return false;
    }
    TSWPage *page = m_document->CurrentPage();
    page->SetBackgroundImage(picture);
    // A picture given to the background is meant to be seen.
    page->SetBackgroundStyle(TSWPage::StylePicture);
    return true;
}

void TfrmSlatewisePages::pgctrlBackgroundChanging(int NewIndex, bool &Allow) {
    // The template sheet has no background of its own to offer.
    Allow = NewIndex != 2;
    // m_tabChanged tells the tab mouse-up that follows that this click switched sheets, so the
    // control must not fold.
    if (Allow)
        m_tabChanged = true;
}

void TfrmSlatewisePages::pgctrlBackgroundChange() {
    if (Showing() || !m_document)
        return;
    // A sheet picked by the user unfolds the control. The Image sheet sets the page's background
    // style to picture and the Color sheet to color.
    AnimateWidth(pgctrlBackground, BackgroundUnfolded);
    switch (pgctrlBackground->ActivePageIndex()) {
    case 0:
        m_document->CurrentPage()->SetBackgroundStyle(TSWPage::StylePicture);
        break;
    case 1:
        m_document->CurrentPage()->SetBackgroundStyle(TSWPage::StyleColor);
        break;
    default:
        break;
    }
}

void TfrmSlatewisePages::pgctrlBackgroundMouseUp() {
    // The mouse-up after a sheet change is skipped. A click on the tab already active folds an
    // unfolded control to its tab width, or unfolds a folded one.
    if (m_tabChanged) {
        m_tabChanged = false;
        return;
    }
    if (pgctrlBackground->width() > BackgroundTabWidth)
        AnimateWidth(pgctrlBackground, BackgroundTabWidth);
    else
        AnimateWidth(pgctrlBackground, BackgroundUnfolded);
}

void TfrmSlatewisePages::pgctrlPagesAndImagesChanging(int, bool &Allow) {
    // Any sheet may be chosen; the flag keeps the following mouse-up from folding.
    Allow = true;
    m_tabChanged = true;
}

void TfrmSlatewisePages::pgctrlPagesAndImagesChange() {
    // AdjustPanelSize unfolds the control to the width and height of the chosen sheet.
    AdjustPanelSize();
}

void TfrmSlatewisePages::pgctrlPagesAndImagesMouseUp() {
    if (m_tabChanged) {
        m_tabChanged = false;
        return;
    }
    // Unfolding goes through AdjustPanelSize, whose width depends on the active sheet.
    if (pgctrlPagesAndImages->width() > LowerTabWidth)
        AnimateWidth(pgctrlPagesAndImages, LowerTabWidth);
    else
        AdjustPanelSize();
}

// Steps the width one pixel at a time toward Target but shows only some steps: multiples of 25
// while more than 20 away, multiples of 10 when closer. Example: from 30 to 120, frames appear at
// 50, 75, 100, 110 and 120.
void TfrmSlatewisePages::AnimateWidth(QWidget *Control, int Target) {
    int w = Control->width();
    const int step = Target >= w ? 1 : -1;
    for (;; w += step) {
        const int distance = std::abs(Target - w);
        const bool shown = distance > 20 ? w % 25 == 0 : w % 10 == 0;
        if (shown) {
            placeRightAligned(Control, w);
            Control->repaint();
            // processEvents lets each placed frame reach the screen before the next step.
            QCoreApplication::processEvents();
        }
        if (w == Target)
            break;
    }
    // The final placement at Target also covers a Target that is not a frame value.
    placeRightAligned(Control, Target);
}

void TfrmSlatewisePages::AdjustPanelSize() {
    // Room is the window's height below the top of the lower container.
    const int room = height() - pnlPagesAndImagesContainer->y();
    int target = LowerMinimumHeight;
    if (pgctrlPagesAndImages->ActivePageIndex() == 1) {
        AnimateWidth(pgctrlPagesAndImages, ImagesUnfolded);
        // The Images sheet takes all the room below; the Pages sheet is sized to its thumbnails.
        target = room;
    } else {
        AnimateWidth(pgctrlPagesAndImages, PagesUnfolded);
        const TkxThumbnailView *view = iemvPageThumbnails;
        // The column's height is each thumbnail with its borders and gaps times the row count,
        // plus the tab control's height beyond the sheet, the view's top offset, the sheet border
        // and 8 spare pixels. It is used only above the minimum and never beyond the room.
        const int needed = (view->ThumbnailSize().height() + 2 * view->VerticalBorder() + view->GapAbove() +
                            view->GapBelow()) *
                               view->count() +
                           (pgctrlPagesAndImages->height() - sheetPages->height()) + view->y() +
                           SheetBorderWidth + 8;
        if (needed > LowerMinimumHeight)
            target = qMin(room, needed);
    }
    int h = pnlPagesAndImagesContainer->height();
    // The same stepped animation as AnimateWidth, applied to the container's height. Frames fall
    // on multiples of 30 while growing and over 40 away, on multiples of 40 while shrinking and
    // over 50 away, and on multiples of 7 near the end.
    const bool growing = target >= h;
    const int step = growing ? 1 : -1;
    for (;; h += step) {
        const int distance = std::abs(target - h);
        bool shown;
        if (growing)
            shown = distance > 40 ? h % 30 == 0 : h % 7 == 0;
        else
            shown = distance > 50 ? h % 40 == 0 : h % 7 == 0;
        if (shown) {
            pnlPagesAndImagesContainer->resize(pnlPagesAndImagesContainer->width(), h);
            pnlPagesAndImagesContainer->repaint();
            QCoreApplication::processEvents();
        }
        if (h == target)
            break;
    }
    // The resize reaches the container's event filter, which stretches the tab control and updates
    // the mask.
    pnlPagesAndImagesContainer->resize(pnlPagesAndImagesContainer->width(), target);
}
