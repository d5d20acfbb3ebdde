#pragma once

class TSWPage;

// What the document binding asks of the pages panel and of the page images strip. The
// binding holds a pointer that stays empty until the pages panel is first made.
class TPagesPanelLink {
  public:
    virtual ~TPagesPanelLink() = default;
    // Shows `Page` as the current page: its background controls, its thumbnail.
    virtual void ShowPage(TSWPage *Page) = 0;
    // Builds every thumbnail again (the page count changed).
    virtual void RebuildThumbnails() = 0;
    // Fills the page images strip with the custom images of `Page`.
    virtual void ShowCustomPageImages(TSWPage *Page) = 0;
};
