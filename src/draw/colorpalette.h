#pragma once

#include "swcolor.h"

#include <QVector>
#include <QWidget>

// A grid of colour cells to pick a colour with one click: cells of a fixed size, as many per
// row as the width holds, and as many rows as the colours need (the height follows). The
// selected cell is outlined; each cell's tooltip gives its RGB value and hex code.
class TColorPalette : public QWidget {
    Q_OBJECT
  public:
    explicit TColorPalette(QWidget *parent = nullptr);

    // Colours as 0x00BBGGRR values, in cell order.
    const QVector<SwColor> &Colors() const { return m_colors; }
    void SetColors(const QVector<SwColor> &colors);
    // Reads colours written as "$00BBGGRR" (the palette files' notation); false when any
    // entry is not such a colour, and then nothing changes.
    bool SetColorStrings(const QStringList &colors);

    SwColor SelectedColor() const { return m_selected; }
    void SetSelectedColor(SwColor color);

    int CellSize() const { return m_cellSize; }
    void SetCellSize(int size);
    int CellsPerRow() const;

    // The cell at a point of the widget, -1 outside every cell.
    int CellAt(const QPoint &pos) const;
    QRect CellRect(int index) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  signals:
    // The user picked a cell; SelectedColor() is its colour.
    void colorClicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

  private:
    QVector<SwColor> m_colors;
    SwColor m_selected = 0;
    int m_cellSize = 12;
};

// "$00BBGGRR" to a colour; false for any other text.
bool ParsePaletteColor(const QString &text, SwColor *color);
