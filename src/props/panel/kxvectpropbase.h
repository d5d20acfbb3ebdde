#pragma once

#include "propertybinding.h"
#include "storedlayout.h"
#include "swcolor.h"
#include "toolbarmetrics.h"

#include <QString>

// Root of the shape bindings: reads one object's style (or the new-object defaults'), shows
// it in the panel, and gives the panel its kind's arrangement and the toolbar its size. The
// layout and its size are read once, at construction.
class TkxVectPropBase : public TPropertyBinding {
  public:
    ~TkxVectPropBase() override;

    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    // Adds this kind's width correction to `delta` and shows or hides the groups that code
    // controls.
    virtual void AdjustFormWidth(TPropertyHost *Toolbar, int &delta);
    virtual QString LayoutName() const = 0;
    void ApplyLayout(TPropertyHost *Toolbar) override;
    int GetFormHeight() const override { return FormHeight; }

    // The toolbar's width with this layout after the corrections; never narrower than the
    // main bar.
    int FormWidthFor(TPropertyHost *Toolbar);

    qint32 FormHeight = 100;
    qint32 FormWidth = 100;
    QByteArray LayoutStream;
    bool Locked = false;
    bool LockedResizing = false;
    bool LockedMoving = false;
    SwColor PenColor = 0;
    quint8 PenStyle = 0;
    qint32 PenWidth = 3;
    bool ShadowEnabled = false;
    qint32 ShadowOffsetX = 5;
    qint32 ShadowOffsetY = 5;
    qint32 ShadowRadius = 3;
    qint32 Transparency = 255;

    // The corrections: the shadow group, Designer's wider docks, a line's fill group.
    static constexpr int ShadowGroupWidth = 109;
    static constexpr int DesignerExtraWidth = ToolbarMetrics::DesignerExtraWidth;
    static constexpr int FillGroupWidth = 150;

  protected:
    TkxVectPropBase() = default;
    // Reads the layout named by LayoutName() and its INI companion; called by the concrete
    // constructors (a missing layout file throws TLayoutFileError).
    void ReadLayout(const QString &folder);
    void SizeToolbar(TPropertyHost *Toolbar);
};
