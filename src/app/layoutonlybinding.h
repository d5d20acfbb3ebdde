#pragma once

#include "propertybinding.h"

#include <QString>

#include <functional>

// A binding that only sizes the toolbar for its layout: it stands in for a kind whose
// property controls the panel does not have yet, so that every mode still gets its size
// and the current layout name.
class TLayoutOnlyBinding : public TPropertyBinding {
  public:
    // `height` gives the toolbar's outer height; `quickPen` shows the quick pen sizes.
    TLayoutOnlyBinding(const QString &layoutName, std::function<int()> height, bool quickPen = false);

    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TfrmSlatewiseMain *Toolbar) override;
    void ApplyLayout(TfrmSlatewiseMain *Toolbar) override;
    int FormHeight() const override;

    const QString &LayoutName() const { return layoutName; }
    // The object whose style the binding read last (-1 for the defaults).
    int LastObject() const { return lastObject; }

  private:
    QString layoutName;
    std::function<int()> height;
    bool quickPen;
    int lastObject = -1;
};
