// The shape bindings: reading an object's style, showing it, and the kinds' layouts and
// toolbar sizes.
#include "kxhexcolorpicker.h"
#include "kximagecombo.h"
#include "kxlayoutcontrol.h"
#include "kxpropertypanel.h"
#include "kxtrackbar.h"
#include "kxvectpropangle.h"
#include "kxvectpropbitmap.h"
#include "kxvectpropbox.h"
#include "kxvectpropellipse.h"
#include "kxvectpropline.h"
#include "kxvectproplinelabel.h"
#include "kxvectpropmemo.h"
#include "kxvectproppolygon.h"
#include "kxvectproppolyline.h"
#include "kxvectpropruler.h"
#include "kxvectproptext.h"
#include "propertypanelhost.h"
#include "toolbarmetrics.h"
#include "vectorlayer.h"

#include <QToolButton>

#include <cmath>

// --- the root

TkxVectPropBase::~TkxVectPropBase() = default;

// Fills FormWidth, FormHeight and LayoutStream from the stored layout that LayoutName names. Each
// subclass calls it from its own constructor body, where the virtual call already reaches that
// subclass's LayoutName. ApplyLayout later loads the stream, and FormWidthFor starts from the
// width.
void TkxVectPropBase::ReadLayout(const QString &folder) {
    const TStoredLayout stored = TStoredLayout::Read(LayoutName(), folder);
    FormWidth = stored.FormWidth;
    FormHeight = stored.FormHeight;
    LayoutStream = stored.LayoutStream;
}

// Copies the style that every kind shares; subclasses call this first and then add their own
// fields. The values stay in the binding until the next read, and the width and the groups are
// worked out from them.
void TkxVectPropBase::ReadObject(VectorLayer *Layer, int Object) {
    const VectObject &o = Layer->object(Object);
    PenColor = o.penColor;
    PenStyle = o.penStyle;
    PenWidth = o.penWidth;
    ShadowEnabled = o.softShadow.enabled;
    ShadowOffsetX = o.softShadow.offsetX;
    ShadowOffsetY = o.softShadow.offsetY;
    // The shadow radius is rounded to the nearest whole number, with halves away from zero: 4.4
    // gives 4 and 2.5 gives 3.
    ShadowRadius = qint32(std::lround(o.softShadow.radius));
    Transparency = o.transparency;
    // The style goes into a local before updateObject changes the object.
    const quint8 style = o.style;
    // Only boxes highlight; the flag of any other kind is cleared.
    if (o.kind != vkBox && o.boxHighlight)
        Layer->updateObject(Object, [](VectObject &v) { v.boxHighlight = false; });
    // Each lock flag matches one exact style value, the same three values that
    // btnVectObjectLockClick writes; any other style value leaves all three flags false.
    Locked = style == (vsSelectable | vsVisible);
    LockedResizing = style == (vsSelectable | vsMovable | vsVisible);
    LockedMoving = style == (vsSelectable | vsSizeable | vsVisible);
}

void TkxVectPropBase::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxPropertyPanel *p = Toolbar->Panel();
    p->dtVectPenColor->SetSelectedColor(PenColor);
    // A pen style other than solid or clear leaves the combo at its previous index.
    if (PenStyle == psSolid)
        p->dtVectPenStyle->setCurrentIndex(0);
    else if (PenStyle == psClear)
        p->dtVectPenStyle->setCurrentIndex(1);
    p->dtVectPenWidth->SetPosition(PenWidth);
    p->dtVectSoftShadowOffsetX->SetPosition(ShadowOffsetX);
    p->dtVectSoftShadowOffsetY->SetPosition(ShadowOffsetY);
    p->dtVectSoftShadowRadius->SetPosition(ShadowRadius);
    p->dtVectTransparency->SetPosition(Transparency);
    // Unchecked here for every kind; TkxVectPropBox::ShowValues sets it again from its own flag
    // after calling the base.
    p->btnVectBoxHighlight->setChecked(false);
    Toolbar->SetObjectButtons(ShadowEnabled, Locked, LockedResizing, LockedMoving);
}

// Adds this kind's corrections to the stored width into delta; overrides call the base first and
// then add their own. With the shadow off and the designer down, delta becomes DesignerExtraWidth
// - ShadowGroupWidth. TLayoutCommands::UncorrectedWidth subtracts the same delta before a layout
// is saved.
void TkxVectPropBase::AdjustFormWidth(TPropertyHost *Toolbar, int &delta) {
    if (!ShadowEnabled)
        delta -= ShadowGroupWidth;
    if (Toolbar->DesignerDown())
        delta += DesignerExtraWidth;
}

int TkxVectPropBase::FormWidthFor(TPropertyHost *Toolbar) {
    int delta = 0;
    AdjustFormWidth(Toolbar, delta);
    // The toolbar is never narrower than the main bar: if FormWidth + delta falls below
    // MainBarWidth, MainBarWidth is used.
    return qMax(ToolbarMetrics::MainBarWidth, FormWidth + delta);
}

void TkxVectPropBase::SizeToolbar(TPropertyHost *Toolbar) {
    const QSize size(FormWidthFor(Toolbar), FormHeight);
    // Resizes only when the width or the height really changes.
    if (Toolbar->ToolbarSize() != size)
        Toolbar->SetToolbarSize(size);
}

void TkxVectPropBase::ApplyLayout(TPropertyHost *Toolbar) {
    // When this layout is already loaded, only the shadow group and the size are updated; the
    // arrangement is kept.
    if (Toolbar->CurrentLayoutName() == LayoutName()) {
        Toolbar->SetGroupShown(QStringLiteral("grpVectShadow"), ShadowEnabled);
        SizeToolbar(Toolbar);
        return;
    }
    // The content stays hidden through the whole replacement and is shown again by the guard's
    // destructor when the scope ends.
    Toolbar->SetPanelContentVisible(false);
    // The panel comes back also when a step fails.
    struct ShowAgain {
        TPropertyHost *host;
        ~ShowAgain() { host->SetPanelContentVisible(true); }
    } showAgain{Toolbar};
    QString error;
    Toolbar->LoadArrangement(LayoutStream, &error);
    // Recording the name lets the next call for the same layout take the short path above.
    Toolbar->SetCurrentLayoutName(LayoutName());
    Toolbar->SetGroupShown(QStringLiteral("grpVectShadow"), ShadowEnabled);
    // Sizing runs after the shadow group is set; for the filled kinds, AdjustFormWidth also sets
    // the fill group's visibility during it.
    SizeToolbar(Toolbar);
    Toolbar->BringToolbarToFront();
}

// --- kinds without a fill

TkxVectPropRuler::TkxVectPropRuler(const QString &layoutFolder) {
    PenWidth = 2;
    PenColor = 0xFF0000;
    ReadLayout(layoutFolder);
}
QString TkxVectPropRuler::LayoutName() const {
    return QStringLiteral("Ruler.swlay");
}

TkxVectPropPolyline::TkxVectPropPolyline(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropPolyline::LayoutName() const {
    return QStringLiteral("PolyLine.swlay");
}

TkxVectPropBitmap::TkxVectPropBitmap(const QString &layoutFolder) {
    PenWidth = 1;
    ReadLayout(layoutFolder);
}
QString TkxVectPropBitmap::LayoutName() const {
    return QStringLiteral("Bitmap.swlay");
}
// The base values come first, then the picture border flag, which ShowValues puts on its button.
void TkxVectPropBitmap::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropBase::ReadObject(Layer, Object);
    BitmapBorder = Layer->object(Object).bitmapBorder;
}
void TkxVectPropBitmap::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropBase::ShowValues(Toolbar);
    Toolbar->Panel()->btnVectBitmapBorder->setChecked(BitmapBorder);
}

TkxVectPropAngle::TkxVectPropAngle(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropAngle::LayoutName() const {
    return QStringLiteral("Angle.swlay");
}
// An angle has a font but no fill, so the font helper follows the base directly.
void TkxVectPropAngle::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropBase::ReadObject(Layer, Object);
    FontHelper->ReadObject(Layer, Object);
}
void TkxVectPropAngle::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropBase::ShowValues(Toolbar);
    FontHelper->ShowValues(Toolbar);
}

// --- kinds with a fill

void TkxVectPropBrushBase::ReadObject(VectorLayer *Layer, int Object) {
    // Every filled kind reads the base values and then the brush helper's.
    TkxVectPropBase::ReadObject(Layer, Object);
    BrushHelper->ReadObject(Layer, Object);
}
void TkxVectPropBrushBase::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropBase::ShowValues(Toolbar);
    BrushHelper->ShowValues(Toolbar);
    // The box highlight item is hidden for every filled kind; TkxVectPropBox::ShowValues shows it
    // again after this call.
    Toolbar->Panel()->layProperties->SetShown(QStringLiteral("itmVectBoxHighlight"), false);
}
void TkxVectPropBrushBase::AdjustFormWidth(TPropertyHost *Toolbar, int &delta) {
    TkxVectPropBase::AdjustFormWidth(Toolbar, delta);
    // The fill group is shown for every filled kind; TkxVectPropLine overrides this and hides the
    // group when the line has no shape.
    Toolbar->SetGroupShown(QStringLiteral("grpVectBrushProp"), true);
}

TkxVectPropEllipse::TkxVectPropEllipse(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropEllipse::LayoutName() const {
    return QStringLiteral("Ellipse.swlay");
}

TkxVectPropPolygon::TkxVectPropPolygon(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropPolygon::LayoutName() const {
    return QStringLiteral("Polygon.swlay");
}

TkxVectPropBox::TkxVectPropBox(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropBox::LayoutName() const {
    return QStringLiteral("Box.swlay");
}
void TkxVectPropBox::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropBrushBase::ReadObject(Layer, Object);
    // Only boxes keep the highlight flag; the base read clears it on every other kind.
    BoxHighlight = Layer->object(Object).boxHighlight;
}
void TkxVectPropBox::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropBrushBase::ShowValues(Toolbar);
    TkxPropertyPanel *p = Toolbar->Panel();
    p->btnVectBoxHighlight->setChecked(BoxHighlight);
    p->layProperties->SetShown(QStringLiteral("itmVectBoxHighlight"), true);
}

TkxVectPropLine::TkxVectPropLine(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropLine::LayoutName() const {
    return QStringLiteral("Line.swlay");
}
void TkxVectPropLine::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropBrushBase::ReadObject(Layer, Object);
    ShapesHelper->ReadObject(Layer, Object);
}
void TkxVectPropLine::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropBrushBase::ShowValues(Toolbar);
    ShapesHelper->ShowValues(Toolbar);
}
void TkxVectPropLine::AdjustFormWidth(TPropertyHost *Toolbar, int &delta) {
    // The base shows the fill group first; the visibility set below is the one that stays.
    TkxVectPropBrushBase::AdjustFormWidth(Toolbar, delta);
    // Only an arrow has a fill.
    const bool fill = ShapesHelper->BeginShape != 0 || ShapesHelper->EndShape != 0;
    Toolbar->SetGroupShown(QStringLiteral("grpVectBrushProp"), fill);
    if (!fill)
        delta -= FillGroupWidth;
}

// --- kinds with a font

void TkxVectPropTextBase::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropBrushBase::ReadObject(Layer, Object);
    FontHelper->ReadObject(Layer, Object);
}
void TkxVectPropTextBase::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropBrushBase::ShowValues(Toolbar);
    FontHelper->ShowValues(Toolbar);
}

TkxVectPropMemo::TkxVectPropMemo(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropMemo::LayoutName() const {
    return QStringLiteral("Memo.swlay");
}
void TkxVectPropMemo::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropTextBase::ReadObject(Layer, Object);
    FontLocked = Layer->object(Object).fontLocked;
}
void TkxVectPropMemo::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropTextBase::ShowValues(Toolbar);
    Toolbar->Panel()->btnVectFontLocked->setChecked(FontLocked);
}

// The order is base and fill, then font, then the angle and text helpers; ShowValues keeps the
// same order.
void TkxVectPropAngeledTextBase::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropTextBase::ReadObject(Layer, Object);
    FontAngleHelper->ReadObject(Layer, Object);
    TextHelper->ReadObject(Layer, Object);
}
void TkxVectPropAngeledTextBase::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropTextBase::ShowValues(Toolbar);
    FontAngleHelper->ShowValues(Toolbar);
    TextHelper->ShowValues(Toolbar);
}

TkxVectPropText::TkxVectPropText(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropText::LayoutName() const {
    return QStringLiteral("Text.swlay");
}

TkxVectPropLineLabel::TkxVectPropLineLabel(const QString &layoutFolder) {
    ReadLayout(layoutFolder);
}
QString TkxVectPropLineLabel::LayoutName() const {
    return QStringLiteral("LineLabel.swlay");
}
// A line label reads the angled text values, then its line shapes, then its own label brush and
// position.
void TkxVectPropLineLabel::ReadObject(VectorLayer *Layer, int Object) {
    TkxVectPropAngeledTextBase::ReadObject(Layer, Object);
    ShapesHelper->ReadObject(Layer, Object);
    const VectObject &o = Layer->object(Object);
    LabelBrushColor = o.labelBrushColor;
    LabelBrushStyle = o.labelBrushStyle;
    LabelPosition = o.labelPosition;
}
void TkxVectPropLineLabel::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxVectPropAngeledTextBase::ShowValues(Toolbar);
    ShapesHelper->ShowValues(Toolbar);
    TkxPropertyPanel *p = Toolbar->Panel();
    p->dtVectLabelBrushColor->SetSelectedColor(LabelBrushColor);
    // An index equal to the combo's count or higher leaves the style combo as it was.
    if (LabelBrushStyle < p->dtVectLabelBrushStyle->count())
        p->dtVectLabelBrushStyle->setCurrentIndex(LabelBrushStyle);
    // Positions other than 0 and 1 change neither button.
    if (LabelPosition == 0)
        p->btnVectLabelPositionBegin->setChecked(true);
    else if (LabelPosition == 1)
        p->btnVectLabelPositionEnd->setChecked(true);
}
