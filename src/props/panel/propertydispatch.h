#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class TkxDrawPropHighlighter;
class TkxDrawPropPencil;
class TkxPropHandMode;
class TPropertyBinding;
class TPropertyBindingSet;
class TPropertyPanelHost;

// The toolbar's property dispatch: owns the shape bindings, the pen presets and the hand
// mode (made in that order, freed in reverse), and decides which of them reads, shows and
// lays out the panel for the mode, the tool and the selection.
class TPropertyDispatch {
  public:
    // Reads every layout from `layoutFolder` (the folder "Layouts" beside the executable
    // when empty); a missing layout file throws TLayoutFileError.
    TPropertyDispatch(TPropertyPanelHost *host, const QString &layoutFolder = QString());
    ~TPropertyDispatch();

    void UpdatePropertyPanel(bool Apply, bool Show, int Object, quint8 Kind);
    void ShowPropertiesFor(bool HasSelection, quint8 Kind);
    // After a begin or end shape change: the tools' defaults are read again.
    void RefreshLineDefaults();
    // The binding of `Kind`; a polyline's closed flag (of `Object`, -1 the defaults) picks
    // the polygon binding. Null for kinds without one.
    TPropertyBinding *BindingFor(quint8 Kind, int Object) const;

    TPropertyBindingSet *Bindings() const { return bindings.get(); }
    TkxDrawPropPencil *PenPreset() const { return pen.get(); }
    TkxDrawPropHighlighter *HighlighterPreset() const { return highlighter.get(); }
    TkxPropHandMode *HandMode() const { return handMode.get(); }

  private:
    TPropertyPanelHost *host;
    std::unique_ptr<TPropertyBindingSet> bindings;
    std::unique_ptr<TkxDrawPropPencil> pen;
    std::unique_ptr<TkxDrawPropHighlighter> highlighter;
    std::unique_ptr<TkxPropHandMode> handMode;
};
