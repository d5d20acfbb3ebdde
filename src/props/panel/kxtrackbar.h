#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A horizontal track bar with its value shown beside it.
class TkxTrackBar : public QWidget {
    Q_OBJECT
  public:
    TkxTrackBar(int minimum, int maximum, QWidget *parent = nullptr);

    int Position() const;
    // Values outside the range are shown clamped.
    void SetPosition(int position);
    int Minimum() const;
    int Maximum() const;
    QSlider *Slider() const { return slider; }

  signals:
    // The position changed (by the user or by SetPosition).
    void changed();

  private:
    QSlider *slider;
    QLabel *value;
};
