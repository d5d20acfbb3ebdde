#pragma once

#include "kxstorage.h"

#include <QRect>
#include <QWidget>

class QLabel;
class QMovie;

// The busy window: black, borderless, on top, holding one panel with a header, a looping
// clip and a one-line message. Its clips travel in kxStorage. LoadBusyAnimation (busy.h)
// decides its bounds and which clip plays.
class TfrmSlatewiseProgress : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmSlatewiseProgress(QWidget *parent = nullptr);
    ~TfrmSlatewiseProgress() override;

    static constexpr int PanelWidth = 280;
    static constexpr int PanelHeight = 118;

    // Where the main panel sits in a window of the given size: it keeps the relative
    // place it has in the window as designed.
    static QRect PanelBoundsIn(const QSize &windowSize);

    // Stops and forgets the clip.
    void ClearAnimation();
    // Plays the clip file in a loop, sizes the animation control to it and centres it
    // horizontally. False when the file cannot be played.
    bool PlayAnimation(const QString &fileName);
    QMovie *Movie() const { return movie; }

    QWidget *pnlProgressMain;
    QWidget *pnlAnimation;
    QLabel *lblHeader;
    QLabel *animProgress;
    QLabel *lblProgressInfo;
    TkxStorage kxStorage;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void paintAnimationPanel();
    QMovie *movie;
};
