/*
 * Turns edits in the property panel into changes of the drawing. Each control is connected through
 * a helper that ignores changes made while values are being shown, opens an undo step, writes
 * through the drawing panel and stores the page objects. The picture chooser and the error message
 * are replaceable functions set up in the constructor. The font style, picture, shadow and lock
 * handlers work on the layer directly; the shadow handler takes its values from the binding of the
 * first selected object.
 */
#include "propertyhandlers.h"

#include "editorfocus.h"
#include "kxdrawpanel.h"
#include "kxhexcolorpicker.h"
#include "kximagecombo.h"
#include "kxpropertypanel.h"
#include "kxspinedit.h"
#include "kxtrackbar.h"
#include "kxvectpropbase.h"
#include "propertydispatch.h"
#include "propertypanelhost.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

TPropertyHandlers::TPropertyHandlers(TPropertyPanelHost *panelHost, TPropertyDispatch *propertyDispatch,
                                     QObject *parent)
    : QObject(parent), host(panelHost), dispatch(propertyDispatch) {
    // Builds one pattern per format QImageReader can read, such as *.png, and joins them with
    // spaces into one filter.
    OpenPictureDialog = [this] {
        QStringList patterns;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        return QFileDialog::getOpenFileName(host->Panel()->window(), tr("Load picture"), QString(),
                                            tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))));
    };
    ShowError = [this](const QString &message) {
        QMessageBox::warning(host->Panel()->window(), QStringLiteral("Slatewise"), message);
    };
    // After typing into the panel the drawing takes the keyboard again.
    host->Panel()->EditorFocus->ReturnFocus = [this] {
        TkxDrawPanel *panel = host->DrawPanel();
        if (panel->window()->isVisible())
            panel->window()->activateWindow();
        panel->FocusVect();
    };
    connectControls();
}

// False while ShowValues fills the controls and true otherwise; the handlers made by on and the
// font style buttons return early when it is false.
bool TPropertyHandlers::writing() const {
    return !host->Panel()->ShowingValues;
}

// Uses the first selected object, or the defaults when nothing is selected, and returns that
// kind's binding; the result is null when the kind has no binding.
TkxVectPropBase *TPropertyHandlers::CurrentBinding() const {
    const VectorLayer *layer = host->DrawPanel()->layer();
    const int object = layer->selectedCount() > 0 ? layer->selected(0) : VectorLayer::DefaultsHandle;
    return dynamic_cast<TkxVectPropBase *>(dispatch->BindingFor(layer->object(object).kind, object));
}

void TPropertyHandlers::connectControls() {
    TkxPropertyPanel *p = host->Panel();
    // Each control's change, written to the selection and the defaults. The controls that
    // change in runs (a dragged track bar, typing, the spin edit) make one undo step of each
    // run: their own key merges the steps that follow one another.
    int nextKey = 0x50A0;
    // A run control gets the next free key when it is connected: the first gets 0x50A0, the next
    // 0x50A1, and so on. Every other control gets key 0.
    auto on = [this, &nextKey](auto *control, auto signal, std::function<void(TkxDrawPanel *)> write) {
        const bool runs = qobject_cast<TkxTrackBar *>(control) || qobject_cast<QLineEdit *>(control) ||
                          qobject_cast<QSpinBox *>(control);
        const int key = runs ? nextKey++ : 0;
        connect(control, signal, this, [this, write, key] {
            if (!writing())
                return;
            TkxDrawPanel *panel = host->DrawPanel();
            // The step stays open from before the write until the handler ends, after the page
            // objects are stored.
            VectorLayer::Step step(panel->layer(), key);
            write(panel);
            host->StorePageObjects();
        });
    };
    using C = TkxHexColorPicker;
    using T = TkxTrackBar;
    using I = TkxImageCombo;
    on(p->dtVectPenColor, &C::changed,
       [p](TkxDrawPanel *d) { d->SetSelPenColor(p->dtVectPenColor->SelectedColor()); });
    on(p->dtVectPenWidth, &T::changed,
       [p](TkxDrawPanel *d) { d->SetSelPenWidth(p->dtVectPenWidth->Position()); });
    on(p->dtVectPenStyle, &I::changed,
       [p](TkxDrawPanel *d) { d->SetSelPenStyle(p->dtVectPenStyle->ItemValue()); });
    // Changing a begin or end shape makes the line tools read and show their defaults again.
    on(p->dtVectBeginShape, &I::changed, [this, p](TkxDrawPanel *d) {
        d->SetSelBeginShape(p->dtVectBeginShape->ItemValue());
        dispatch->RefreshLineDefaults();
    });
    on(p->dtVectEndShape, &I::changed, [this, p](TkxDrawPanel *d) {
        d->SetSelEndShape(p->dtVectEndShape->ItemValue());
        dispatch->RefreshLineDefaults();
    });
    on(p->dtVectBrushColor, &C::changed,
       [p](TkxDrawPanel *d) { d->SetSelBrushColor(p->dtVectBrushColor->SelectedColor()); });
    on(p->dtVectBrushStyle, &I::changed,
       [p](TkxDrawPanel *d) { d->SetSelBrushStyle(p->dtVectBrushStyle->ItemValue()); });
    on(p->dtVectLabelBrushColor, &C::changed,
       [p](TkxDrawPanel *d) { d->SetSelLabelBrushColor(p->dtVectLabelBrushColor->SelectedColor()); });
    on(p->dtVectLabelBrushStyle, &I::changed,
       [p](TkxDrawPanel *d) { d->SetSelLabelBrushStyle(p->dtVectLabelBrushStyle->ItemValue()); });
    on(p->btnVectLabelPositionBegin, &QAbstractButton::clicked,
       [](TkxDrawPanel *d) { d->SetSelLabelPosition(0); });
    on(p->btnVectLabelPositionEnd, &QAbstractButton::clicked,
       [](TkxDrawPanel *d) { d->SetSelLabelPosition(1); });
    on(p->dtVectFontName, &QFontComboBox::currentFontChanged,
       [p](TkxDrawPanel *d) { d->SetSelFontName(p->dtVectFontName->currentFont().family()); });
    on(p->dtVectFontHeight, &QSpinBox::valueChanged,
       [p](TkxDrawPanel *d) { d->SetSelFontHeight(p->dtVectFontHeight->value()); });
    on(p->btnVectFontLocked, &QAbstractButton::clicked,
       [p](TkxDrawPanel *d) { d->SetSelFontLocked(p->btnVectFontLocked->isChecked()); });
    on(p->dtVectFontAngle, &T::changed,
       [p](TkxDrawPanel *d) { d->SetSelFontAngle(p->dtVectFontAngle->Position()); });
    // The stored text has one space before and after what was typed.
    on(p->dtVectText, &QLineEdit::textChanged,
       [p](TkxDrawPanel *d) { d->SetSelText(QLatin1Char(' ') + p->dtVectText->text() + QLatin1Char(' ')); });
    on(p->dtVectTransparency, &T::changed,
       [p](TkxDrawPanel *d) { d->SetSelTransparency(p->dtVectTransparency->Position()); });
    // Shadow changes redraw the drawing right after the write.
    on(p->dtVectSoftShadowRadius, &T::changed, [p](TkxDrawPanel *d) {
        d->SetSelShadowRadius(p->dtVectSoftShadowRadius->Position());
        d->RefreshVect();
    });
    on(p->dtVectSoftShadowOffsetX, &T::changed, [p](TkxDrawPanel *d) {
        d->SetSelShadowOffsetX(p->dtVectSoftShadowOffsetX->Position());
        d->RefreshVect();
    });
    on(p->dtVectSoftShadowOffsetY, &T::changed, [p](TkxDrawPanel *d) {
        d->SetSelShadowOffsetY(p->dtVectSoftShadowOffsetY->Position());
        d->RefreshVect();
    });
    on(p->btnVectBitmapBorder, &QAbstractButton::clicked,
       [p](TkxDrawPanel *d) { d->SetSelBitmapBorder(p->btnVectBitmapBorder->isChecked()); });
    on(p->btnVectBoxHighlight, &QAbstractButton::clicked,
       [p](TkxDrawPanel *d) { d->SetSelBoxHighlight(p->btnVectBoxHighlight->isChecked()); });
    // Each font style button is paired with the one bit it sets or clears.
    const struct {
        QToolButton *button;
        int bit;
    } styles[] = {{p->btnVectFontStylesBold, fsBold},
                  {p->btnVectFontStylesItalic, fsItalic},
                  {p->btnVectFontStylesUnderline, fsUnderline},
                  {p->btnVectFontStylesStrikeout, fsStrikeout}};
    for (const auto &s : styles) {
        QToolButton *b = s.button;
        const int bit = s.bit;
        // These buttons bypass on; FontStyleClick decides by the selection count how the bit is
        // written.
        connect(b, &QAbstractButton::clicked, this, [this, b, bit] {
            if (writing())
                FontStyleClick(bit, b->isChecked());
        });
    }
    connect(p->btnLoadImage, &QAbstractButton::clicked, this, &TPropertyHandlers::btnLoadImageClick);
    // Buttons give the focus back to the drawing, so its shortcuts keep working.
    for (QAbstractButton *b : p->findChildren<QAbstractButton *>())
        connect(b, &QAbstractButton::clicked, this, [this] { host->DrawPanel()->FocusVect(); });
}

void TPropertyHandlers::FontStyleClick(int bit, bool down) {
    TkxDrawPanel *panel = host->DrawPanel();
    VectorLayer *layer = panel->layer();
    // With one object, the combined styles are read, the bit is changed and the result is written
    // back: bold and italic with italic cleared gives bold.
    if (layer->selectedCount() == 1) {
        int s = panel->GetSelFontStyles();
        s = down ? (s | bit) : (s & ~bit);
        panel->SetSelFontStyles(s);
    } else {
        // Several objects (or only the defaults): each keeps its other styles. One undo step.
        VectorLayer::Step step(layer);
        layer->beginUpdate();
        auto apply = [bit, down](VectObject &o) {
            o.fontStyles = quint8(down ? (o.fontStyles | bit) : (o.fontStyles & ~bit));
        };
        // A bold object and an italic one, with underline pressed, become bold with underline and
        // italic with underline; with no selection, only the defaults change.
        for (int h : layer->selection())
            layer->updateObject(h, apply);
        layer->updateObject(VectorLayer::DefaultsHandle, apply);
        layer->endUpdate();
    }
    host->StorePageObjects();
}

void TPropertyHandlers::btnLoadImageClick() {
    TkxDrawPanel *panel = host->DrawPanel();
    VectorLayer *layer = panel->layer();
    // With nothing selected, no dialog is opened.
    if (layer->selectedCount() == 0)
        return;
    const QString fileName = OpenPictureDialog ? OpenPictureDialog() : QString();
    // The drawing takes the focus back before the cancel check, so a cancelled dialog returns it
    // as well.
    panel->FocusVect();
    if (fileName.isEmpty())
        return;
    QImageReader reader(fileName);
    // setAutoTransform applies the orientation stored in the file, such as an EXIF rotation, while
    // reading.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // A picture that cannot be read leaves the object's picture as it was.
    if (picture.isNull()) {
        if (ShowError)
            ShowError(tr("The picture \"%1\" cannot be read.").arg(fileName));
        return;
    }
    VectorLayer::Step step(layer);
    // Only the first selected object gets the picture; its encoded data is cleared at the same
    // time, so none from the old picture stays.
    layer->updateObject(layer->selected(0), [&picture](VectObject &o) {
        o.bitmap = picture;
        o.bitmapEncoded.clear();
    });
    host->StorePageObjects();
}

// Turns the shadow on or off for every selected object, all with one shadow. The offsets and
// radius are the ones the current binding last read, or those of a default VectSoftShadow when
// there is no binding. With nothing selected, only the selection refresh and the focus change run.
void TPropertyHandlers::btnVectSoftShadowEnabledClick(bool down) {
    TkxDrawPanel *panel = host->DrawPanel();
    VectorLayer *layer = panel->layer();
    if (layer->selectedCount() > 0) {
        TkxVectPropBase *binding = CurrentBinding();
        VectSoftShadow shadow;
        if (binding) {
            shadow.offsetX = binding->ShadowOffsetX;
            shadow.offsetY = binding->ShadowOffsetY;
            // The radius is the whole number that ReadObject rounded, so any fraction of the
            // object's radius is lost.
            shadow.radius = binding->ShadowRadius;
        }
        shadow.enabled = down;
        VectorLayer::Step step(layer);
        layer->beginUpdate();
        for (int h : layer->selection())
            layer->updateObject(h, [shadow](VectObject &o) { o.softShadow = shadow; });
        layer->endUpdate();
        panel->RefreshVect();
        host->StorePageObjects();
    }
    host->VectSelectionChanged();
    panel->FocusVect();
}

void TPropertyHandlers::btnVectObjectLockClick(int which, bool down) {
    TkxDrawPanel *panel = host->DrawPanel();
    VectorLayer *layer = panel->layer();
    if (layer->selectedCount() > 0) {
        static const quint8 locked[] = {vsSelectable | vsVisible, vsSelectable | vsMovable | vsVisible,
                                        vsSelectable | vsSizeable | vsVisible};
        // which is clamped to 0..2, so 5 gives index 2 and -1 gives 0. Index 0 is Locked, 1 is
        // LockedResizing and 2 is LockedMoving, as ReadObject decodes them; a released button
        // gives vsAll.
        const quint8 style = down ? locked[qBound(0, which, 2)] : vsAll;
        VectorLayer::Step step(layer);
        layer->beginUpdate();
        for (int h : layer->selection())
            layer->updateObject(h, [style](VectObject &o) { o.style = style; });
        layer->endUpdate();
        host->StorePageObjects();
    }
    host->VectSelectionChanged();
    panel->FocusVect();
}
