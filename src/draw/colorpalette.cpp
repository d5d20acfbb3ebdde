/*
 * Turns colour strings into 24-bit values and shows them as a grid of square cells. The number of
 * cells per row follows the widget's width, and the height follows the number of rows. CellsPerRow
 * drives the layout: CellRect maps an index to its square, and CellAt maps a point back to an
 * index. Painting, clicks and tooltips all use that one mapping. A click stores the cell's colour
 * as the selection and emits colorClicked.
 */
#include "colorpalette.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// Accepts only '$' followed by eight more characters, after trimming, and all of them must read as
// one hex number. The top byte is dropped, so "$00FF8000" gives 0xFF8000. With a null color
// pointer it only checks the text.
bool ParsePaletteColor(const QString &text, SwColor *color) {
    const QString t = text.trimmed();
    if (t.size() != 9 || t[0] != QLatin1Char('$'))
        return false;
    bool ok = false;
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    if (color)
        *color = value & 0xFFFFFF;
    return true;
}

TColorPalette::TColorPalette(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TColorPalette::SetColors(const QVector<SwColor> &colors) {
    m_colors = colors;
    updateGeometry();
    update();
}

// Everything is parsed into a temporary list first, so one bad entry leaves the current colours
// untouched.
bool TColorPalette::SetColorStrings(const QStringList &colors) {
    QVector<SwColor> parsed;
    for (const QString &s : colors) {
        SwColor c = 0;
        if (!ParsePaletteColor(s, &c))
            return false;
        parsed.append(c);
    }
    SetColors(parsed);
    return true;
}

void TColorPalette::SetSelectedColor(SwColor color) {
    // Masked to 24 bits so that paintEvent's indexOf can match it against the masked colours of
    // the cells.
    m_selected = color & 0xFFFFFF;
    update();
}

void TColorPalette::SetCellSize(int size) {
    // The floor of 4 keeps every division by m_cellSize away from zero.
    m_cellSize = qMax(4, size);
    updateGeometry();
    update();
}

int TColorPalette::CellsPerRow() const {
    // Gives at least one column, even when the widget is narrower than one cell.
    return qMax(1, width() / m_cellSize);
}

QRect TColorPalette::CellRect(int index) const {
    const int perRow = CellsPerRow();
    // Cells run row by row: with 8 per row and size 12, index 10 is column 2, row 1, at (24, 12).
    return QRect((index % perRow) * m_cellSize, (index / perRow) * m_cellSize, m_cellSize, m_cellSize);
}

// Returns -1 for the strip to the right of the last whole column and for grid slots beyond the
// last colour. For example, width 100 and size 12 give 8 per row, and x = 97 falls in column 8.
int TColorPalette::CellAt(const QPoint &pos) const {
    if (pos.x() < 0 || pos.y() < 0)
        return -1;
    const int perRow = CellsPerRow();
    const int column = pos.x() / m_cellSize;
    if (column >= perRow)
        return -1;
    const int index = (pos.y() / m_cellSize) * perRow + column;
    return index < m_colors.size() ? index : -1;
}

int TColorPalette::heightForWidth(int width) const {
    const int perRow = qMax(1, width / m_cellSize);
    // The row count is rounded up: 20 colours at 8 per row need 3 rows, so 36 pixels.
    return ((m_colors.size() + perRow - 1) / perRow) * m_cellSize;
}

QSize TColorPalette::sizeHint() const {
    const int w = 8 * m_cellSize;
    return QSize(w, heightForWidth(w));
}

void TColorPalette::paintEvent(QPaintEvent *) {
    QPainter p(this);
    for (int i = 0; i < m_colors.size(); ++i) {
        const QRect r = CellRect(i);
        p.fillRect(r.adjusted(1, 1, -1, -1), swToQColor(m_colors[i]));
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Only the first cell holding the selected value gets the black and white outline, and a
    // colour not in the palette gets none.
    const int selected = m_colors.indexOf(m_selected);
    if (selected >= 0) {
        const QRect r = CellRect(selected);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void TColorPalette::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int index = CellAt(event->position().toPoint());
    if (index < 0)
        return;
    SetSelectedColor(m_colors[index]);
    emit colorClicked();
}

bool TColorPalette::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = CellAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QColor c = swToQColor(m_colors[index]);
        const QString hex = QStringLiteral("#%1%2%3")
                                .arg(c.red(), 2, 16, QLatin1Char('0'))
                                .arg(c.green(), 2, 16, QLatin1Char('0'))
                                .arg(c.blue(), 2, 16, QLatin1Char('0'))
                                .toUpper();
        // Passing the cell's rectangle lets the tooltip close once the pointer leaves that cell.
        QToolTip::showText(
            help->globalPos(),
            QStringLiteral("RGB(%1, %2, %3)\nHex: %4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(hex),
            this, CellRect(index));
        return true;
    }
    return QWidget::event(event);
}
