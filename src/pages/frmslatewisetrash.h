#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// The trash: a small window at the bottom centre of the screen that takes what is dragged
// onto it. It exists only while a drag may end on it (ShowTrash .. HideTrashWindow).
class TfrmSlatewiseTrash : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmSlatewiseTrash(QWidget *parent = nullptr);
    ~TfrmSlatewiseTrash() override;

    QLabel *imgTrashNormal = nullptr;
    QLabel *imgTrashHot = nullptr;

    // Strictly inside the window (screen coordinates): its edges are outside. Shows the
    // highlighted picture while true, the normal one otherwise.
    bool IsOverTrash(int X, int Y);
    void SetTrashHot();
    void SetTrashNormal();
    bool IsHot() const;

    // Bottom centre of the primary screen.
    void PlaceAtBottomCentre();

  protected:
    void paintEvent(QPaintEvent *event) override;
};

// The one trash window while it exists, else null.
extern TfrmSlatewiseTrash *frmSlatewiseTrash;

// Creates the trash if needed, shows it and brings it to the front. Like the toolbar it is
// kept out of the window manager's hands, so that it stays above the overlay.
void ShowTrash();
// Hides and destroys the trash if it exists.
void HideTrashWindow();
// False without a trash window; else IsOverTrash.
bool TrashHitTest(int X, int Y);
