#pragma once

class TPropertyPanelHost;
class VectorLayer;

// Root of the helpers: a part of a binding's values shared by several kinds.
class TkxVectPropHelper {
  public:
    virtual ~TkxVectPropHelper() = default;
    virtual void ReadObject(VectorLayer *Layer, int Object) = 0;
    virtual void ShowValues(TPropertyPanelHost *Toolbar) = 0;
};
