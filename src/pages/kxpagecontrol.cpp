/*
 * Draws and runs a vertical tab strip along the left edge and places the sheets to its right. Each
 * Entry holds a sheet, its caption, colour and visibility, and m_active indexes the shown sheet.
 * layoutSheets gives every sheet the area right of the tabs and the colour strip, but shows only
 * the active one, and only when the control is wider than that. TabRect is the one source of tab
 * geometry for painting, hit-testing and VisibleRegion, so the three always agree. A left press on
 * a tab goes through ChooseTab with its Changing and Changed signals, and the following left
 * release emits TabMouseUp.
 */
#include "kxpagecontrol.h"

#include <QFontMetrics>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
const QColor TabBorder(0x8C, 0x8C, 0x8C);
const QColor InactiveTab(0xD8, 0xD8, 0xD8);
const QColor SheetFill(0xF4, 0xF4, 0xF4);
constexpr int TabPadding = 12;
} // namespace

TkxPageControl::TkxPageControl(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

int TkxPageControl::AddSheet(QWidget *sheet, const QString &caption, SwColor color) {
    // Reparented so the control owns and positions the sheet; the first sheet added becomes
    // active.
    sheet->setParent(this);
    m_sheets.append({sheet, caption, color, true});
    if (m_active < 0)
        m_active = int(m_sheets.size()) - 1;
    layoutSheets();
    return int(m_sheets.size()) - 1;
}

QWidget *TkxPageControl::Sheet(int index) const {
    return index >= 0 && index < m_sheets.size() ? m_sheets[index].sheet : nullptr;
}

void TkxPageControl::SetTabVisible(int index, bool visible) {
    if (index < 0 || index >= m_sheets.size())
        return;
    // Hiding the active tab leaves it active, and its sheet stays shown; only the tab disappears.
    m_sheets[index].visible = visible;
    update();
}

bool TkxPageControl::TabVisible(int index) const {
    return index >= 0 && index < m_sheets.size() && m_sheets[index].visible;
}

void TkxPageControl::SetActivePageIndex(int index) {
    // Out-of-range or unchanged indexes are ignored silently; a hidden tab can still be made
    // active from code.
    if (index < 0 || index >= m_sheets.size() || index == m_active)
        return;
    m_active = index;
    layoutSheets();
    update();
}

bool TkxPageControl::ChooseTab(int index) {
    if (index < 0 || index >= m_sheets.size() || index == m_active || !m_sheets[index].visible)
        return false;
    bool allow = true;
    // Handlers see the old active index and can set allow to false to veto the switch.
    emit Changing(index, allow);
    if (!allow)
        return false;
    SetActivePageIndex(index);
    emit Changed();
    return true;
}

void TkxPageControl::SetTabWidth(int width) {
    m_tabWidth = width;
    layoutSheets();
    update();
}

void TkxPageControl::SetTextTopToBottom(bool on) {
    m_topToBottom = on;
    update();
}

void TkxPageControl::SetGradientTabs(bool on) {
    m_gradient = on;
    layoutSheets();
    update();
}

QRect TkxPageControl::TabRect(int index) const {
    if (index < 0 || index >= m_sheets.size() || !m_sheets[index].visible)
        return QRect();
    // Sized for the bold caption of the active tab, so no caption is ever cut.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QVector<int> lengths;
    int total = 0;
    for (const Entry &e : m_sheets) {
        // A visible tab's length is its bold caption width plus TabPadding; a hidden tab counts 0
        // and takes no space.
        const int length = e.visible ? fm.horizontalAdvance(e.caption) + TabPadding : 0;
        lengths.append(length);
        total += length;
    }
    // Tabs that do not fit the strip share it equally.
    const int shown =
        int(std::count_if(m_sheets.begin(), m_sheets.end(), [](const Entry &e) { return e.visible; }));
    // Example: tabs of 80, 100 and 60 in a control 200 pixels high total 240, so each becomes
    // 200/3 = 66, and the strip ends at 198.
    if (height() > 0 && total > height() && shown > 0) {
        for (int i = 0; i < lengths.size(); ++i)
            if (lengths[i] > 0)
                lengths[i] = height() / shown;
    }
    int top = 0;
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (!m_sheets[i].visible)
            continue;
        if (i == index)
            return QRect(0, top, m_tabWidth, lengths[i])
                .intersected(QRect(0, 0, m_tabWidth, qMax(height(), 1)));
        top += lengths[i];
    }
    return QRect();
}

QRegion TkxPageControl::VisibleRegion() const {
    // The union of the visible tab rectangles and, unless the control is folded, the whole area
    // right of the strip. The empty strip below the last tab is never part of it.
    QRegion region;
    for (int i = 0; i < m_sheets.size(); ++i)
        region += TabRect(i);
    if (!IsFolded())
        region += QRect(m_tabWidth, 0, width() - m_tabWidth, height());
    return region;
}

int TkxPageControl::tabAt(const QPoint &pos) const {
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (TabRect(i).contains(pos))
            return i;
    }
    // -1 for a point on no tab, including the strip below the last tab.
    return -1;
}

void TkxPageControl::layoutSheets() {
    // Sheets start after the tabs and the colour strip: at x = 28 with 24-pixel tabs and gradients
    // on.
    const int left = m_tabWidth + SheetStripWidth();
    for (int i = 0; i < m_sheets.size(); ++i) {
        QWidget *sheet = m_sheets[i].sheet;
        sheet->setGeometry(left, 0, qMax(0, width() - left), height());
        // With gradients on and a width from 25 to 28, the control is not folded, yet no sheet
        // shows.
        sheet->setVisible(i == m_active && width() > left);
    }
}

void TkxPageControl::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Sheet geometry follows the control's size, so every resize lays the sheets out again.
    layoutSheets();
}

void TkxPageControl::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (!IsFolded()) {
        const QRect sheetArea(m_tabWidth, 0, width() - m_tabWidth, height());
        p.fillRect(sheetArea, SheetFill);
        // The colour strip shows the active sheet's colour; SheetStripWidth is zero without
        // gradients.
        if (m_active >= 0 && SheetStripWidth() > 0)
            p.fillRect(QRect(m_tabWidth, 0, SheetStripWidth(), height()),
                       swToQColor(m_sheets[m_active].color));
        p.setPen(TabBorder);
        p.drawRect(sheetArea.adjusted(0, 0, -1, -1));
    }
    for (int i = 0; i < m_sheets.size(); ++i) {
        const QRect tab = TabRect(i);
        if (tab.isEmpty())
            continue;
        const bool active = i == m_active;
        const QColor base = swToQColor(m_sheets[i].color);
        if (m_gradient) {
            QLinearGradient g(tab.topLeft(), tab.topRight());
            // The gradient runs across the tab, lighter at its outer left edge.
            g.setColorAt(0, active ? base.lighter(150) : InactiveTab.lighter(110));
            g.setColorAt(1, active ? base : InactiveTab);
            p.fillRect(tab, g);
        } else {
            p.fillRect(tab, active ? SheetFill : InactiveTab);
        }
        p.setPen(TabBorder);
        p.drawRect(tab.adjusted(0, 0, -1, -1));
        // Overdraws the active tab's right border, so the tab joins the sheet without a line.
        // Skipped when folded, because no sheet is beside the tab.
        if (active && !IsFolded())
            p.fillRect(QRect(tab.right(), tab.top() + 1, 1, tab.height() - 2), m_gradient ? base : SheetFill);
        p.save();
        p.translate(tab.center());
        p.rotate(m_topToBottom ? 90 : -90);
        p.setPen(active ? Qt::black : QColor(0x40, 0x40, 0x40));
        QFont f = font();
        f.setBold(active);
        p.setFont(f);
        // In the rotated system the text box swaps width and height, so its width is the tab's
        // length.
        const QRect text(-tab.height() / 2, -tab.width() / 2, tab.height(), tab.width());
        p.drawText(text, Qt::AlignCenter,
                   QFontMetrics(f).elidedText(m_sheets[i].caption, Qt::ElideRight, tab.height() - 4));
        p.restore();
    }
}

void TkxPageControl::mousePressEvent(QMouseEvent *event) {
    // Reset on every press, so a release after a press elsewhere never emits TabMouseUp.
    m_pressedOnStrip = false;
    if (event->button() != Qt::LeftButton || event->position().x() >= m_tabWidth) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int tab = tabAt(event->position().toPoint());
    // A press on the strip below the last tab is consumed without marking a tab press.
    if (tab < 0)
        return;
    // Marked even when ChooseTab refuses or the tab is already active, so TabMouseUp still follows
    // the release.
    m_pressedOnStrip = true;
    ChooseTab(tab);
}

void TkxPageControl::mouseReleaseEvent(QMouseEvent *event) {
    const bool onStrip = m_pressedOnStrip;
    m_pressedOnStrip = false;
    // Only a left release after a tab press emits TabMouseUp; any other release goes to the base
    // class.
    if (onStrip && event->button() == Qt::LeftButton)
        emit TabMouseUp();
    else
        QWidget::mouseReleaseEvent(event);
}
