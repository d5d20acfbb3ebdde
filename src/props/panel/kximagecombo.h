#pragma once

#include <QComboBox>
#include <QIcon>
#include <QVector>

// A drop-down list of pictures with descriptions; each item reports a value of its own.
// Closed, the compact form shows only the picture of the current item.
class TkxImageCombo : public QComboBox {
    Q_OBJECT
  public:
    // `images` is the image list that the items' image indexes refer to.
    TkxImageCombo(const QVector<QIcon> &images, QSize imageSize, bool compact, QWidget *parent = nullptr);

    void AddItem(const QString &description, int imageIndex, int value);
    // The value of the current item (-1 without one).
    int ItemValue() const;
    int ImageIndex(int item) const;

  signals:
    // The current item changed (by the user or by code).
    void changed();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QVector<QIcon> images;
    bool compact;
};
