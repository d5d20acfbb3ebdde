#pragma once

#include "swchangetype.h"

#include <functional>

class TkxDrawPanel;
class TPagesPanelLink;
class TSWDocument;
class TSWPage;

// What the page binding needs from the toolbar.
struct TDocumentBindingContext {
    TSWDocument *Document = nullptr;
    // The overlay's draw panel as it is (reacting to the document never brings the overlay up).
    std::function<TkxDrawPanel *()> DrawPanel;
    // Presentation is down with the pen or the highlighter: painting resumes after a page change.
    std::function<bool()> PaintingToolDown;
};

// Binds the document to the draw panel and to the pages panel: the draw panel's objects go
// into the current page before the page changes, and the page (background and objects) is
// shown again after every change the document reports.
class TDocumentBinding {
  public:
    explicit TDocumentBinding(TDocumentBindingContext context);
    ~TDocumentBinding();
    TDocumentBinding(const TDocumentBinding &) = delete;
    TDocumentBinding &operator=(const TDocumentBinding &) = delete;

    // Hooks the document's OnBeforeCurrentPageChange and OnDocumentChanged.
    void Attach();

    // The pages panel, once it exists; null until then (and again when it goes).
    void SetPagesPanel(TPagesPanelLink *pagesPanel) { pagesPanel_ = pagesPanel; }
    TPagesPanelLink *PagesPanel() const { return pagesPanel_; }

    // Painting ends (strokes become picture objects), then the current page takes the draw
    // panel's objects, unless it holds exactly those already. A page change always marks
    // the document modified.
    void StoreCurrentPage();
    void DocumentChanged(TSWDocument *Document, TSWChangeType ChangeType);
    // The current page's colour or picture on the draw panel (seen in the interactive page).
    void ApplyPageBackground();
    // The background, then the page's objects replace the draw panel's.
    void ApplyPage();
    void PagesPanelPageChanged(TSWPage *Page);
    void PagesPanelRefresh();

    // The draw panel holds work that the current page does not have yet: ink still on the
    // paint layers, or objects that differ from the page's stored ones.
    bool HasUnstoredWork() const;

  private:
    TDocumentBindingContext context;
    TPagesPanelLink *pagesPanel_ = nullptr;
};
