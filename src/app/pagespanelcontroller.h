#pragma once

#include "swcolor.h"

#include <QString>

#include <functional>

class QWidget;
class TCustomPageImagesStrip;
class TfrmSlatewisePages;
class TkxDrawPanel;
class TPagesPanelLink;
class TSWDocument;

// What the pages panel needs from the toolbar.
struct TPagesPanelContext {
    std::function<TSWDocument *()> Document;
    // The draw panel's page background, set to white when the panel is first made.
    std::function<void(SwColor)> SetDrawBackgroundColor;
    std::function<void()> BringToolbarToFront;
    std::function<QString()> ImagesFolder;
    // The panel was just made (or is about to go, with null): the document binding starts
    // (or stops) telling it about changes.
    std::function<void(TPagesPanelLink *)> LinkPanel;
    // Puts the page images strip into its place on the toolbar (the property panel's
    // "Custom page images" group).
    std::function<void(QWidget *)> PlaceStrip;
    // The trash, shown while a thumbnail is dragged.
    std::function<void()> ShowTrash;
    std::function<void()> HideTrash;
};

// The toolbar's side of the pages panel: made the first time the interactive page is turned
// on, placed at the top right of the screen, shown with the drawing while the interactive
// page is on and hidden otherwise; destroyed with the toolbar.
class TPagesPanelController {
  public:
    explicit TPagesPanelController(TPagesPanelContext context);
    ~TPagesPanelController();
    TPagesPanelController(const TPagesPanelController &) = delete;
    TPagesPanelController &operator=(const TPagesPanelController &) = delete;

    // Null until first made.
    TfrmSlatewisePages *Panel() const { return m_panel; }
    // The page images strip, made with the toolbar.
    TCustomPageImagesStrip *Strip() const { return m_strip; }
    // The drawing takes pictures dragged from the program's own thumbnail views only.
    void AttachDrawPanel(TkxDrawPanel *panel);
    // What the trash may delete: pictures of the images folder and of the current page.
    bool TrashMayDelete(const QString &path) const;
    TfrmSlatewisePages *CreateOnFirstUse();
    // Shows an existing panel above the drawing, with the toolbar above it.
    void ShowPanel();
    void HidePanel();

  private:
    TPagesPanelContext m_context;
    TfrmSlatewisePages *m_panel = nullptr;
    TCustomPageImagesStrip *m_strip = nullptr;
};
