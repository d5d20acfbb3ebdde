/*
 * Builds the property panel's editing widgets, registers each one as a named item of a
 * TkxLayoutControl together with named groups, and applies a built-in arrangement. The constructor
 * runs BuildControls before RegisterDesign, because the registration tables read the widget fields
 * and quickSizeButtons that BuildControls fills, and RegisterDesign ends by applying DesignTree. A
 * context menu on the layout control offers the layout commands, of which Edit layout opens the
 * control's customisation window. SetCustomPageImages later replaces a placeholder label with a
 * strip of pictures supplied from outside.
 */
#include "kxpropertypanel.h"

#include "colorpalette.h"
#include "drawquickpalette.h"
#include "editorfocus.h"
#include "kxhexcolorpicker.h"
#include "kximagecombo.h"
#include "kxlayoutcontrol.h"
#include "kxlayoutgroup.h"
#include "kxlayoutitem.h"
#include "kxspinedit.h"
#include "kxtrackbar.h"
#include "propertypictures.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of every square toggle button, in pixels.
constexpr int kToggleSize = 22;

// Makes a checkable, flat, focusless toggle of fixed square size; the picture is looked up by the
// button's object name, and when none exists the short fallback text is shown instead.
QToolButton *toggle(QWidget *parent, const char *name, const QString &hint, const QString &fallback) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(hint);
    b->setFixedSize(kToggleSize, kToggleSize);
    const QIcon icon = PropertyPictures::ButtonIcon(QLatin1String(name));
    if (icon.isNull()) {
        b->setText(fallback);
    } else {
        b->setIcon(icon);
        b->setIconSize(QSize(16, 16));
    }
    return b;
}

// Shorthands for the design tree.
TLayoutNode group(const char *name, bool caption, bool horizontal, std::vector<TLayoutNode> children) {
    // Builds a group node with the given caption flag and direction; alignment and margins keep
    // TLayoutNode's defaults unless the caller changes them.
    TLayoutNode n;
    n.kind = TLayoutNode::Group;
    n.name = QLatin1String(name);
    n.caption = caption;
    n.horizontal = horizontal;
    n.children = std::move(children);
    return n;
}

// Item nodes leave the caption hidden by default, so a registered caption only shows where the
// design passes true.
TLayoutNode item(const char *name, bool caption = false) {
    TLayoutNode n;
    n.kind = TLayoutNode::Item;
    n.name = QLatin1String(name);
    n.caption = caption;
    return n;
}

} // namespace

TkxPropertyPanel::TkxPropertyPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlPropertiesContent"));
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    layProperties = new TkxLayoutControl(this);
    fill->addWidget(layProperties);
    // EditorFocus must exist before BuildControls, which registers the text editors with it.
    EditorFocus = new TEditorFocus(this);
    BuildControls();
    RegisterDesign();

    popDesignerLayout = new QMenu(this);
    popDesignerLayout->setObjectName(QStringLiteral("popDesignerLayout"));
    // Adds a menu action, stores it in the given field and names it so it can be found by object
    // name.
    auto command = [this](QAction *&field, const char *name, const QString &caption) {
        field = popDesignerLayout->addAction(caption);
        field->setObjectName(QLatin1String(name));
        field->setToolTip(caption);
    };
    command(btnDesignerLayoutCustomize, "btnDesignerLayoutCustomize", tr("Edit layout"));
    popDesignerLayout->addSeparator();
    command(btnDesignerLayoutSave, "btnDesignerLayoutSave", tr("Save layout"));
    command(btnDesignerLayoutOpen, "btnDesignerLayoutOpen", tr("Load layout"));
    layProperties->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in the layout control's coordinates, so it is mapped to global
    // coordinates before the popup opens.
    connect(layProperties, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popDesignerLayout->popup(layProperties->mapToGlobal(pos)); });
    connect(btnDesignerLayoutCustomize, &QAction::triggered, layProperties, &TkxLayoutControl::Customize);
}

// The panel's size is whatever the current arrangement needs.
QSize TkxPropertyPanel::sizeHint() const {
    return layProperties->sizeHint();
}

void TkxPropertyPanel::SetCustomPageImages(QWidget *strip) {
    if (auto *empty =
            iemwCustomPageImagesHost->findChild<QLabel *>(QStringLiteral("lblCustomPageImagesEmpty")))
        empty->hide();
    // The host has a vertical layout, so the strip is added below the now hidden placeholder.
    strip->setParent(iemwCustomPageImagesHost);
    iemwCustomPageImagesHost->layout()->addWidget(strip);
}

void TkxPropertyPanel::BuildControls() {
    // Every control is created as a child of the layout control; AddItem later moves each one into
    // its item.
    QWidget *p = layProperties;
    auto picker = [p](TkxHexColorPicker *&field, const char *name) {
        field = new TkxHexColorPicker(p);
        field->setObjectName(QLatin1String(name));
    };
    auto track = [p](TkxTrackBar *&field, const char *name, int lo, int hi, const QString &hint) {
        field = new TkxTrackBar(lo, hi, p);
        field->setObjectName(QLatin1String(name));
        field->setToolTip(hint);
    };
    // Picture sizes: line pictures are LineWidth by PictureHeight, and fill pictures are a square
    // two pixels larger than PictureHeight.
    const QSize lineSize(PropertyPictures::LineWidth, PropertyPictures::PictureHeight);
    const QSize fillSize(PropertyPictures::PictureHeight + 2, PropertyPictures::PictureHeight + 2);
    auto combo = [p](TkxImageCombo *&field, const char *name, const QVector<QIcon> &images, QSize size,
                     bool compact, const QString &hint) {
        field = new TkxImageCombo(images, size, compact, p);
        field->setObjectName(QLatin1String(name));
        field->setToolTip(hint);
    };

    picker(dtVectPenColor, "dtVectPenColor");
    dtVectPenColor->setToolTip(tr("Line colour"));
    track(dtVectPenWidth, "dtVectPenWidth", 1, 99, tr("Width"));
    // The width track starts at 1, the bottom of its 1..99 range.
    dtVectPenWidth->SetPosition(1);
    combo(dtVectPenStyle, "dtVectPenStyle", PropertyPictures::PenStyles(), lineSize, false, tr("Style"));
    // AddItem takes text, picture index and reported value, so picture order and value order
    // differ: choosing None here makes ItemValue return 5.
    dtVectPenStyle->AddItem(tr("Solid"), 1, 0);
    dtVectPenStyle->AddItem(tr("None"), 0, 5);
    combo(dtVectBeginShape, "dtVectBeginShape", PropertyPictures::LineShapes(), lineSize, true,
          tr("Start shape"));
    dtVectBeginShape->AddItem(tr("None"), 0, 0);
    // Both shape lists report None=0, Arrow in=1 and Arrow out=2, but the start list uses pictures
    // 3 and 4 and the end list pictures 2 and 1, so the same value shows a different picture at
    // each end.
    dtVectBeginShape->AddItem(tr("Arrow in"), 3, 1);
    dtVectBeginShape->AddItem(tr("Arrow out"), 4, 2);
    combo(dtVectEndShape, "dtVectEndShape", PropertyPictures::LineShapes(), lineSize, true, tr("End shape"));
    dtVectEndShape->AddItem(tr("None"), 0, 0);
    dtVectEndShape->AddItem(tr("Arrow in"), 2, 1);
    dtVectEndShape->AddItem(tr("Arrow out"), 1, 2);

    btnLoadImage = new QToolButton(p);
    btnLoadImage->setObjectName(QStringLiteral("btnLoadImage"));
    btnLoadImage->setToolTip(tr("Load picture"));
    btnLoadImage->setText(tr("Load picture"));
    btnLoadImage->setIcon(PropertyPictures::ButtonIcon(QStringLiteral("btnLoadImage")));
    btnLoadImage->setIconSize(QSize(16, 16));
    btnLoadImage->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnLoadImage->setFocusPolicy(Qt::NoFocus);
    btnLoadImage->setAutoRaise(true);
    btnVectBitmapBorder = toggle(p, "btnVectBitmapBorder", tr("Show picture border"), tr("Border"));
    btnVectBitmapBorder->setText(tr("Picture border"));
    btnVectBitmapBorder->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // toggle fixed the button at 22x22; clearing the width limits lets the text beside the icon
    // widen it while the height stays 22.
    btnVectBitmapBorder->setMinimumWidth(0);
    btnVectBitmapBorder->setMaximumWidth(QWIDGETSIZE_MAX);

    const QVector<QIcon> fills = PropertyPictures::FillStyles();
    // Both fill lists share these eight entries; values run 0 to 7 in list order while picture
    // indexes are permuted, so Grid, for instance, reports 6 and shows picture 2.
    auto fillItems = [this](TkxImageCombo *c) {
        const struct {
            const char *text;
            int image, value;
        } items[] = {{"Solid", 1, 0},    {"None", 0, 1},         {"Horizontal", 4, 2},
                     {"Vertical", 3, 3}, {"Diagonal 1", 6, 4},   {"Diagonal 2", 7, 5},
                     {"Grid", 2, 6},     {"Diagonal grid", 5, 7}};
        for (const auto &i : items)
            c->AddItem(tr(i.text), i.image, i.value);
    };
    picker(dtVectLabelBrushColor, "dtVectLabelBrushColor");
    dtVectLabelBrushColor->setToolTip(tr("Label colour"));
    btnVectLabelPositionBegin = toggle(p, "btnVectLabelPositionBegin", tr("Label at the start"), tr("Start"));
    btnVectLabelPositionEnd = toggle(p, "btnVectLabelPositionEnd", tr("Label at the end"), tr("End"));
    auto *labelPosition = new QButtonGroup(this);
    // Exclusive, so the start and end toggles act as a radio pair and checking one unchecks the
    // other.
    labelPosition->setExclusive(true);
    labelPosition->addButton(btnVectLabelPositionBegin);
    labelPosition->addButton(btnVectLabelPositionEnd);
    // Label at the start is the initial choice.
    btnVectLabelPositionBegin->setChecked(true);
    combo(dtVectLabelBrushStyle, "dtVectLabelBrushStyle", fills, fillSize, false, tr("Fill style"));
    fillItems(dtVectLabelBrushStyle);

    picker(dtVectBrushColor, "dtVectBrushColor");
    dtVectBrushColor->setToolTip(tr("Fill colour"));
    // The label's fill list uses the full form, and this one the compact form that shows only the
    // picture when closed.
    combo(dtVectBrushStyle, "dtVectBrushStyle", fills, fillSize, true, tr("Style"));
    fillItems(dtVectBrushStyle);
    btnVectBoxHighlight = toggle(p, "btnVectBoxHighlight", tr("Highlight box"), tr("Highlight"));

    dtVectFontName = new QFontComboBox(p);
    dtVectFontName->setObjectName(QStringLiteral("dtVectFontName"));
    dtVectFontName->setToolTip(tr("Font"));
    dtVectFontName->setFocusPolicy(Qt::NoFocus);
    dtVectFontName->setEditable(false);
    // Wide enough for 12 characters plus the font icon, whatever the length of the longest font
    // name.
    dtVectFontName->setMinimumContentsLength(12);
    dtVectFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    btnVectFontLocked = toggle(p, "btnVectFontLocked", tr("FontLocked"), tr("Lock"));
    dtVectFontHeight = new TkxSpinEdit(p);
    dtVectFontHeight->setObjectName(QStringLiteral("dtVectFontHeight"));
    dtVectFontHeight->setToolTip(tr("Size"));
    // Font sizes run from 1 to 100, with a large step of 5.
    dtVectFontHeight->setRange(1, 100);
    dtVectFontHeight->SetLargeStep(5);
    dtVectFontHeight->setFixedWidth(46);
    btnVectFontStylesBold = toggle(p, "btnVectFontStylesBold", tr("Bold"), QStringLiteral("B"));
    btnVectFontStylesItalic = toggle(p, "btnVectFontStylesItalic", tr("Italic"), QStringLiteral("I"));
    btnVectFontStylesUnderline =
        toggle(p, "btnVectFontStylesUnderline", tr("Underline"), QStringLiteral("U"));
    btnVectFontStylesStrikeout =
        toggle(p, "btnVectFontStylesStrikeout", tr("Strikeout"), QStringLiteral("S"));
    track(dtVectFontAngle, "dtVectFontAngle", 0, 360, tr("Rotate"));
    dtVectText = new QLineEdit(p);
    dtVectText->setObjectName(QStringLiteral("dtVectText"));
    dtVectText->setToolTip(tr("Text"));
    EditorFocus->AddEditor(dtVectText);
    // The spin box is registered through the QLineEdit found among its children.
    EditorFocus->AddEditor(dtVectFontHeight, dtVectFontHeight->findChild<QLineEdit *>());

    // Track ranges: transparency 0..255, shadow depth 1..50, and shadow offsets -99..99 on each
    // axis.
    track(dtVectTransparency, "dtVectTransparency", 0, 255, tr("Transparency"));
    track(dtVectSoftShadowRadius, "dtVectSoftShadowRadius", 1, 50, tr("Depth"));
    track(dtVectSoftShadowOffsetX, "dtVectSoftShadowOffsetX", -99, 99, tr("X"));
    track(dtVectSoftShadowOffsetY, "dtVectSoftShadowOffsetY", -99, 99, tr("Y"));

    // "Qick color selection": the palette beside the three pen sizes.
    mbcpPaintColor = new TColorPalette(p);
    mbcpPaintColor->setObjectName(QStringLiteral("mbcpPaintColor"));
    mbcpPaintColor->SetCellSize(12);
    mbcpPaintColor->SetColorStrings(defaultQuickPaletteColors());
    mbcpPaintColor->SetSelectedColor(0);
    mbcpPaintColor->setToolTip(tr("Pen colour"));
    mbcpPaintColor->setFixedWidth(96);
    // The height comes from the palette's own heightForWidth at the fixed 96-pixel width, so the
    // height matches the grid of 12-pixel cells.
    mbcpPaintColor->setFixedHeight(mbcpPaintColor->heightForWidth(96));
    // QActionGroup is exclusive by default, so the three pen-size actions behave as radio choices;
    // the group and each action carry radioGroup 40.
    grpRadio40 = new QActionGroup(this);
    grpRadio40->setObjectName(QStringLiteral("grpRadio40"));
    grpRadio40->setProperty("radioGroup", 40);
    // Each entry binds a field by reference so the loop can store the new action in it; the tag is
    // the pen size, 2, 4 or 8.
    const struct {
        QAction *&field;
        const char *name;
        int tag;
    } quick[] = {{btnDrawQuickPenSize1, "btnDrawQuickPenSize1", 2},
                 {btnDrawQuickPenSize2, "btnDrawQuickPenSize2", 4},
                 {btnDrawQuickPenSize3, "btnDrawQuickPenSize3", 8}};
    for (const auto &q : quick) {
        auto *a = new QAction(tr("Pen size %1").arg(q.tag), this);
        a->setObjectName(QLatin1String(q.name));
        a->setToolTip(tr("Pen size %1").arg(q.tag));
        a->setIcon(PropertyPictures::ButtonIcon(QLatin1String(q.name)));
        a->setCheckable(true);
        a->setProperty("Tag", q.tag);
        a->setProperty("radioGroup", 40);
        grpRadio40->addAction(a);
        q.field = a;
        auto *button = new QToolButton(p);
        button->setObjectName(QLatin1String(q.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedSize(26, 19);
        button->setIconSize(QSize(22, 16));
        // The button takes its icon, check state and triggering from the action, so the group's
        // exclusivity also holds for the buttons.
        button->setDefaultAction(a);
        // Kept in creation order; RegisterDesign reads entries 0 to 2 as the three size items.
        quickSizeButtons.append(button);
    }
    // Pen size 2 is the initial choice.
    btnDrawQuickPenSize1->setChecked(true);

    // SetCustomPageImages later finds the placeholder below by its object name and hides it.
    iemwCustomPageImagesHost = new QWidget(p);
    iemwCustomPageImagesHost->setObjectName(QStringLiteral("iemwCustomPageImages"));
    iemwCustomPageImagesHost->setToolTip(tr("Custom page images"));
    auto *strip = new QVBoxLayout(iemwCustomPageImagesHost);
    strip->setContentsMargins(0, 0, 0, 0);
    // Until the pages panel gives the page's strip of pictures, say what will be here.
    auto *empty = new QLabel(tr("The pictures of this page appear here."), iemwCustomPageImagesHost);
    empty->setObjectName(QStringLiteral("lblCustomPageImagesEmpty"));
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    strip->addWidget(empty);
}

// Returns the built-in arrangement: a horizontal root with two columns, the main one (a row of
// groups above the transparency track) and the shadow group.
TLayoutTree TkxPropertyPanel::DesignTree() {
    TLayoutTree t;
    t.root.horizontal = true;
    t.root.caption = false;
    TLayoutNode endShape = item("itmVectEndShape");
    // In the horizontal layPropertiesGroup1, End puts a stretch before the end shape, pushing it
    // to the right edge of the row.
    endShape.halign = TLayoutAlign::End;
    TLayoutNode labelPositions = group("layPropertiesGroup17", false, true,
                                       {item("itmVectLabelPositionBegin"), item("itmVectLabelPositionEnd")});
    labelPositions.halign = TLayoutAlign::Center;
    // Inside the vertical labelColumn, Center works across (AlignHCenter) and End along, so a
    // stretch above puts the position buttons at the bottom centre.
    labelPositions.valign = TLayoutAlign::End;
    TLayoutNode labelColumn =
        group("layPropertiesGroup15", false, false, {labelPositions, item("itmVectLabelBrushStyle")});
    // In the horizontal Label group, Fill gives this column stretch factor 1, so it takes the
    // width beside the colour picker.
    labelColumn.halign = TLayoutAlign::Fill;
    TLayoutNode brushStyle = item("itmVectBrushStyle");
    // In the vertical layPropertiesGroup2, Start aligns the compact style list to the left instead
    // of spreading it across.
    brushStyle.halign = TLayoutAlign::Start;
    TLayoutNode fillGroup =
        group("grpVectBrushProp", true, true,
              {item("itmVectBrushColor"),
               group("layPropertiesGroup2", false, false, {brushStyle, item("itmVectBoxHighlight")})});
    // Margins for the fill group's body, used in place of the captioned default of 4 on the sides
    // and bottom when hasOwnMargins accepts them.
    fillGroup.margins = QMargins(2, 0, 2, 4);
    TLayoutNode fontName = item("itmVectFontName");
    // Fill lets the font list take the width of the row that the lock toggle leaves free.
    fontName.halign = TLayoutAlign::Fill;
    TLayoutNode text = item("itmVectText", true);
    TLayoutNode depth = item("itmVectSoftShadowRadius", true);
    // captionTop stacks the Depth caption above its track; X and Y keep their captions on the
    // left.
    depth.captionTop = true;
    TLayoutNode x = item("itmVectSoftShadowOffsetX", true);
    TLayoutNode y = item("itmVectSoftShadowOffsetY", true);
    t.root.children = {
        group(
            "dxLayoutGroup1", false, false,
            {group("layPropertiesGroup11", false, true,
                   {group("grpVectPenProp", true, true,
                          {item("itmVectPenColor"), group("layPropertiesGroup13", false, false,
                                                          {item("itmVectPenWidth"), item("itmVectPenStyle"),
                                                           group("layPropertiesGroup1", false, true,
                                                                 {item("itmVectBeginShape"), endShape})})}),
                    group("grpVectBitmap", true, false, {item("itmLoadImage"), item("itmVectBitmapBorder")}),
                    group(
                        "grpDrawQuickPen", false, true,
                        {item("layPropertiesItem3"),
                         group("layPropertiesGroup9", false, false,
                               {item("itmDrawPenSize1"), item("itmDrawPenSize2"), item("itmDrawPenSize3")})}),
                    group("layPropertiesGroup5", true, false, {item("layPropertiesItem2")}),
                    group("layPropertiesGroup14", true, true, {item("itmVectLabelBrushColor"), labelColumn}),
                    fillGroup,
                    group("grpVectFontProp", true, false,
                          {group("layPropertiesGroup4", false, true, {fontName, item("itmVectFontLocked")}),
                           group("layPropertiesGroup6", false, true,
                                 {item("layPropertiesItem1"), item("itmVectFontStylesBold"),
                                  item("itmVectFontStylesItalic"), item("itmVectFontStylesUnderline"),
                                  item("itmVectFontStylesStrikeout")}),
                           group("layPropertiesGroup3", false, false, {item("itmVectFontAngle"), text})})}),
             item("itmVectTransparency")}),
        group("grpVectShadow", true, false, {depth, group("layPropertiesGroup7", false, false, {x, y})})};
    return t;
}

void TkxPropertyPanel::RegisterDesign() {
    TkxLayoutControl *l = layProperties;
    const struct {
        const char *name;
        const char *caption;
    } groups[] = {{"dxLayoutGroup1", ""},
                  {"layPropertiesGroup11", ""},
                  {"grpVectPenProp", "Line properties"},
                  {"layPropertiesGroup13", ""},
                  {"layPropertiesGroup1", ""},
                  {"grpVectBitmap", "Picture"},
                  {"grpDrawQuickPen", "Qick color selection"},
                  {"layPropertiesGroup9", ""},
                  {"layPropertiesGroup5", "Custom page images"},
                  {"layPropertiesGroup14", "Label"},
                  {"layPropertiesGroup15", ""},
                  {"layPropertiesGroup17", ""},
                  {"grpVectBrushProp", "Fill properties"},
                  {"layPropertiesGroup2", ""},
                  {"grpVectFontProp", "Font properties"},
                  {"layPropertiesGroup4", ""},
                  {"layPropertiesGroup6", ""},
                  {"layPropertiesGroup3", ""},
                  {"grpVectShadow", "Shadow properties"},
                  {"layPropertiesGroup7", ""}};
    // Group names here must match those in DesignTree; an empty caption keeps a group's label
    // hidden even where the design asks for a caption.
    for (const auto &g : groups)
        l->AddGroup(QLatin1String(g.name), tr(g.caption));
    const struct {
        const char *name;
        const char *caption;
        QWidget *control;
    } items[] = {{"itmVectPenColor", "Color", dtVectPenColor},
                 {"itmVectPenWidth", "Width", dtVectPenWidth},
                 {"itmVectPenStyle", "Style", dtVectPenStyle},
                 {"itmVectBeginShape", "Beginning", dtVectBeginShape},
                 {"itmVectEndShape", "End", dtVectEndShape},
                 {"itmLoadImage", "", btnLoadImage},
                 {"itmVectBitmapBorder", "", btnVectBitmapBorder},
                 {"layPropertiesItem3", "", mbcpPaintColor},
                 {"itmDrawPenSize1", "", quickSizeButtons[0]},
                 {"itmDrawPenSize2", "", quickSizeButtons[1]},
                 {"itmDrawPenSize3", "", quickSizeButtons[2]},
                 {"layPropertiesItem2", "", iemwCustomPageImagesHost},
                 {"itmVectLabelBrushColor", "", dtVectLabelBrushColor},
                 {"itmVectLabelPositionBegin", "", btnVectLabelPositionBegin},
                 {"itmVectLabelPositionEnd", "", btnVectLabelPositionEnd},
                 {"itmVectLabelBrushStyle", "Fill style", dtVectLabelBrushStyle},
                 {"itmVectBrushColor", "Color", dtVectBrushColor},
                 {"itmVectBrushStyle", "Style", dtVectBrushStyle},
                 {"itmVectBoxHighlight", "", btnVectBoxHighlight},
                 {"itmVectFontName", "", dtVectFontName},
                 {"itmVectFontLocked", "", btnVectFontLocked},
                 {"layPropertiesItem1", "", dtVectFontHeight},
                 {"itmVectFontStylesBold", "", btnVectFontStylesBold},
                 {"itmVectFontStylesItalic", "", btnVectFontStylesItalic},
                 {"itmVectFontStylesUnderline", "", btnVectFontStylesUnderline},
                 {"itmVectFontStylesStrikeout", "", btnVectFontStylesStrikeout},
                 {"itmVectFontAngle", "Rotate", dtVectFontAngle},
                 {"itmVectText", "Text", dtVectText},
                 {"itmVectTransparency", "Transparency", dtVectTransparency},
                 {"itmVectSoftShadowRadius", "Depth", dtVectSoftShadowRadius},
                 {"itmVectSoftShadowOffsetX", "X", dtVectSoftShadowOffsetX},
                 {"itmVectSoftShadowOffsetY", "Y", dtVectSoftShadowOffsetY}};
    // AddItem reparents each control into its item, so every control from BuildControls must exist
    // before this table is read.
    for (const auto &i : items)
        l->AddItem(QLatin1String(i.name), tr(i.caption), i.control);
    // Kept in a field for direct access to the quick colour group.
    grpDrawQuickPen = l->Group(QStringLiteral("grpDrawQuickPen"));
    // The toolbar's width corrections take these two groups away as a whole (with the
    // spacing beside them), so their width is fixed.
    l->Group(QStringLiteral("grpVectShadow"))->setFixedWidth(ShadowGroupWidth - 2);
    l->Group(QStringLiteral("grpVectBrushProp"))->setFixedWidth(FillGroupWidth - 2);
    QString error;
    // If validation refuses the tree, all groups and items stay hidden, as AddGroup and AddItem
    // left them.
    l->Apply(DesignTree(), &error);
}
