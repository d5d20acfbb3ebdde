// The helpers of the shape bindings: the parts of a style shared by several kinds.
#include "kxhexcolorpicker.h"
#include "kximagecombo.h"
#include "kxpropertypanel.h"
#include "kxspinedit.h"
#include "kxtrackbar.h"
#include "kxvectpropbrushhelper.h"
#include "kxvectpropfontanglehelper.h"
#include "kxvectpropfonthelper.h"
#include "kxvectpropshapeshelper.h"
#include "kxvectproptexthelper.h"
#include "propertypanelhost.h"
#include "vectorlayer.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {

// Selects an item by position; a position outside the list leaves the combo as it is.
void selectItem(QComboBox *combo, int index) {
    // An out-of-range stored index, such as style 9 in a 6-item combo, leaves the previous
    // selection shown.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// Blanks and control characters at either end are not part of the text.
QString trimmedText(const QString &text) {
    // Two indices close in from both ends: "\t ab \n" yields "ab", and an all-blank text yields an
    // empty string.
    int b = 0, e = text.size();
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

} // namespace

void TkxVectPropBrushHelper::ReadObject(VectorLayer *Layer, int Object) {
    const VectObject &o = Layer->object(Object);
    BrushColor = o.brushColor;
    BrushStyle = o.brushStyle;
}

void TkxVectPropBrushHelper::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxPropertyPanel *p = Toolbar->Panel();
    p->dtVectBrushColor->SetSelectedColor(BrushColor);
    // The style is used as the combo's item position, so stored style numbers must follow the
    // combo's item order.
    selectItem(p->dtVectBrushStyle, BrushStyle);
}

void TkxVectPropShapesHelper::ReadObject(VectorLayer *Layer, int Object) {
    const VectObject &o = Layer->object(Object);
    BeginShape = o.beginShape;
    EndShape = o.endShape;
}

void TkxVectPropShapesHelper::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxPropertyPanel *p = Toolbar->Panel();
    selectItem(p->dtVectBeginShape, BeginShape);
    selectItem(p->dtVectEndShape, EndShape);
}

void TkxVectPropFontAngleHelper::ReadObject(VectorLayer *Layer, int Object) {
    // The angle is rounded to the nearest whole degree, with halves away from zero: 44.5 becomes
    // 45, and -44.5 becomes -45.
    FontAngle = qint32(std::lround(Layer->object(Object).fontAngleDegrees()));
}

void TkxVectPropFontAngleHelper::ShowValues(TPropertyPanelHost *Toolbar) {
    // The track bar shows an angle outside its range clamped, while FontAngle keeps the unclamped
    // value.
    Toolbar->Panel()->dtVectFontAngle->SetPosition(FontAngle);
}

void TkxVectPropFontHelper::ReadObject(VectorLayer *Layer, int Object) {
    const VectObject &o = Layer->object(Object);
    FontHeight = o.fontHeight;
    FontName = o.fontName;
    FontStyles = o.fontStyles;
}

void TkxVectPropFontHelper::ShowValues(TPropertyPanelHost *Toolbar) {
    TkxPropertyPanel *p = Toolbar->Panel();
    p->dtVectFontHeight->setValue(FontHeight);
    p->dtVectFontName->setCurrentFont(QFont(FontName));
    // Each button takes one bit of FontStyles, so with the bits in the helper's header, a value of
    // 5 checks Bold and Underline.
    p->btnVectFontStylesBold->setChecked(FontStyles & fsBold);
    p->btnVectFontStylesItalic->setChecked(FontStyles & fsItalic);
    p->btnVectFontStylesUnderline->setChecked(FontStyles & fsUnderline);
    p->btnVectFontStylesStrikeout->setChecked(FontStyles & fsStrikeout);
}

void TkxVectPropTextHelper::ReadObject(VectorLayer *Layer, int Object) {
    // The text is stored trimmed, so ShowValues compares the edit against the trimmed form.
    Text = trimmedText(Layer->object(Object).text);
}

void TkxVectPropTextHelper::ShowValues(TPropertyPanelHost *Toolbar) {
    QLineEdit *edit = Toolbar->Panel()->dtVectText;
    // Text the user is typing stays as it is.
    if (edit->text() != Text && !edit->hasFocus())
        edit->setText(Text);
}
