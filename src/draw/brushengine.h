#pragma once

#include "swcolor.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// The freehand paint engine: round dabs along the pointer's path, painted into a paint layer
// (ARGB32_Premultiplied, page-sized, transparent where nothing is painted) on the calling thread.
// The caller drives it: start() at the press, moveTo() for each pointer move, stop() at the
// release. A move touches only the pixels of its own dabs; dirtyRect() says what the view must
// repaint, paintedRect() what the whole stroke covered.
//
// Positions are in layer pixels; (x, y) is the centre of pixel (x, y). Settings are read when a
// stroke starts: changing them during a stroke affects the next one.
//
// Preset values the engine keeps and hands back but does not paint with: PaintMode (always normal
// painting), EngineImage1..3, CloneSource, CloneTarget, EffectStrength, ViewCheck, SecondMask,
// StrokeStartRoutine and CloneFollow; BrushKind is kept, and every kind paints the plain round
// brush. CursorOutline is for the view, which draws the brush outline at the cursor.
class BrushEngine : public QObject {
    Q_OBJECT
  public:
    static constexpr int MaxBrushSize = 200;

    explicit BrushEngine(QObject *parent = nullptr);
    ~BrushEngine() override;

    // The layer must outlive the stroke (until stop() or detach()). A layer of another format
    // is converted to ARGB32_Premultiplied in place when a stroke starts.
    void attach(QImage *layer);
    void detach(); // stops a running stroke first
    QImage *target() const { return m_target; }

    // Begins a stroke with a dab at `pos`; false (and no stroke) without a usable layer or
    // position. A stroke still running is stopped first. `pressure` (0..1, 1 without a
    // tablet) scales the radius.
    bool start(const QPointF &pos, qreal pressure = 1.0);
    void moveTo(const QPointF &pos, qreal pressure = 1.0);
    void stop();
    // At program end: stops, detaches and frees the engine's buffers.
    void terminate();
    bool isRunning() const { return m_running; }

    // Covers every pixel the last start() or moveTo() changed; empty when it painted nothing.
    QRect dirtyRect() const { return m_dirty; }
    // Pixels the last (or the running) stroke covered, within the layer; empty when none.
    QRect paintedRect() const { return m_painted; }

    SwColor color() const { return m_settings.color; }
    void setColor(SwColor c) { m_settings.color = c & 0xFFFFFF; }
    // The toolbar's pen size is the brush radius.
    int penSize() const { return brushSize(); }
    void setPenSize(int size) { setBrushSize(size); }

    // Preset values, in the order the presets pass them.
    quint8 paintMode() const { return m_settings.paintMode; }
    void setPaintMode(quint8 v) { m_settings.paintMode = v; }
    int brushSize() const { return m_settings.brushSize; }
    void setBrushSize(int radius); // 1..MaxBrushSize
    QImage engineImage1() const { return m_settings.engineImage1; }
    void setEngineImage1(const QImage &v) { m_settings.engineImage1 = v; }
    QPoint cloneSource() const { return m_settings.cloneSource; }
    void setCloneSource(const QPoint &v) { m_settings.cloneSource = v; }
    QPoint cloneTarget() const { return m_settings.cloneTarget; }
    void setCloneTarget(const QPoint &v) { m_settings.cloneTarget = v; }
    bool dabShortMoves() const { return m_settings.dabShortMoves; }
    void setDabShortMoves(bool v) { m_settings.dabShortMoves = v; }
    int grain() const { return m_settings.grain; }
    void setGrain(int v); // 0..100
    int effectStrength() const { return m_settings.effectStrength; }
    void setEffectStrength(int v); // 0..255
    bool alphaPass() const { return m_settings.alphaPass; }
    void setAlphaPass(bool v) { m_settings.alphaPass = v; }
    bool viewCheck() const { return m_settings.viewCheck; }
    void setViewCheck(bool v) { m_settings.viewCheck = v; }
    int softness() const { return m_settings.softness; }
    void setSoftness(int v); // 0..100
    QImage engineImage2() const { return m_settings.engineImage2; }
    void setEngineImage2(const QImage &v) { m_settings.engineImage2 = v; }
    bool singleDab() const { return m_settings.singleDab; }
    void setSingleDab(bool v) { m_settings.singleDab = v; }
    quint8 brushKind() const { return m_settings.brushKind; }
    void setBrushKind(quint8 v); // 0..13
    int dabSpacing() const { return m_settings.dabSpacing; }
    void setDabSpacing(int v); // at least 1
    bool secondMask() const { return m_settings.secondMask; }
    void setSecondMask(bool v) { m_settings.secondMask = v; }
    bool strokeStartRoutine() const { return m_settings.strokeStartRoutine; }
    void setStrokeStartRoutine(bool v) { m_settings.strokeStartRoutine = v; }
    bool cursorOutline() const { return m_settings.cursorOutline; }
    void setCursorOutline(bool v) { m_settings.cursorOutline = v; }
    bool cloneFollow() const { return m_settings.cloneFollow; }
    void setCloneFollow(bool v) { m_settings.cloneFollow = v; }
    QImage engineImage3() const { return m_settings.engineImage3; }
    void setEngineImage3(const QImage &v) { m_settings.engineImage3 = v; }
    quint8 strokeTransparency() const { return m_settings.strokeTransparency; }
    void setStrokeTransparency(quint8 v) { m_settings.strokeTransparency = v; } // 0 opaque

  signals:
    void started();
    void finished();

  private:
    struct Settings {
        SwColor color = 0;
        quint8 paintMode = 0;
        int brushSize = 15;
        QImage engineImage1;
        QPoint cloneSource;
        QPoint cloneTarget;
        bool dabShortMoves = true;
        int grain = 0;
        int effectStrength = 0;
        bool alphaPass = true;
        bool viewCheck = false;
        int softness = 55;
        QImage engineImage2;
        bool singleDab = false;
        quint8 brushKind = 0;
        int dabSpacing = 1;
        bool secondMask = false;
        bool strokeStartRoutine = false;
        bool cursorOutline = false;
        bool cloneFollow = false;
        QImage engineImage3;
        quint8 strokeTransparency = 0;
    };

    // One precomputed dab: coverage 0..255 (transparency floor and grain applied), placed
    // relative to the dab's base pixel and trimmed to its non-zero pixels.
    struct Mask {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<quint8> data;
    };
    struct Dab {
        QRect rect; // layer pixels, clipped
        const Mask *mask;
        int baseX;
        int baseY;
    };

    void collectDab(const QPointF &centre, qreal pressure);
    // True when the spacing put at least one dab on the segment (on the layer or not).
    bool collectSegment(const QPointF &from, const QPointF &to, qreal fromPressure, qreal toPressure);
    void paintCollected();
    std::unique_ptr<Mask> buildMask(int quarterRadius, int phaseX, int phaseY) const;
    void buildProfile();
    void ensureStrokeBuffers();
    void prepareTiles(const QRect &r);
    bool layerStillValid() const;

    Settings m_settings;
    Settings m_stroke; // what the running stroke was started with
    QImage *m_target = nullptr;
    bool m_running = false;
    QSize m_strokeSize;
    std::array<quint32, 256> m_colorByCover{}; // premultiplied stroke colour at each coverage

    QPointF m_lastPos;
    qreal m_lastPressure = 1.0;
    double m_carry = 0; // path length since the last dab
    QRect m_dirty;
    QRect m_painted;
    std::vector<Dab> m_dabs;

    // Coverage of each radius is a function of distance/radius only; sampled once per softness.
    std::vector<float> m_profile;
    int m_profileSoftness = -1;
    std::unordered_map<quint64, std::unique_ptr<Mask>> m_masks;
    std::size_t m_maskBytes = 0;

    // Per-stroke coverage (max of the dabs), the coverage the layer shows so far, and the layer
    // as it was before the stroke; tiles are filled the first time a stroke touches them.
    std::unique_ptr<quint8[]> m_coverage;
    std::unique_ptr<quint8[]> m_shown;
    std::unique_ptr<quint32[]> m_base;
    QSize m_bufferSize;
    int m_tilesX = 0;
    int m_tilesY = 0;
    std::vector<quint32> m_tileStamp;
    quint32 m_strokeId = 0;
};
