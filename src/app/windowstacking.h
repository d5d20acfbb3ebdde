#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

// Keeps the windows the user must reach next on top. The toolbar, the trash and the busy
// window stay above everything by bypassing the window manager, which would leave the
// program's own dialogs (file dialogs, message boxes, any modal window) underneath them and
// under the full-screen overlay. Installed once on the application, this filter raises and
// activates every dialog as it appears and puts the program's bypassing windows directly
// below it, with or without a window manager, so no caller has to do anything.
//
// It also lets every window of the program show its hover hints: Qt shows them only in the
// active window, and the toolbar never becomes active.
class TWindowStacking : public QObject {
    Q_OBJECT
  public:
    explicit TWindowStacking(QObject *parent = nullptr);
    ~TWindowStacking() override;

    // The filter installed on the application, if any.
    static TWindowStacking *Instance();
    // Puts the bypassing windows below the open dialogs again; for code that has just
    // raised one of them.
    static void KeepDialogsOnTop();

    // Whether `window` counts as a dialog the user must reach next.
    static bool IsDialog(const QWidget *window);
    // The dialogs open now, in the order they appeared.
    QList<QWidget *> OpenDialogs() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void dialogShown(QWidget *dialog);
    void restack();

    std::vector<QPointer<QWidget>> dialogs;
};
