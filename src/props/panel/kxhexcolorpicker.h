#pragma once

#include "swcolor.h"

#include <QPolygonF>
#include <QVector>
#include <QWidget>

// A colour picker laid out as a honeycomb: hexagonal cells of hues around a white centre,
// getting stronger and then darker towards the edge, with a row of greys below and a swatch
// of the selected colour. A click selects a cell's colour; each cell's hint shows its value
// in the hint format ("%r", "%g", "%b" and "%hex" are replaced, "\r" breaks the line).
class TkxHexColorPicker : public QWidget {
    Q_OBJECT
  public:
    explicit TkxHexColorPicker(QWidget *parent = nullptr);

    SwColor SelectedColor() const { return selected; }
    // Sets the colour without raising `changed` (any colour; it need not be a cell's).
    void SetSelectedColor(SwColor color);
    QString HintFormat() const { return hintFormat; }
    void SetHintFormat(const QString &format) { hintFormat = format; }
    // The hint of one colour in the hint format.
    QString HintFor(SwColor color) const;

    int CellCount() const { return cells.size(); }
    SwColor CellColor(int index) const { return cells.at(index).color; }
    QPointF CellCenter(int index) const { return cells.at(index).center; }
    int CellAt(const QPointF &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    // The user picked a colour.
    void changed();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

  private:
    struct Cell {
        QPointF center;
        double radius;
        SwColor color;
    };
    QPolygonF hexagon(const Cell &c) const;
    QRectF swatchRect() const;

    QVector<Cell> cells;
    SwColor selected = 0;
    int hovered = -1;
    QString hintFormat = QStringLiteral("RGB(%r, %g, %b)\rHex: #%hex");
};
