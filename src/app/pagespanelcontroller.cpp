/*
 * Owns the pages panel and the page images strip for the toolbar, reaching the toolbar only
 * through the callbacks in its context. The constructor makes the strip and installs the trash
 * rules. CreateOnFirstUse makes the panel once, hands it the document and folder, places it and
 * links it to the document binding. ShowPanel and HidePanel act only on a panel that exists, and
 * the destructor removes the links before deleting what it owns.
 */
#include "pagespanelcontroller.h"

#include "custompageimagesstrip.h"
#include "frmslatewisepages.h"
#include "frmslatewisetrash.h"
#include "kxdrawpanel.h"
#include "kxthumbnailview.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorview.h"

#include <QGuiApplication>
#include <QScreen>

TPagesPanelController::TPagesPanelController(TPagesPanelContext context) : m_context(std::move(context)) {
    // The document is given with the panel: the toolbar makes it only after this.
    m_strip = new TCustomPageImagesStrip();
    m_strip->OnDragStarted = m_context.ShowTrash;
    m_strip->OnDragEnded = m_context.HideTrash;
    if (m_context.PlaceStrip)
        m_context.PlaceStrip(m_strip);
    // Both rules capture this, so they must not outlive the controller.
    TrashFileRules.MayDelete = [this](const QString &path) { return TrashMayDelete(path); };
    TrashFileRules.Deleted = [this](const QString &path) {
        TSWDocument *doc = m_context.Document ? m_context.Document() : nullptr;
        // A page's own image is part of the lesson: its loss must be saved or asked about.
        if (doc && doc->PageCount() > 0 && IsFileInsideFolder(path, doc->CurrentPage()->PageImagesFolder()))
            doc->SetModified();
    };
}

TPagesPanelController::~TPagesPanelController() {
    // The rules are cleared first so that no trash deletion calls back into a controller being
    // destroyed.
    TrashFileRules = {};
    if (m_panel && m_context.LinkPanel)
        m_context.LinkPanel(nullptr);
    delete m_panel;
    // Placed into the toolbar, the strip goes with it; otherwise it is ours.
    if (m_strip && !m_strip->parent())
        delete m_strip;
}

void TPagesPanelController::AttachDrawPanel(TkxDrawPanel *panel) {
    if (panel)
        panel->IEVect->setDragSourceFilter(&TkxThumbnailView::IsThumbnailView);
}

bool TPagesPanelController::TrashMayDelete(const QString &path) const {
    const QString images = m_context.ImagesFolder ? m_context.ImagesFolder() : QString();
    // An empty images folder is not tested, so it cannot match any path.
    if (!images.isEmpty() && IsFileInsideFolder(path, images))
        return true;
    TSWDocument *doc = m_context.Document ? m_context.Document() : nullptr;
    // With no document or no pages there is no current page folder, and the path is refused.
    return doc && doc->PageCount() > 0 && IsFileInsideFolder(path, doc->CurrentPage()->PageImagesFolder());
}

TfrmSlatewisePages *TPagesPanelController::CreateOnFirstUse() {
    if (m_panel)
        return m_panel;
    m_panel = new TfrmSlatewisePages();
    TSWDocument *document = m_context.Document ? m_context.Document() : nullptr;
    m_panel->SetDocument(document);
    m_strip->SetDocument(document);
    if (m_context.ImagesFolder)
        m_panel->ImagesFolder = m_context.ImagesFolder();
    m_panel->OnBroughtToFront = m_context.BringToolbarToFront;
    TCustomPageImagesStrip *strip = m_strip;
    // The lambda captures the strip pointer, not the controller.
    m_panel->OnShowCustomPageImages = [strip](TSWPage *page) { strip->ShowCustomPageImages(page); };
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The panel's right edge meets the screen's right edge: with the 1024 x 768 fallback and a
    // 300-wide panel it lands at (724, 0).
    m_panel->move(area.x() + area.width() - m_panel->width(), area.y());
    if (m_context.SetDrawBackgroundColor)
        m_context.SetDrawBackgroundColor(0x00FFFFFF);
    if (m_context.LinkPanel)
        m_context.LinkPanel(m_panel);
    return m_panel;
}

void TPagesPanelController::ShowPanel() {
    if (!m_panel)
        return;
    m_panel->show();
    m_panel->raise();
    if (m_context.BringToolbarToFront)
        m_context.BringToolbarToFront();
}

void TPagesPanelController::HidePanel() {
    if (m_panel)
        m_panel->hide();
}
