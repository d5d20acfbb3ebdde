/*
 * Gives the property panel access to the toolbar through plain parts. TToolbarPropertyParts
 * carries pointers to the toolbar's window, panels, layout-name string and buttons, plus callbacks
 * for the routines the panel may start. TToolbarPropertyHost stores its own copy of the parts and
 * implements each TPropertyPanelHost method by reading a button, resizing the window, or calling
 * one of the callbacks. The pointers inside are copied, not what they point to. They must stay
 * valid for as long as the host is used.
 */
#pragma once

#include "propertypanelhost.h"

#include <QString>

#include <functional>

class QAction;
class QWidget;
class TColorPalette;
class TkxPanel;

// The toolbar as the property panel sees it: what the property objects, the dispatch and
// the layout commands may ask of it, given here as the toolbar's parts and routines.
struct TToolbarPropertyParts {
    QWidget *window = nullptr;
    TkxPanel *pnlProperties = nullptr;
    TkxPropertyPanel *panel = nullptr;
    // Points at a string held by the toolbar. The host reads and writes that string through this
    // pointer, so it is never a copy.
    QString *currentLayoutName = nullptr;
    QAction *btnPenEraser = nullptr, *btnSelect = nullptr, *btnPen = nullptr, *btnHighlighter = nullptr;
    QAction *btnLine = nullptr, *btnLineLabel = nullptr, *btnQuickMove = nullptr, *btnEraser = nullptr;
    QAction *btnVectSoftShadowEnabled = nullptr, *btnVectObjectLocked = nullptr;
    QAction *btnVectObjectLockedResizing = nullptr, *btnVectObjectLockedMoving = nullptr;
    // DrawPanel() calls this. The toolbar's GetDrawPanel may create the overlay, and may also show
    // it before returning.
    std::function<TkxDrawPanel *()> GetDrawPanel;
    // Each callback is called without a check. An empty std::function throws
    // std::bad_function_call, so all five must be set before the host is used.
    std::function<void()> LayoutWindow;
    std::function<void()> BringToolbarToFront;
    std::function<void()> VectSelectionChanged;
    std::function<void()> StorePageObjects;
};

class TToolbarPropertyHost : public TPropertyPanelHost {
  public:
    explicit TToolbarPropertyHost(const TToolbarPropertyParts &parts) : p(parts) {}

    QString CurrentLayoutName() const override { return *p.currentLayoutName; }
    void SetCurrentLayoutName(const QString &name) override { *p.currentLayoutName = name; }
    QSize ToolbarSize() const override;
    void SetToolbarSize(const QSize &size) override;
    void SetClientWidth(int width) override;
    void BringToolbarToFront() override { p.BringToolbarToFront(); }
    bool DesignerDown() const override;
    bool LoadArrangement(const QByteArray &stream, QString *error) override;
    void SetPanelContentVisible(bool visible) override;
    void SetGroupShown(const QString &group, bool shown) override;
    void SetQuickPaletteColors(const QStringList &colors) override;
    void SetQuickPaletteWidth(int width) override;

    TkxPropertyPanel *Panel() override { return p.panel; }
    TkxDrawPanel *DrawPanel() override { return p.GetDrawPanel(); }
    bool PresentationDown() const override;
    bool PenDown() const override;
    bool HighlighterDown() const override;
    bool LineToolDown() const override;
    bool LineLabelToolDown() const override;
    bool MoveToolDown() const override;
    void SetPropertiesVisible(bool visible) override;
    void SetObjectButtons(bool shadow, bool locked, bool lockedResizing, bool lockedMoving) override;
    void VectSelectionChanged() override { p.VectSelectionChanged(); }
    void StorePageObjects() override { p.StorePageObjects(); }

  private:
    // A copy made at construction, so changing the caller's parts struct afterwards has no effect
    // here.
    TToolbarPropertyParts p;
};
