#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the splash picture and version with a Close button, dragged by its
// picture. At most one exists; it deletes itself when closed.
class TfrmSlatewiseAbout : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSlatewiseAbout(QWidget *parent = nullptr);

    QLabel *imgSplash;
    QLabel *lblVersion;
    QPushButton *btnAboutClose;

    // Opens the About window unless one is open already; returns the open one.
    static TfrmSlatewiseAbout *ShowAbout();
    static TfrmSlatewiseAbout *Instance();
};
