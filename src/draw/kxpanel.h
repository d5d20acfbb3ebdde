#pragma once

#include "kxborderstyle.h"
#include "kxpanelstyle.h"
#include "swcolor.h"

#include <QWidget>

// The panel the program's windows are built from: an optional gradient background (Style,
// used when UseStyle is on), a four-sided border (BorderStyle) and a Transparent switch that
// paints no background at all. Children are laid out by the owner; BorderWidth is the inner
// margin a layout on this panel should keep.
class TkxPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TkxPanel(QWidget *parent = nullptr);
    ~TkxPanel() override;

    const TkxPanelStyle &Style() const { return style; }
    TkxPanelStyle &Style() { return style; }
    void SetStyle(const TkxPanelStyle *value);

    bool UseStyle() const { return useStyle; }
    void SetUseStyle(bool value);

    const TkxBorderStyle &BorderStyle() const { return borderStyle; }
    TkxBorderStyle &BorderStyle() { return borderStyle; }
    void SetBorderStyle(const TkxBorderStyle *value);

    bool Transparent() const { return transparent; }
    void SetTransparent(bool value);

    SwColor Color() const { return color; }
    void SetColor(SwColor value);

    QString Caption() const { return caption; }
    void SetCaption(const QString &value);

    int BorderWidth() const { return borderWidth; }
    void SetBorderWidth(int value);
    // The client rectangle less BorderWidth on every side.
    QRect InnerRect() const;

    // Paints the panel as paintEvent would, into any painter (used by tests and grabs).
    void PaintTo(QPainter &canvas);

  protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void Paint(QPainter &canvas);
    virtual void StyleChanged();
    virtual void BorderStyleChanged();

  private:
    TkxPanelStyle style;
    bool useStyle = false;
    TkxBorderStyle borderStyle;
    bool transparent = false;
    SwColor color;
    QString caption = QStringLiteral(" ");
    int borderWidth = 0;
};
