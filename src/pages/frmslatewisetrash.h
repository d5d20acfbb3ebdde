#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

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
    // A thumbnail dragged from one of the program's own views is taken over the pictures
    // (the frame refuses everything); dropped, its file is deleted.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    bool takesDrag(QDropEvent *event);
};

// Which files a thumbnail dropped on the trash may delete (without a rule: none), and who
// hears of a deletion.
struct TTrashFileRules {
    std::function<bool(const QString &path)> MayDelete;
    std::function<void(const QString &path)> Deleted;
};
extern TTrashFileRules TrashFileRules;
// Deletes a dropped file when the rules allow it; false otherwise or when it fails.
bool TrashDeleteFile(const QString &Path);
// True when `path` names a file inside `folder` (or below it), links resolved; a file that
// no longer exists is judged by the folder it was in.
bool IsFileInsideFolder(const QString &path, const QString &folder);

// The one trash window while it exists, else null.
extern TfrmSlatewiseTrash *frmSlatewiseTrash;

// Creates the trash if needed, shows it and brings it to the front. Like the toolbar it is
// kept out of the window manager's hands, so that it stays above the overlay.
void ShowTrash();
// Hides and destroys the trash if it exists.
void HideTrashWindow();
// False without a trash window; else IsOverTrash.
bool TrashHitTest(int X, int Y);
