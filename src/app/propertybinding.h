#pragma once

class TfrmSlatewiseMain;
class VectorLayer;

// What the toolbar's property panel dispatch needs of a property binding: the shape
// bindings answer all four operations; the pen, highlighter and hand-mode layouts only
// ApplyLayout.
class TPropertyBinding {
  public:
    virtual ~TPropertyBinding() = default;
    // Copies the style of `Object` (-1: the new-object defaults) into the binding.
    virtual void ReadObject(VectorLayer *Layer, int Object) = 0;
    // Puts the binding's values into the panel's controls.
    virtual void ShowValues(TfrmSlatewiseMain *Toolbar) = 0;
    // Loads the binding's layout into the panel and sizes the toolbar for it.
    virtual void ApplyLayout(TfrmSlatewiseMain *Toolbar) = 0;
    // The toolbar's outer height with this layout.
    virtual int FormHeight() const = 0;
};
