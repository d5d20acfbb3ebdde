#pragma once

#include <QSpinBox>

// A spin edit whose Page Up and Page Down keys step by the large step.
class TkxSpinEdit : public QSpinBox {
    Q_OBJECT
  public:
    explicit TkxSpinEdit(QWidget *parent = nullptr);
    int LargeStep() const { return largeStep; }
    void SetLargeStep(int step) { largeStep = step; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    int largeStep = 5;
};
