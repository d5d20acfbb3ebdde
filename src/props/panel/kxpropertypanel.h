#pragma once

#include "layouttree.h"

#include <QWidget>

class QAction;
class QActionGroup;
class QButtonGroup;
class QFontComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class TColorPalette;
class TEditorFocus;
class TkxHexColorPicker;
class TkxImageCombo;
class TkxLayoutControl;
class TkxSpinEdit;
class TkxTrackBar;

// The toolbar's property panel: the layout control `layProperties` with every control that
// an arrangement may show, in the design-time tree of groups and items, and the context
// menu with the layout commands. The controls raise their own change signals; the bindings
// and handlers that use them live elsewhere.
class TkxPropertyPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TkxPropertyPanel(QWidget *parent = nullptr);

    // The arrangement before any layout is loaded: every group and item of the panel.
    static TLayoutTree DesignTree();

    TkxLayoutControl *layProperties = nullptr;
    // True while a binding puts its values into the controls: the controls' change
    // handlers then write nothing.
    bool ShowingValues = false;
    TEditorFocus *EditorFocus = nullptr;

    // "Line properties"
    TkxHexColorPicker *dtVectPenColor = nullptr;
    TkxTrackBar *dtVectPenWidth = nullptr;
    TkxImageCombo *dtVectPenStyle = nullptr;
    TkxImageCombo *dtVectBeginShape = nullptr;
    TkxImageCombo *dtVectEndShape = nullptr;
    // "Picture"
    QToolButton *btnLoadImage = nullptr;
    QToolButton *btnVectBitmapBorder = nullptr;
    // "Label"
    TkxHexColorPicker *dtVectLabelBrushColor = nullptr;
    QToolButton *btnVectLabelPositionBegin = nullptr;
    QToolButton *btnVectLabelPositionEnd = nullptr;
    TkxImageCombo *dtVectLabelBrushStyle = nullptr;
    // "Fill properties"
    TkxHexColorPicker *dtVectBrushColor = nullptr;
    TkxImageCombo *dtVectBrushStyle = nullptr;
    QToolButton *btnVectBoxHighlight = nullptr;
    // "Font properties"
    QFontComboBox *dtVectFontName = nullptr;
    QToolButton *btnVectFontLocked = nullptr;
    TkxSpinEdit *dtVectFontHeight = nullptr;
    QToolButton *btnVectFontStylesBold = nullptr;
    QToolButton *btnVectFontStylesItalic = nullptr;
    QToolButton *btnVectFontStylesUnderline = nullptr;
    QToolButton *btnVectFontStylesStrikeout = nullptr;
    TkxTrackBar *dtVectFontAngle = nullptr;
    QLineEdit *dtVectText = nullptr;
    // Below the groups, and "Shadow properties"
    TkxTrackBar *dtVectTransparency = nullptr;
    TkxTrackBar *dtVectSoftShadowRadius = nullptr;
    TkxTrackBar *dtVectSoftShadowOffsetX = nullptr;
    TkxTrackBar *dtVectSoftShadowOffsetY = nullptr;
    // "Qick color selection" (the layout group) with the palette and the pen sizes (radio
    // group 40, Tag 2, 4, 8).
    QWidget *grpDrawQuickPen = nullptr;
    TColorPalette *mbcpPaintColor = nullptr;
    QAction *btnDrawQuickPenSize1 = nullptr;
    QAction *btnDrawQuickPenSize2 = nullptr;
    QAction *btnDrawQuickPenSize3 = nullptr;
    QActionGroup *grpRadio40 = nullptr;
    // "Custom page images": holds the page images strip when the pages panel gives one.
    QWidget *iemwCustomPageImagesHost = nullptr;
    void SetCustomPageImages(QWidget *strip);

    // The context menu and its three layout commands.
    QMenu *popDesignerLayout = nullptr;
    QAction *btnDesignerLayoutCustomize = nullptr;
    QAction *btnDesignerLayoutSave = nullptr;
    QAction *btnDesignerLayoutOpen = nullptr;

    QSize sizeHint() const override;

    // The widths (with the spacing beside them) that the shadow and fill groups take.
    static constexpr int ShadowGroupWidth = 109;
    static constexpr int FillGroupWidth = 150;

  private:
    void BuildControls();
    void RegisterDesign();

    QList<QToolButton *> quickSizeButtons;
};
