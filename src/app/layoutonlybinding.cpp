/*
 * Keeps the layout name, height source and quick pen flag of a mode without property controls, and
 * applies them to the toolbar.
 */
#include "layoutonlybinding.h"

#include "frmslatewisemain.h"

TLayoutOnlyBinding::TLayoutOnlyBinding(const QString &name, std::function<int()> heightOf, bool withQuickPen)
    : layoutName(name), height(std::move(heightOf)), quickPen(withQuickPen) {}

void TLayoutOnlyBinding::ReadObject(VectorLayer *, int Object) {
    lastObject = Object;
}

void TLayoutOnlyBinding::ShowValues(TfrmSlatewiseMain *) {}

void TLayoutOnlyBinding::ApplyLayout(TfrmSlatewiseMain *Toolbar) {
    if (Toolbar->grpDrawQuickPen)
        Toolbar->grpDrawQuickPen->setVisible(quickPen);
    // The quick pen visibility is set before this check, so it holds even when the layout is
    // already current; only the resize is skipped.
    if (Toolbar->CurrentLayoutName == layoutName)
        return;
    Toolbar->resize(277, FormHeight());
    Toolbar->CurrentLayoutName = layoutName;
}

int TLayoutOnlyBinding::FormHeight() const {
    // Without a height function the toolbar gets 100.
    return height ? height() : 100;
}
