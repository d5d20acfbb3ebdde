#pragma once

#include "swcolor.h"

#include <QString>

#include <functional>

class TfrmSlatewisePages;
class TPagesPanelLink;
class TSWDocument;

// What the pages panel needs from the toolbar.
struct TPagesPanelContext {
    std::function<TSWDocument *()> Document;
    // The draw panel's page background, set to white when the panel is first made.
    std::function<void(SwColor)> SetDrawBackgroundColor;
    std::function<void()> BringToolbarToFront;
    std::function<QString()> ImagesFolder;
    // The panel was just made: the document binding starts telling it about changes.
    std::function<void(TPagesPanelLink *)> PanelCreated;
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
    TfrmSlatewisePages *CreateOnFirstUse();
    // Shows an existing panel above the drawing, with the toolbar above it.
    void ShowPanel();
    void HidePanel();

  private:
    TPagesPanelContext m_context;
    TfrmSlatewisePages *m_panel = nullptr;
};
