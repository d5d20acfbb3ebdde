#pragma once

#include <QWidget>

#include <functional>

class TkxDrawPanel;

// The overlay: a borderless window over the whole screen holding the draw panel. The
// toolbar creates it once, loads a picture of the desktop into the panel's page image
// before each showing, and hides it in mouse mode.
class TfrmSlatewiseDraw : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmSlatewiseDraw(QWidget *parent = nullptr);
    ~TfrmSlatewiseDraw() override;

    TkxDrawPanel *pnlDraw = nullptr;

    // The toolbar's close query (its unsaved-changes prompt); true lets the program end.
    // Without one, closing is allowed.
    std::function<bool()> CloseQuery;

    // Covers the primary screen and one pixel more in each direction.
    void FormShow();
    // Asks CloseQuery; when closing is allowed the application is told to terminate.
    bool FormCloseQuery();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
