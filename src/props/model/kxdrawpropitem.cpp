/*
 * Base pen preset: an empty layout name, no layout action, and a copy of each brush field into a
 * BrushEngine through its matching setter.
 */
#include "kxdrawpropitem.h"

#include "brushengine.h"

TkxDrawPropItem::TkxDrawPropItem() = default;

TkxDrawPropItem::~TkxDrawPropItem() = default;

QString TkxDrawPropItem::LayoutName() const {
    return QString();
}

void TkxDrawPropItem::ApplyLayout(TPropertyHost *) {}

// The pointer form accepts null and does nothing then; otherwise it forwards to the reference
// form.
void TkxDrawPropItem::ApplyToEngine(BrushEngine *engine) const {
    if (engine)
        ApplyToEngine(*engine);
}

// Copies the twenty-one brush values one to one; FormHeight, FormWidth and LayoutStream are not
// passed. A brush field added to the preset has no effect on painting until a setter line for it
// is added here.
void TkxDrawPropItem::ApplyToEngine(BrushEngine &engine) const {
    engine.setPaintMode(PaintMode);
    engine.setBrushSize(BrushSize);
    engine.setEngineImage1(EngineImage1);
    engine.setCloneSource(CloneSource);
    engine.setCloneTarget(CloneTarget);
    engine.setDabShortMoves(DabShortMoves);
    engine.setGrain(Grain);
    engine.setEffectStrength(EffectStrength);
    engine.setAlphaPass(AlphaPass);
    engine.setViewCheck(ViewCheck);
    engine.setSoftness(Softness);
    engine.setEngineImage2(EngineImage2);
    engine.setSingleDab(SingleDab);
    engine.setBrushKind(BrushKind);
    engine.setDabSpacing(DabSpacing);
    engine.setSecondMask(SecondMask);
    engine.setStrokeStartRoutine(StrokeStartRoutine);
    engine.setCursorOutline(CursorOutline);
    engine.setCloneFollow(CloneFollow);
    engine.setEngineImage3(EngineImage3);
    engine.setStrokeTransparency(StrokeTransparency);
}
