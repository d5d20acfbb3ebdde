#pragma once

#include <QObject>

#include <functional>

class TkxVectPropBase;
class TPropertyDispatch;
class TPropertyPanelHost;

// The change handlers of the property panel's controls and of the toolbar's Shadow and
// Lock buttons: each writes through the draw panel's selection setters to the selected
// objects and the new-object defaults. Values that the panel merely shows are never written.
class TPropertyHandlers : public QObject {
    Q_OBJECT
  public:
    TPropertyHandlers(TPropertyPanelHost *host, TPropertyDispatch *dispatch, QObject *parent = nullptr);

    // Chooses a picture file for "Load picture"; the open-picture dialog unless replaced.
    std::function<QString()> OpenPictureDialog;
    // Tells the user that a picture could not be read.
    std::function<void(const QString &)> ShowError;

    void btnLoadImageClick();
    void btnVectSoftShadowEnabledClick(bool down);
    // The three lock buttons: `which` 0 Lock, 1 Lock resizing, 2 Lock moving.
    void btnVectObjectLockClick(int which, bool down);
    // A font style button (bit 1, 2, 4 or 8) went down or up.
    void FontStyleClick(int bit, bool down);

  private:
    void connectControls();
    // Runs `write` unless the panel is only showing values.
    bool writing() const;
    // The binding that shows the first selected object (the defaults' binding without one).
    TkxVectPropBase *CurrentBinding() const;

    TPropertyPanelHost *host;
    TPropertyDispatch *dispatch;
};
