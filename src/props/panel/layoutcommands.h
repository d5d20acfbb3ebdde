#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TPropertyDispatch;
class TPropertyPanelHost;

// The panel's layout commands of the context menu: "Save layout" writes the current
// arrangement with the toolbar's size, "Load layout" reads one from a file ("Edit layout"
// is the layout control's own customisation window).
class TLayoutCommands : public QObject {
    Q_OBJECT
  public:
    TLayoutCommands(TPropertyPanelHost *host, TPropertyDispatch *dispatch, QWidget *dialogParent);

    void btnDesignerLayoutSaveClick();
    void btnDesignerLayoutOpenClick();

    // The file choosers; the save and open dialogs unless replaced (an empty name cancels).
    std::function<QString()> ChooseSaveFile;
    std::function<QString()> ChooseOpenFile;
    // Shows a failure to the user; a message box unless replaced.
    std::function<void(const QString &)> ShowError;

    // The toolbar's width without the current kind's corrections: what the kind's binding
    // adds them to when the layout is read again.
    int UncorrectedWidth() const;

  private:
    QString RunSaveDialog();
    QString RunOpenDialog();

    TPropertyPanelHost *host;
    TPropertyDispatch *dispatch;
    QWidget *dialogParent;
};
