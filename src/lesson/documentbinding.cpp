/*
 * Keeps the draw panel and the document's current page in step through two callbacks that Attach
 * installs on the document and the destructor clears. Before the current page changes,
 * StoreCurrentPage writes the panel's objects into the page, but only when HasUnstoredWork finds a
 * difference. After each change the document reports, DocumentChanged reloads the page's
 * background, its objects or both, and updates the pages panel when one is set. Each method
 * fetches the draw panel anew through the context and does nothing when the panel or the document
 * is missing.
 */
#include "documentbinding.h"

#include "kxdrawpanel.h"
#include "pagespanellink.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

TDocumentBinding::TDocumentBinding(TDocumentBindingContext context) : context(std::move(context)) {}

// The callbacks capture this, so they are cleared here; otherwise the document could later call
// into a destroyed binding.
TDocumentBinding::~TDocumentBinding() {
    if (TSWDocument *document = context.Document) {
        document->OnBeforeCurrentPageChange = nullptr;
        document->OnDocumentChanged = nullptr;
    }
}

void TDocumentBinding::Attach() {
    TSWDocument *document = context.Document;
    if (!document)
        return;
    document->OnBeforeCurrentPageChange = [this](TSWDocument *sender) {
        StoreCurrentPage();
        // Changing the page counts as a change of the lesson, drawn on or not.
        sender->SetModified();
    };
    document->OnDocumentChanged = [this](TSWDocument *sender, TSWChangeType type) {
        DocumentChanged(sender, type);
    };
}

void TDocumentBinding::StoreCurrentPage() {
    TkxDrawPanel *panel = context.DrawPanel ? context.DrawPanel() : nullptr;
    if (!panel || !context.Document)
        return;
    // Painting ends first so that finished strokes are objects the store below can take.
    if (panel->OperationMode() == dpomDraw)
        panel->EndPainting();
    // Text still in an open editor belongs to the page being stored.
    panel->IEVect->finishTextEdit();
    // Storing what the page already holds would only mark an untouched lesson as changed
    // (every return to Mouse mode stores).
    if (!HasUnstoredWork())
        return;
    context.Document->CurrentPage()->StoreObjects(panel->layer());
}

void TDocumentBinding::DocumentChanged(TSWDocument *Document, TSWChangeType ChangeType) {
    TkxDrawPanel *panel = context.DrawPanel ? context.DrawPanel() : nullptr;
    if (!panel || !Document)
        return;
    // pageAll and docCurrentPage reload the background and the objects. docCurrentPage also ends
    // painting around the reload, and resumes it only while the painting tool is still down. The
    // background cases, pageIEV included, reload only the background. docPageCount only rebuilds
    // the thumbnails.
    switch (ChangeType) {
    case pageAll:
        ApplyPage();
        PagesPanelPageChanged(Document->CurrentPage());
        break;
    case docPageCount:
        PagesPanelRefresh();
        break;
    case docCurrentPage:
        panel->EndPainting();
        ApplyPage();
        PagesPanelPageChanged(Document->CurrentPage());
        if (context.PaintingToolDown && context.PaintingToolDown())
            panel->BeginPainting();
        break;
    case pageBackgroundStyle:
    case pageBackgroundColor:
    case pageBackgroundImage:
    case pageBackgroundImageStyle:
    case pageIEV:
        ApplyPageBackground();
        PagesPanelPageChanged(Document->CurrentPage());
        break;
    }
    try {
        if (panel->isVisible())
            panel->FocusVect();
    } catch (...) {
        // The keyboard focus is a convenience; it never fails a change.
    }
}

void TDocumentBinding::ApplyPageBackground() {
    TkxDrawPanel *panel = context.DrawPanel ? context.DrawPanel() : nullptr;
    if (!panel || !context.Document)
        return;
    const TSWPage *page = context.Document->CurrentPage();
    // Any other background style leaves the panel's background as it was.
    switch (page->BackgroundStyle()) {
    case TSWPage::StyleColor:
        panel->SetBackgroundColor(page->BackgroundColor());
        break;
    case TSWPage::StylePicture:
        panel->SetBackgroundPicture(page->BackgroundImage(), page->BackgroundImageStyle());
        break;
    default:
        break;
    }
}

void TDocumentBinding::ApplyPage() {
    ApplyPageBackground();
    TkxDrawPanel *panel = context.DrawPanel ? context.DrawPanel() : nullptr;
    if (panel && context.Document)
        context.Document->CurrentPage()->RestoreObjects(panel->layer());
}

void TDocumentBinding::PagesPanelPageChanged(TSWPage *Page) {
    if (!pagesPanel_)
        return;
    pagesPanel_->ShowPage(Page);
    pagesPanel_->ShowCustomPageImages(Page);
}

void TDocumentBinding::PagesPanelRefresh() {
    if (pagesPanel_)
        pagesPanel_->RebuildThumbnails();
}

bool TDocumentBinding::HasUnstoredWork() const {
    TkxDrawPanel *panel = context.DrawPanel ? context.DrawPanel() : nullptr;
    // Without pages there is no current page to compare against, so nothing counts as unstored.
    if (!panel || !context.Document || context.Document->PageCount() == 0)
        return false;
    const VectorLayer *objects = panel->layer();
    if (panel->IsPainting()) {
        // Strokes wait on the paint layer or sit in groups of their own until painting ends;
        // the objects are kept aside meanwhile.
        if (objects->layerCount() > 2 || panel->PaintTimerTag != 0)
            return true;
        objects = panel->ClipboardIEVect->layer();
    }
    const QByteArray &stored = context.Document->CurrentPage()->IEVData();
    // An empty stored block means the page holds nothing yet, so any object on the layer is new
    // work.
    if (stored.isEmpty())
        return objects->objectCount() > 0;
    // Otherwise the layer is serialized and compared byte for byte with the page's block, so any
    // changed field or order counts as a difference.
    return objects->saveObjects() != stored;
}
