#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// What the property objects (shape bindings, pen presets, hand mode) and the layout
// commands need of the window that carries the property panel: the panel's arrangement,
// the window's size and the name of the layout it shows. The toolbar implements it; the
// property objects never see the toolbar itself.
class TPropertyHost {
  public:
    virtual ~TPropertyHost() = default;

    // The layout the panel shows now (empty: none loaded since the panel was last hidden).
    virtual QString CurrentLayoutName() const = 0;
    virtual void SetCurrentLayoutName(const QString &name) = 0;

    // The window's outer size; setting it keeps the window's left and top.
    virtual QSize ToolbarSize() const = 0;
    virtual void SetToolbarSize(const QSize &size) = 0;
    // The window's width inside its frame (the toolbar has no frame: the outer width).
    virtual void SetClientWidth(int width) = 0;
    virtual void BringToolbarToFront() = 0;
    // The Designer mode button is down (the panel then needs a wider toolbar).
    virtual bool DesignerDown() const = 0;

    // Replaces the panel's arrangement with the stream form in `stream`; false (panel
    // unchanged) with the reason in `error` when the text is not an arrangement of it.
    virtual bool LoadArrangement(const QByteArray &stream, QString *error) = 0;
    // Hides the panel's content while it is rearranged, and shows it again.
    virtual void SetPanelContentVisible(bool visible) = 0;
    // Visibility that code gives a group on top of what the arrangement says.
    virtual void SetGroupShown(const QString &group, bool shown) = 0;

    // The quick-pen group: its colour list (palette notation) and the palette's width.
    virtual void SetQuickPaletteColors(const QStringList &colors) = 0;
    virtual void SetQuickPaletteWidth(int width) = 0;
};
