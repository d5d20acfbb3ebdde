#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// The start-up picture with the version over it. Only the picture shows; the rest of its
// 599 x 510 client area is see-through.
class TfrmSlatewiseSplash : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmSlatewiseSplash(QWidget *parent = nullptr);

    QLabel *imgSplash;
    QLabel *lblVersion;
};

// Builds the picture and version label used by the splash and the About window.
void BuildSplashContent(QWidget *window, QLabel *&imgSplash, QLabel *&lblVersion);

// Creates the splash if there is none, shows it at once and brings it to the front.
void ShowSplash();
// Hides and destroys the splash, if it exists.
void HideSplash();
// The splash while it exists, else null.
TfrmSlatewiseSplash *SlatewiseSplash();
