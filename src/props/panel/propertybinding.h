#pragma once

class TPropertyHost;
class TPropertyPanelHost;
class VectorLayer;

// What the property dispatch needs of a shape binding.
class TPropertyBinding {
  public:
    virtual ~TPropertyBinding() = default;
    // Copies the style of `Object` (-1: the new-object defaults) into the binding.
    virtual void ReadObject(VectorLayer *Layer, int Object) = 0;
    // Puts the binding's values into the panel's controls.
    virtual void ShowValues(TPropertyPanelHost *Toolbar) = 0;
    // Loads the binding's layout into the panel and sizes the toolbar for it.
    virtual void ApplyLayout(TPropertyHost *Toolbar) = 0;
    // The toolbar's outer height with this layout.
    virtual int GetFormHeight() const = 0;
};
