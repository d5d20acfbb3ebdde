/*
 * Quick-pen preset: construction reads the stored layout and an optional palette file kept beside
 * it. ApplyLayout hands the palette to the property host on every call, but rebuilds the panel
 * arrangement only when a different layout is showing.
 */
#include "kxdrawquick.h"

#include "propertyhost.h"
#include "storedlayout.h"
#include "toolbarmetrics.h"

#include <QDir>
#include <QFile>

TkxDrawQuick::TkxDrawQuick(const QString &folder) {
    // LayoutName is called from the constructor, so the virtual call resolves to TkxDrawQuick's
    // own version, even for subclasses.
    const TStoredLayout stored = TStoredLayout::Read(LayoutName(), folder);
    FormHeight = stored.FormHeight;
    FormWidth = stored.FormWidth;
    LayoutStream = stored.LayoutStream;
    const QString dir = folder.isEmpty() ? TStoredLayout::DefaultFolder() : folder;
    QFile palette(QDir(dir).filePath(LayoutName() + QStringLiteral(".palette")));
    if (palette.open(QIODevice::ReadOnly | QIODevice::Text)) {
        HasPalette = true;
        // At most 64 KiB are read; each non-blank line, trimmed, is one colour.
        const QString text = QString::fromUtf8(palette.read(64 * 1024));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QString colour = line.trimmed();
            if (!colour.isEmpty())
                Palette << colour;
        }
    }
}

QString TkxDrawQuick::LayoutName() const {
    return QStringLiteral("DrawQuick.swlay");
}

void TkxDrawQuick::ApplyLayout(TPropertyHost *Toolbar) {
    // The palette is pushed before the early return, so it reaches the panel even when this layout
    // is already current.
    if (HasPalette)
        Toolbar->SetQuickPaletteColors(Palette);
    if (Toolbar->CurrentLayoutName() == LayoutName())
        return;
    Toolbar->SetToolbarSize(QSize(Toolbar->ToolbarSize().width(), FormHeight));
    Toolbar->SetClientWidth(ToolbarMetrics::MainBarWidth);
    QString error;
    Toolbar->LoadArrangement(LayoutStream, &error);
    Toolbar->SetCurrentLayoutName(LayoutName());
    // Eight cells of 12 pixels per row.
    Toolbar->SetQuickPaletteWidth(96);
}
