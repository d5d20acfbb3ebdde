/*
 * A tool bar that lays out its own buttons in fixed square cells, either in one row (zero columns)
 * or in a grid with a given number of columns. actionEvent keeps one button per non-separator
 * action in a map and calls relayout after each change. layoutSlots computes the cell of every
 * visible action, and sizeHint, relayout and paintEvent all work from that same list. This keeps
 * the buttons, the bar's size and the drawn separators in step.
 */
#include "swtoolbar.h"

#include <QActionEvent>
#include <QPainter>
#include <QToolButton>

TSwToolBar::TSwToolBar(const QString &lookupName, const QString &caption, int cols, QWidget *parent)
    : QToolBar(caption, parent), columns(cols) {
    setObjectName(lookupName);
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::NoToolBarArea);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Zero columns means one horizontal row; any other count gives a vertical grid of that width.
    setOrientation(cols == 0 ? Qt::Horizontal : Qt::Vertical);
    setIconSize(QSize(16, 16));
}

void TSwToolBar::actionEvent(QActionEvent *event) {
    // The buttons are ours: QToolBar's own layout neither wraps nor keeps fixed cells.
    QAction *action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded:
        // Separators get no button; they exist only as slots that paintEvent draws.
        if (!action->isSeparator()) {
            auto *button = new QToolButton(this);
            button->setObjectName(action->objectName());
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setIconSize(iconSize());
            button->setFixedSize(kButtonSize, kButtonSize);
            button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly);
            button->setDefaultAction(action);
            button->setAccessibleName(action->text());
            buttons.insert(action, button);
        }
        break;
    case QEvent::ActionRemoved:
        // take returns null for an action without a button, such as a separator, and deleting null
        // does nothing.
        delete buttons.take(action);
        break;
    case QEvent::ActionChanged:
        if (QToolButton *button = buttons.value(action)) {
            button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly);
            button->setAccessibleName(action->text());
        }
        break;
    default:
        break;
    }
    relayout();
}

QList<TSwToolBar::Slot> TSwToolBar::layoutSlots() const {
    QList<Slot> out;
    const auto list = actions();
    int x = 0, y = 0, col = 0;
    const int cell = kButtonSize;
    for (QAction *a : list) {
        if (!a->isVisible())
            continue;
        // In a row, a separator before any button is dropped; in a grid, a half-filled row is
        // closed first and a separator at the very top is dropped.
        if (a->isSeparator()) {
            if (columns == 0) {
                if (x > 0) {
                    out.append({a, QRect(x, 0, kSeparator, cell)});
                    x += kSeparator;
                }
            } else {
                if (col > 0) {
                    y += cell;
                    col = 0;
                }
                if (y > 0) {
                    out.append({a, QRect(0, y, columns * cell, kSeparator)});
                    y += kSeparator;
                }
            }
            continue;
        }
        if (columns == 0) {
            out.append({a, QRect(x, 0, cell, cell)});
            x += cell;
        } else {
            out.append({a, QRect(col * cell, y, cell, cell)});
            // With two columns, buttons A, B and C and then a separator: C sits at (0, cell), and
            // the separator moves y to two cells and spans both columns.
            if (++col == columns) {
                col = 0;
                y += cell;
            }
        }
    }
    // A separator at the very end divides nothing.
    while (!out.isEmpty() && out.last().action->isSeparator())
        out.removeLast();
    return out;
}

QSize TSwToolBar::sizeHint() const {
    QRect bounds;
    for (const Slot &s : layoutSlots())
        bounds = bounds.united(s.rect);
    const int cell = kButtonSize;
    if (bounds.isEmpty())
        return columns == 0 ? QSize(0, cell) : QSize(columns * cell, 0);
    // QRect's right and bottom are inclusive, hence the +1; three buttons in a row give a width of
    // exactly three cells.
    return QSize(bounds.right() + 1, bounds.bottom() + 1);
}

void TSwToolBar::relayout() {
    const auto cells = layoutSlots();
    // Centre the grid across the bar's width (a dock may be wider than the buttons).
    const QSize hint = sizeHint();
    // Only the cross direction is centred: a grid bar 100 wide with a hint 48 wide gets dx 26.
    const int dx = columns == 0 ? 0 : qMax(0, (width() - hint.width()) / 2);
    const int dy = columns == 0 ? qMax(0, (height() - hint.height()) / 2) : 0;
    // Every button is hidden first, so the buttons of invisible actions stay hidden.
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
        it.value()->hide();
    for (const Slot &s : cells) {
        if (QToolButton *button = buttons.value(s.action)) {
            button->move(s.rect.topLeft() + QPoint(dx, dy));
            button->show();
        }
    }
    // updateGeometry lets the parent layout pick up the new sizeHint after buttons come or go.
    updateGeometry();
    update();
}

void TSwToolBar::resizeEvent(QResizeEvent *event) {
    QToolBar::resizeEvent(event);
    relayout();
}

void TSwToolBar::paintEvent(QPaintEvent *) {
    // Flat: no bar frame or handle, only the etched group separators.
    QPainter p(this);
    const QSize hint = sizeHint();
    // Same offsets as relayout, so the lines fall between the buttons.
    const int dx = columns == 0 ? 0 : qMax(0, (width() - hint.width()) / 2);
    const int dy = columns == 0 ? qMax(0, (height() - hint.height()) / 2) : 0;
    const QColor dark(0xC7, 0xC7, 0xC7), light(Qt::white);
    for (const Slot &s : layoutSlots()) {
        if (!s.action->isSeparator())
            continue;
        const QRect r = s.rect.translated(dx, dy);
        if (columns == 0) {
            const int x = r.center().x();
            // Each separator is a dark line with a white one beside it, kept 3 pixels away from
            // both ends.
            p.fillRect(QRect(x, r.top() + 3, 1, r.height() - 6), dark);
            p.fillRect(QRect(x + 1, r.top() + 3, 1, r.height() - 6), light);
        } else {
            const int y = r.center().y();
            p.fillRect(QRect(r.left() + 3, y, r.width() - 6, 1), dark);
            p.fillRect(QRect(r.left() + 3, y + 1, r.width() - 6, 1), light);
        }
    }
}
