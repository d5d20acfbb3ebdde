#pragma once

#include "layouttree.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TkxLayoutControl;

// The layout control's customisation window: the live panel's groups and items as a tree
// that the user rearranges by drag and drop, with commands to hide a node, to bring back
// hidden ones, to make a new group and to set a group's direction and caption. Every change
// is applied to the panel at once; nothing is written to disk.
class TfrmLayoutCustomize : public QDialog {
    Q_OBJECT
  public:
    TfrmLayoutCustomize(TkxLayoutControl *control, QWidget *parent = nullptr);

    QTreeWidget *tvLayout = nullptr;
    QListWidget *lbHidden = nullptr;
    QPushButton *btnHide = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnNewGroup = nullptr;
    QCheckBox *chkHorizontal = nullptr;
    QCheckBox *chkCaption = nullptr;

    // Reads the tree view back into an arrangement and applies it to the panel.
    void ApplyFromView();
    // Fills both views from the panel's arrangement.
    void Reload();
    // Hides the node `name` (as the Hide command does with the current node).
    void HideNode(const QString &name);
    void RestoreNode(const QString &name);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QTreeWidgetItem *makeItem(const TLayoutNode &node);
    TLayoutNode readItem(QTreeWidgetItem *item) const;
    QTreeWidgetItem *findItem(const QString &name) const;
    void updateCommands();
    QString captionOf(const TLayoutNode &node) const;

    TkxLayoutControl *control;
    bool loading = false;
};
