#pragma once

#include "layouttree.h"

#include <QWidget>

class QBoxLayout;
class QLabel;

// A named item of the layout control: one control with its caption, shown on its left or
// above it, or not at all.
class TkxLayoutItem : public QWidget {
    Q_OBJECT
  public:
    TkxLayoutItem(const QString &name, const QString &caption, QWidget *control, QWidget *parent = nullptr);

    QString Name() const { return objectName(); }
    QString Caption() const { return caption; }
    QWidget *Control() const { return control; }
    void Configure(const TLayoutNode &node);

  private:
    QString caption;
    QWidget *control;
    QLabel *captionLabel;
    QBoxLayout *row;
};
