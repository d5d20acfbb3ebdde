#pragma once

#include "swcolor.h"

#include <QRegion>
#include <QVector>
#include <QWidget>

// A page control with its tabs in a strip on the left, text turned on its side. Made to be
// right-aligned on a side panel: narrowed to the tab strip it shows only the tabs (folded);
// widened it shows the active sheet beside them. A tab can be hidden (it is never shown
// and never chosen by the user). The owner hears of a user's tab choice before it happens
// (and may refuse it), after it happened, and of every mouse release on the tab strip.
class TkxPageControl : public QWidget {
    Q_OBJECT
  public:
    explicit TkxPageControl(QWidget *parent = nullptr);

    // Adds a sheet (the control takes it over); returns its index.
    int AddSheet(QWidget *sheet, const QString &caption, SwColor color);
    int SheetCount() const { return int(m_sheets.size()); }
    QWidget *Sheet(int index) const;
    void SetTabVisible(int index, bool visible);
    bool TabVisible(int index) const;

    int ActivePageIndex() const { return m_active; }
    // Code choosing a sheet: no Changing or Changed.
    void SetActivePageIndex(int index);
    // A user's choice of tab `index`, as a click on it makes it: Changing, then (unless
    // refused) the switch and Changed. False when nothing changed.
    bool ChooseTab(int index);

    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width);
    // Text reading top to bottom instead of bottom to top.
    void SetTextTopToBottom(bool on);
    // Tabs filled with a gradient of their sheet's colour; the sheets show a strip of it.
    void SetGradientTabs(bool on);
    // Width of the coloured strip at the sheet's left edge.
    int SheetStripWidth() const { return m_gradient ? 4 : 0; }

    // The tab of `index` in control coordinates; empty for a hidden tab.
    QRect TabRect(int index) const;
    // What is painted: the visible tabs and, unless folded, the sheet.
    QRegion VisibleRegion() const;
    // Only the tab strip shows.
    bool IsFolded() const { return width() <= m_tabWidth; }

  signals:
    void Changing(int newIndex, bool &allow);
    void Changed();
    // The mouse was pressed on a tab and is now released (the user clicked the tab strip).
    void TabMouseUp();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    struct Entry {
        QWidget *sheet;
        QString caption;
        SwColor color;
        bool visible;
    };
    void layoutSheets();
    int tabAt(const QPoint &pos) const;

    QVector<Entry> m_sheets;
    int m_active = -1;
    int m_tabWidth = 24;
    bool m_topToBottom = false;
    bool m_gradient = false;
    bool m_pressedOnStrip = false;
};
