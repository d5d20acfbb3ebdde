#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QtGlobal>

class BrushEngine;
class TPropertyHost;

// A pen preset: a complete set of paint-engine values, pushed into the engine when its tool is
// chosen. Only the concrete presets are created.
class TkxDrawPropItem {
  public:
    virtual ~TkxDrawPropItem();

    // The property-panel layout this preset shows; empty here.
    virtual QString LayoutName() const;
    // Shows the preset's layout in the panel; nothing here.
    virtual void ApplyLayout(TPropertyHost *Toolbar);

    // Gives every value to the engine, in the order listed below. Nothing happens without an
    // engine.
    void ApplyToEngine(BrushEngine *engine) const;
    void ApplyToEngine(BrushEngine &engine) const;

    quint8 PaintMode = 0;
    qint32 BrushSize = 15; // radius in pixels
    QImage EngineImage1;
    QPoint CloneSource;
    QPoint CloneTarget;
    bool DabShortMoves = true;
    qint32 Grain = 0;          // 0..100
    qint32 EffectStrength = 0; // 0..255
    bool AlphaPass = true;
    bool ViewCheck = false;
    qint32 Softness = 55; // 0..100
    QImage EngineImage2;
    bool SingleDab = false;
    quint8 BrushKind = 0; // 0..13; 0 is the plain round brush
    qint32 DabSpacing = 1;
    bool SecondMask = false;
    bool StrokeStartRoutine = false;
    bool CursorOutline = false;
    bool CloneFollow = false;
    QImage EngineImage3;
    quint8 StrokeTransparency = 0; // 0 opaque .. 255

    // Read from the layout's files at construction (100 when the INI file lacks them).
    qint32 FormHeight = 100;
    qint32 FormWidth = 100;
    QByteArray LayoutStream;

  protected:
    TkxDrawPropItem();
    TkxDrawPropItem(const TkxDrawPropItem &) = default;
    TkxDrawPropItem &operator=(const TkxDrawPropItem &) = default;
};
