#pragma once

#include "layouttree.h"

#include <QFrame>

class QBoxLayout;
class QLabel;

// A named group of the layout control: a caption over its children, laid out side by side
// or one below the other. A plain group shows neither caption nor background.
class TkxLayoutGroup : public QFrame {
    Q_OBJECT
  public:
    TkxLayoutGroup(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString Name() const { return objectName(); }
    QString Caption() const { return caption; }
    QBoxLayout *Body() const { return body; }
    // Takes the flags of an arrangement's node (caption, direction, margins).
    void Configure(const TLayoutNode &node);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString caption;
    QLabel *captionLabel = nullptr;
    QBoxLayout *body = nullptr;
    bool captioned = true;
};
