/*
 * Hand-mode panel layout: reads HandMode.swlay at construction. When the host shows another
 * layout, it sets the toolbar to the stored height, loads the stored arrangement and records this
 * layout's name.
 */
#include "kxprophandmode.h"

#include "propertyhost.h"
#include "toolbarmetrics.h"

TkxPropHandMode::TkxPropHandMode(const QString &folder) {
    const TStoredLayout stored = TStoredLayout::Read(QStringLiteral("HandMode.swlay"), folder);
    FormHeight = stored.FormHeight;
    FormWidth = stored.FormWidth;
    LayoutStream = stored.LayoutStream;
}

QString TkxPropHandMode::LayoutName() const {
    return QStringLiteral("HandMode.swlay");
}

void TkxPropHandMode::ApplyLayout(TPropertyHost *Toolbar) {
    if (Toolbar->CurrentLayoutName() == LayoutName())
        return;
    Toolbar->SetToolbarSize(QSize(Toolbar->ToolbarSize().width(), FormHeight));
    Toolbar->SetClientWidth(ToolbarMetrics::MainBarWidth);
    QString error;
    Toolbar->LoadArrangement(LayoutStream, &error);
    Toolbar->SetCurrentLayoutName(LayoutName());
}
