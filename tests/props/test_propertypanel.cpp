// The property panel through the real toolbar (offscreen): each kind's arrangement and size,
// the layout commands, the customisation window, the bindings' reading and showing, the
// controls' handlers on the selection and the defaults, and typing into the panel.
#include "colorpalette.h"
#include "editorfocus.h"
#include "frmlayoutcustomize.h"
#include "frmslatewisemain.h"
#include "imagecompare.h"
#include "kxdrawpanel.h"
#include "kxdrawproppencil.h"
#include "kxhexcolorpicker.h"
#include "kximagecombo.h"
#include "kxlayoutcontrol.h"
#include "kxlayoutgroup.h"
#include "kxlayoutitem.h"
#include "kxpanel.h"
#include "kxpropertypanel.h"
#include "kxspinedit.h"
#include "kxtrackbar.h"
#include "kxvectpropbox.h"
#include "kxvectpropline.h"
#include "layoutcommands.h"
#include "propertybindingset.h"
#include "propertydispatch.h"
#include "propertyhandlers.h"
#include "screenreader.h"
#include "storedlayout.h"
#include "tasgscreencapture.h"
#include "toolbarpropertyhost.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Gives the screen-capture part a fixed 800×800 single-colour screen, so tests running offscreen
// never read a real display.
class PlainScreen : public ScreenReader {
  public:
    QImage readScreen() override {
        QImage img(800, 800, QImage::Format_RGB32);
        img.fill(QColor(40, 90, 160));
        return img;
    }
};

class Panel : public ::testing::Test {
  protected:
    // Each test gets a fresh, shown main window, so its visibility and size checks start from a
    // known state. TearDown destroys the window again.
    void SetUp() override {
        w = std::make_unique<TfrmSlatewiseMain>();
        w->zovScreenCapture->setScreenReader(std::make_unique<PlainScreen>());
        w->show();
    }
    void TearDown() override { w.reset(); }

    TkxPropertyPanel *p() const { return w->layPropertiesPanel; }
    TkxLayoutControl *lay() const { return p()->layProperties; }
    VectorLayer *layer() const { return w->pnlDraw->layer(); }
    // Asks the layout control whether the named group or item is visible in the current
    // arrangement, instead of asking the widget.
    bool shown(const char *name) const { return lay()->IsVisibleInArrangement(QLatin1String(name)); }
    // The static_cast trusts the caller: B must be the binding type that actually sits in that
    // slot.
    template <typename B> B *binding(TPropertyBindingSet::Slot slot) const {
        return static_cast<B *>(w->PropertyDispatch->Bindings()->Get(slot));
    }

    // Creates an object on the vector layer and returns its handle. The style is vsAll, so the
    // object starts unlocked. The caller's callback runs last, so it can override any of the
    // values set here.
    int add(VectKind kind, const QRect &r, const std::function<void(VectObject &)> &more = {}) {
        const int h = layer()->addObject();
        layer()->updateObject(h, [&](VectObject &o) {
            o.kind = kind;
            o.left = r.left();
            o.top = r.top();
            o.width = r.width();
            o.height = r.height();
            o.style = vsAll;
            // Polyline and angle objects are given a three-point list; the callback may replace
            // it.
            if (kind == vkPolyline || kind == vkAngle)
                o.points = {{0, 0}, {1, 0}, {0, 1}};
            if (more)
                more(o);
        });
        return h;
    }
    // The Select button is pressed only if it is not already checked. The selection is then
    // replaced with exactly the given handles, and that change is what drives the panel update the
    // tests check.
    void designerSelect(std::initializer_list<int> handles) {
        if (!w->btnSelect->isChecked())
            w->PressButton(w->btnSelect);
        layer()->unselectAll();
        for (int h : handles)
            layer()->addSelected(h);
    }

    std::unique_ptr<TfrmSlatewiseMain> w;
};

// Returns an empty array when the file can't be opened, so a byte comparison against it fails
// instead of crashing.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// --- arrangements and sizes per kind

TEST_F(Panel, EachKindShowsItsControlGroups) {
    // Each row gives a kind, the closed flag (which separates Polygon.swlay from PolyLine.swlay
    // for the same polyline kind), the layout expected for it, and names that must be shown or
    // hidden.
    const struct {
        VectKind kind;
        bool closed;
        const char *layout;
        std::initializer_list<const char *> visible, hidden;
    } kinds[] = {
        {vkLine,
         false,
         "Line.swlay",
         {"grpVectPenProp", "itmVectBeginShape"},
         {"grpVectFontProp", "grpVectBitmap"}},
        {vkBox,
         false,
         "Box.swlay",
         {"grpVectPenProp", "grpVectBrushProp", "itmVectBoxHighlight"},
         {"grpVectFontProp"}},
        {vkEllipse,
         false,
         "Ellipse.swlay",
         {"grpVectBrushProp"},
         {"itmVectBoxHighlight", "itmVectBeginShape"}},
        {vkPolyline, true, "Polygon.swlay", {"grpVectBrushProp"}, {"grpVectFontProp"}},
        {vkPolyline, false, "PolyLine.swlay", {"grpVectPenProp"}, {"grpVectBrushProp"}},
        {vkRuler, false, "Ruler.swlay", {"grpVectPenProp"}, {"grpVectBrushProp"}},
        {vkPicture, false, "Bitmap.swlay", {"grpVectBitmap", "itmLoadImage"}, {"grpVectBrushProp"}},
        {vkAngle,
         false,
         "Angle.swlay",
         {"grpVectFontProp", "itmVectFontName"},
         {"itmVectText", "grpVectBrushProp"}},
        {vkText,
         false,
         "Text.swlay",
         {"grpVectBrushProp", "itmVectText", "itmVectFontAngle"},
         {"itmVectFontLocked"}},
        {vkMemo, false, "Memo.swlay", {"itmVectFontLocked", "grpVectBrushProp"}, {"itmVectText"}},
        {vkLineLabel,
         false,
         "LineLabel.swlay",
         {"layPropertiesGroup14", "itmVectText", "itmVectEndShape"},
         {}},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.layout);
        // Every object gets a shadow and an "arrow in" begin shape, which is why the shadow group
        // is expected everywhere and why line-like kinds show their fill group.
        const int h = add(k.kind, QRect(100, 100, 80, 60), [&](VectObject &o) {
            o.polylineClosed = k.closed;
            o.softShadow.enabled = true;
            o.beginShape = esArrowIn;
        });
        designerSelect({h});
        EXPECT_EQ(w->CurrentLayoutName, QLatin1String(k.layout));
        EXPECT_TRUE(w->pnlProperties->isVisible());
        for (const char *n : k.visible)
            EXPECT_TRUE(shown(n)) << n;
        for (const char *n : k.hidden)
            EXPECT_FALSE(shown(n)) << n;
        EXPECT_TRUE(shown("grpVectShadow"));
        // Everything the arrangement shows fits into the toolbar.
        const TStoredLayout stored = TStoredLayout::Read(QLatin1String(k.layout));
        // With a shadow and a Designer selection, the width is the stored width + 27. Neither the
        // −109 for a missing shadow nor the −150 for a hidden fill group applies here (see the
        // line test).
        EXPECT_EQ(w->size(), QSize(stored.FormWidth + 27, stored.FormHeight));
        QCoreApplication::processEvents();
        // The panel's picture, for a look at each kind's arrangement.
        QDir().mkpath(testOutputDir());
        w->grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("panel-%1.png").arg(QLatin1String(k.layout))));
        // The minimum size the arrangement asks for must fit inside the properties panel the
        // toolbar got.
        EXPECT_LE(lay()->minimumSizeHint().width(), w->pnlProperties->width());
        EXPECT_LE(lay()->minimumSizeHint().height(), w->pnlProperties->height());
    }
}

TEST_F(Panel, LineWidthCorrectionsAndTheArrowDefaults) {
    w->PressButton(w->btnObjects);
    auto *line = binding<TkxVectPropLine>(TPropertyBindingSet::Line);
    // A tool's panel shows the new-object defaults, which its edits change.
    EXPECT_EQ(p()->dtVectPenWidth->Position(), layer()->object(-1).penWidth);
    // The Line tool: no arrow and no shadow on the defaults.
    EXPECT_FALSE(shown("grpVectBrushProp"));
    EXPECT_FALSE(shown("grpVectShadow"));
    // The Line tool defaults have no shadow (−109) and no arrow, so the fill group is hidden
    // (−150). The width is FormWidth − 259.
    EXPECT_EQ(w->width(), line->FormWidth - 109 - 150);
    // "Arrow in" as begin shape re-reads the defaults: the fill group comes back.
    p()->dtVectBeginShape->setCurrentIndex(1);
    EXPECT_EQ(layer()->object(-1).beginShape, esArrowIn);
    EXPECT_EQ(line->ShapesHelper->BeginShape, esArrowIn);
    EXPECT_TRUE(shown("grpVectBrushProp"));
    EXPECT_EQ(w->width(), line->FormWidth - 109);

    // A selected line with a shadow in Designer: 27 wider, shadow group shown.
    const int a = add(vkLine, QRect(10, 10, 100, 0), [](VectObject &o) {
        o.softShadow.enabled = true;
        o.beginShape = o.endShape = esNone;
    });
    designerSelect({a});
    EXPECT_TRUE(shown("grpVectShadow"));
    EXPECT_FALSE(shown("grpVectBrushProp"));
    // In Designer, a line with a shadow but no arrows gets −150 for the hidden fill group and +27
    // for the Designer selection.
    EXPECT_EQ(w->width(), line->FormWidth - 150 + 27);
}

TEST_F(Panel, TheSameKindTwiceLoadsItsLayoutOnce) {
    const int a = add(vkBox, QRect(10, 10, 50, 50));
    const int b = add(vkBox, QRect(100, 10, 50, 50), [](VectObject &o) { o.softShadow.enabled = true; });
    designerSelect({a});
    // Counts arrangement changes from here on. Selecting a second box must not reload Box.swlay.
    QSignalSpy loads(lay(), &TkxLayoutControl::arrangementChanged);
    const int narrow = w->width();
    designerSelect({b});
    EXPECT_EQ(loads.count(), 0);
    // Only the shadow group and the size follow the second object.
    EXPECT_TRUE(shown("grpVectShadow"));
    // The second box differs only by its shadow, so only the −109 correction goes away.
    EXPECT_EQ(w->width(), narrow + 109);
}

TEST_F(Panel, PenHighlighterAndHandModeLayouts) {
    w->PressButton(w->btnPenEraser);
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("DrawQuick.swlay"));
    EXPECT_TRUE(shown("grpDrawQuickPen"));
    const QSize pen = w->size();
    // The quick-pen width is fixed at 277 here and is still expected after switching to the
    // highlighter and to hand mode.
    EXPECT_EQ(pen.width(), 277);
    QSignalSpy loads(lay(), &TkxLayoutControl::arrangementChanged);
    w->PressButton(w->btnHighlighter);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(w->size(), pen);
    w->PressButton(w->btnQuickMove);
    // Calls the timer's handler directly instead of waiting, so the switch to hand mode happens
    // now.
    w->tmrWasUnselectedObjectsTimer();
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("HandMode.swlay"));
    EXPECT_FALSE(shown("grpDrawQuickPen"));
    EXPECT_EQ(w->width(), 277);
}

// --- the layout control and the layout commands

TEST_F(Panel, RefusedArrangementsLeaveThePanelAsItWas) {
    const int a = add(vkBox, QRect(10, 10, 50, 50));
    designerSelect({a});
    const TLayoutTree before = lay()->Arrangement();
    const QByteArray beforeText = lay()->SaveToStream();
    const bool fillShown = lay()->Group(QStringLiteral("grpVectBrushProp"))->isVisible();
    // Each text is bad in a different way: an unknown item, an unknown group, a group given as an
    // item, a stray indented item, and no layout header at all.
    for (const char *bad :
         {"slatewise-layout 1\nroot\ngroup grpVectPenProp\n  item itmVectNothing\n",
          "slatewise-layout 1\nroot\ngroup grpNothing\n", "slatewise-layout 1\nroot\nitem grpVectPenProp\n",
          "slatewise-layout 1\nroot\n  item x\n", "this is not a layout"}) {
        SCOPED_TRACE(bad);
        QString error;
        EXPECT_FALSE(lay()->LoadFromStream(bad, &error));
        EXPECT_FALSE(error.isEmpty());
        // A refused load must be all-or-nothing. The arrangement, the saved text and the fill
        // group's visibility must all stay as they were, and an error text must still be produced.
        EXPECT_EQ(lay()->Arrangement(), before);
        EXPECT_EQ(lay()->SaveToStream(), beforeText);
        EXPECT_EQ(lay()->Group(QStringLiteral("grpVectBrushProp"))->isVisible(), fillShown);
    }
}

TEST_F(Panel, EveryProgramLayoutLoadsIntoThePanelAndSavesTheSameText) {
    // Every shipped layout must survive a load and save byte for byte. This keeps the writer's
    // format identical to the files on disk.
    for (const QString &name : QDir(QStringLiteral(SW_LAYOUTS_DIR)).entryList({"*.swlay"})) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray text = fileBytes(QDir(QStringLiteral(SW_LAYOUTS_DIR)).filePath(name));
        QString error;
        ASSERT_TRUE(lay()->LoadFromStream(text, &error)) << error.toStdString();
        EXPECT_EQ(lay()->SaveToStream(), text);
    }
}

TEST_F(Panel, CustomisingHidesAnItemAndSaveLayoutWritesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int a = add(vkBox, QRect(10, 10, 50, 50));
    designerSelect({a});
    const QSize toolbar = w->size();
    w->layPropertiesPanel->btnDesignerLayoutCustomize->trigger();
    TfrmLayoutCustomize *edit = lay()->CustomizeWindow();
    ASSERT_TRUE(edit && edit->isVisible());
    edit->HideNode(QStringLiteral("itmVectPenWidth"));
    EXPECT_FALSE(lay()->Item(QStringLiteral("itmVectPenWidth"))->isVisible());
    // The customisation window lists the hidden item in its hidden list as well as hiding it in
    // the panel.
    EXPECT_FALSE(edit->lbHidden->findItems(QStringLiteral("itmVectPenWidth"), Qt::MatchContains).isEmpty());
    edit->close();

    // Saved as the box layout: the pair of files, the width without the corrections.
    const QString file = dir.filePath(QStringLiteral("Box"));
    // Replaces the file dialog. The chosen name "Box" has no extension, and the save writes
    // Box.swlay.
    w->LayoutCommands->ChooseSaveFile = [&] { return file; };
    w->layPropertiesPanel->btnDesignerLayoutSave->trigger();
    const QString saved = dir.filePath(QStringLiteral("Box.swlay"));
    TLayoutTree tree;
    QString error;
    ASSERT_TRUE(TLayoutTree::parse(QString::fromUtf8(fileBytes(saved)), tree, &error)) << error.toStdString();
    ASSERT_TRUE(tree.find(QStringLiteral("itmVectPenWidth")));
    EXPECT_TRUE(tree.find(QStringLiteral("itmVectPenWidth"))->hidden);
    auto *box = binding<TkxVectPropBox>(TPropertyBindingSet::Box);
    const TStoredLayout stored = TStoredLayout::Read(QStringLiteral("Box.swlay"), dir.path());
    // The saved width is the binding's plain FormWidth, so the size corrections (+27, −109, −150)
    // are applied when shown and are never stored.
    EXPECT_EQ(stored.FormWidth, box->FormWidth);
    EXPECT_EQ(stored.FormHeight, toolbar.height());

    // Read at the next start (all layouts from that folder): a selected box gets this
    // arrangement and size.
    for (const QString &name : QDir(QStringLiteral(SW_LAYOUTS_DIR)).entryList(QDir::Files)) {
        if (!QFile::exists(dir.filePath(name)))
            QFile::copy(QDir(QStringLiteral(SW_LAYOUTS_DIR)).filePath(name), dir.filePath(name));
    }
    TPropertyDispatch restarted(w->PropertyHost, dir.path());
    // Cleared so that applying the box layout is not treated as the layout already in the panel.
    w->CurrentLayoutName.clear();
    auto *next = static_cast<TkxVectPropBox *>(restarted.Bindings()->Get(TPropertyBindingSet::Box));
    next->ReadObject(layer(), a);
    next->ApplyLayout(w->PropertyHost);
    EXPECT_FALSE(lay()->Item(QStringLiteral("itmVectPenWidth"))->isVisible());
    // The same object gives the same corrections as before, so the toolbar size matches the size
    // before customising.
    EXPECT_EQ(w->size(), toolbar);
}

TEST_F(Panel, LoadLayoutTakesBothFormsRefusesOthersAndCancelChangesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int a = add(vkBox, QRect(10, 10, 50, 50));
    designerSelect({a});
    const QByteArray box = lay()->SaveToStream();
    const QSize size = w->size();
    std::vector<QString> errors;
    // Errors are collected instead of being shown, so the test can count them and read them.
    w->LayoutCommands->ShowError = [&](const QString &m) { errors.push_back(m); };

    // An empty file name stands for a cancelled dialog: the arrangement must not change and no
    // error may be reported.
    w->LayoutCommands->ChooseOpenFile = [] { return QString(); };
    w->layPropertiesPanel->btnDesignerLayoutOpen->trigger();
    EXPECT_EQ(lay()->SaveToStream(), box);
    EXPECT_TRUE(errors.empty());

    TLayoutTree text;
    QString error;
    ASSERT_TRUE(TLayoutTree::parse(QString::fromUtf8(fileBytes(QStringLiteral(SW_LAYOUTS_DIR "/Text.swlay"))),
                                   text, &error));
    QString file;
    w->LayoutCommands->ChooseOpenFile = [&] { return file; };
    // Text.swlay is written in two forms, plain and keyed by the name layProperties, and both must
    // load.
    for (const QString &form : {text.write(), text.writeKeyed(QStringLiteral("layProperties"))}) {
        // Resets to the box arrangement before each form, so a successful load is an actual
        // change.
        lay()->LoadFromStream(box, &error);
        file = dir.filePath(QStringLiteral("any.swlay"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(form.toUtf8());
        f.close();
        w->layPropertiesPanel->btnDesignerLayoutOpen->trigger();
        EXPECT_EQ(lay()->Arrangement(), text);
        // Neither the size nor the current layout name changes.
        EXPECT_EQ(w->size(), size);
        // Opening a layout file changes only the arrangement. The size and the current layout name
        // stay those of Box.swlay.
        EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("Box.swlay"));
    }
    EXPECT_TRUE(errors.empty());
    // A document is not a layout: refused with a message, panel unchanged.
    file = dir.filePath(QStringLiteral("lesson.xslate"));
    QFile doc(file);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("<?xml version=\"1.0\"?><SWDocument/>");
    doc.close();
    const TLayoutTree now = lay()->Arrangement();
    w->layPropertiesPanel->btnDesignerLayoutOpen->trigger();
    EXPECT_EQ(lay()->Arrangement(), now);
    ASSERT_EQ(errors.size(), 1u);
    // The single error message must name the refused file.
    EXPECT_NE(errors[0].indexOf(QStringLiteral("lesson.xslate")), -1);
}

// --- reading and showing

TEST_F(Panel, SelectingAnObjectWritesNothingBack) {
    // Values outside the controls' ranges are shown clamped, never written back.
    const int a = add(vkText, QRect(10, 10, 200, 60), [](VectObject &o) {
        o.penWidth = 150;
        o.fontHeight = 180;
        o.fontName = QStringLiteral("No Such Font Family");
        o.text = QStringLiteral("  hello  ");
        o.transparency = 200;
        o.softShadow.offsetX = 120;
        o.penStyle = psDashDot;
    });
    const int b = add(vkLineLabel, QRect(10, 100, 200, 0), [](VectObject &o) { o.labelPosition = 1; });
    const QByteArray before = layer()->saveObjects();
    const VectObject defaults = layer()->object(-1);
    // Selecting a, then b, then a again reads a's out-of-range values twice with another kind read
    // in between. The saved objects must not change byte for byte at any point.
    for (int h : {a, b, a}) {
        designerSelect({h});
        EXPECT_EQ(layer()->saveObjects(), before);
    }
    EXPECT_EQ(layer()->object(-1).penWidth, defaults.penWidth);
    EXPECT_EQ(layer()->object(-1).fontName, defaults.fontName);
    // Out-of-range values are clamped only in the display: pen width 150 shows as 99, and font
    // height 180 shows as 100.
    EXPECT_EQ(p()->dtVectPenWidth->Position(), 99);
    EXPECT_EQ(p()->dtVectFontHeight->value(), 100);
    // Stored text "  hello  " is shown trimmed. Typing "a b" in the handler test stores " a b ",
    // so the edit pads with one space on each side when it writes.
    EXPECT_EQ(p()->dtVectText->text(), QStringLiteral("hello"));
}

TEST_F(Panel, ReadingRules) {
    const quint8 sel = vsSelectable, mov = vsMovable, siz = vsSizeable, vis = vsVisible;
    const struct {
        quint8 style;
        bool locked, resizing, moving;
    } locks[] = {{quint8(sel | mov | siz | vis), false, false, false},
                 {quint8(sel | vis), true, false, false},
                 {quint8(sel | mov | vis), false, true, false},
                 {quint8(sel | siz | vis), false, false, true},
                 {quint8(sel | mov | siz), false, false, false}};
    for (const auto &l : locks) {
        const int h = add(vkEllipse, QRect(10, 10, 50, 50), [&](VectObject &o) { o.style = l.style; });
        designerSelect({h});
        EXPECT_EQ(w->btnVectObjectLocked->isChecked(), l.locked) << int(l.style);
        EXPECT_EQ(w->btnVectObjectLockedResizing->isChecked(), l.resizing) << int(l.style);
        EXPECT_EQ(w->btnVectObjectLockedMoving->isChecked(), l.moving) << int(l.style);
    }
    // A pen style other than solid or none leaves the combo; the shadow radius is rounded.
    const int solid = add(vkBox, QRect(10, 10, 50, 50), [](VectObject &o) { o.penStyle = psClear; });
    designerSelect({solid});
    // psClear maps to combo index 1.
    EXPECT_EQ(p()->dtVectPenStyle->currentIndex(), 1);
    const int dashed = add(vkBox, QRect(10, 10, 50, 50), [](VectObject &o) {
        o.penStyle = psDashDot;
        o.softShadow.radius = 7.6;
    });
    designerSelect({dashed});
    // psDashDot has no entry, so the combo keeps the index 1 left by the previous selection. The
    // shadow radius 7.6 is rounded to 8.
    EXPECT_EQ(p()->dtVectPenStyle->currentIndex(), 1);
    EXPECT_EQ(binding<TkxVectPropBox>(TPropertyBindingSet::Box)->ShadowRadius, 8);
    // Reading a non-box clears its highlight flag.
    const int e = add(vkEllipse, QRect(10, 10, 50, 50), [](VectObject &o) { o.boxHighlight = true; });
    designerSelect({e});
    // Reading an ellipse writes to the object itself, clearing its highlight flag.
    EXPECT_FALSE(layer()->object(e).boxHighlight);
}

// --- the handlers

TEST_F(Panel, EachControlWritesItsPropertyToTheSelectionAndTheDefaults) {
    // Two line labels are selected, so every handler must write to each selected object and to the
    // defaults (handle −1).
    const int a = add(vkLineLabel, QRect(10, 10, 200, 0));
    const int b = add(vkLineLabel, QRect(10, 100, 200, 0));
    designerSelect({a, b});
    const struct {
        const char *what;
        std::function<void()> change;
        std::function<bool(const VectObject &)> holds;
    } table[] = {
        {"pen colour",
         [&] {
             QTest::mouseClick(p()->dtVectPenColor, Qt::LeftButton, {},
                               p()->dtVectPenColor->CellCenter(40).toPoint());
         },
         [&](const VectObject &o) { return o.penColor == p()->dtVectPenColor->CellColor(40); }},
        {"label colour",
         [&] {
             QTest::mouseClick(p()->dtVectLabelBrushColor, Qt::LeftButton, {},
                               p()->dtVectLabelBrushColor->CellCenter(7).toPoint());
         },
         [&](const VectObject &o) { return o.labelBrushColor == p()->dtVectLabelBrushColor->CellColor(7); }},
        {"font", [&] { p()->dtVectFontName->setCurrentIndex(p()->dtVectFontName->count() - 1); },
         [&](const VectObject &o) {
             // Font names are compared cut to 31 characters.
             return o.fontName == p()->dtVectFontName->currentFont().family().left(31);
         }},
        {"begin shape", [&] { p()->dtVectBeginShape->setCurrentIndex(2); },
         [](const VectObject &o) { return o.beginShape == esArrowOut; }},
        {"pen width", [&] { p()->dtVectPenWidth->SetPosition(8); },
         [](const VectObject &o) { return o.penWidth == 8; }},
        {"pen style", [&] { p()->dtVectPenStyle->setCurrentIndex(1); },
         [](const VectObject &o) { return o.penStyle == psClear; }},
        {"end shape", [&] { p()->dtVectEndShape->setCurrentIndex(2); },
         [](const VectObject &o) { return o.endShape == esArrowOut; }},
        {"fill colour",
         [&] {
             QTest::mouseClick(p()->dtVectBrushColor, Qt::LeftButton, {},
                               p()->dtVectBrushColor->CellCenter(0).toPoint());
         },
         [&](const VectObject &o) { return o.brushColor == p()->dtVectBrushColor->CellColor(0); }},
        {"fill style", [&] { p()->dtVectBrushStyle->setCurrentIndex(6); },
         [](const VectObject &o) { return o.brushStyle == bsCross; }},
        {"label style", [&] { p()->dtVectLabelBrushStyle->setCurrentIndex(3); },
         [](const VectObject &o) { return o.labelBrushStyle == bsVertical; }},
        {"label at the end", [&] { p()->btnVectLabelPositionEnd->click(); },
         [](const VectObject &o) { return o.labelPosition == 1; }},
        {"font size", [&] { p()->dtVectFontHeight->setValue(44); },
         [](const VectObject &o) { return o.fontHeight == 44; }},
        {"rotation", [&] { p()->dtVectFontAngle->SetPosition(90); },
         [](const VectObject &o) { return o.fontAngle == 900; }},
        {"text", [&] { p()->dtVectText->setText(QStringLiteral("a b")); },
         [](const VectObject &o) { return o.text == QStringLiteral(" a b "); }},
        {"transparency", [&] { p()->dtVectTransparency->SetPosition(128); },
         [](const VectObject &o) { return o.transparency == 128; }},
        {"shadow depth", [&] { p()->dtVectSoftShadowRadius->SetPosition(12); },
         [](const VectObject &o) { return o.softShadow.radius == 12; }},
        {"shadow x", [&] { p()->dtVectSoftShadowOffsetX->SetPosition(-7); },
         [](const VectObject &o) { return o.softShadow.offsetX == -7; }},
        {"shadow y", [&] { p()->dtVectSoftShadowOffsetY->SetPosition(9); },
         [](const VectObject &o) { return o.softShadow.offsetY == 9; }},
        {"font locked", [&] { p()->btnVectFontLocked->click(); },
         [](const VectObject &o) { return o.fontLocked; }},
        {"box highlight", [&] { p()->btnVectBoxHighlight->click(); },
         [](const VectObject &o) { return o.boxHighlight; }},
        {"picture border", [&] { p()->btnVectBitmapBorder->click(); },
         [](const VectObject &o) { return o.bitmapBorder; }},
    };
    // Rows run in order on the same two objects, so each change is applied on top of the changes
    // from earlier rows.
    for (const auto &t : table) {
        SCOPED_TRACE(t.what);
        t.change();
        EXPECT_TRUE(t.holds(layer()->object(a)));
        EXPECT_TRUE(t.holds(layer()->object(b)));
        EXPECT_TRUE(t.holds(layer()->object(-1)));
    }
}

TEST_F(Panel, FontStylesKeepEachObjectsOtherBits) {
    const int a = add(vkText, QRect(10, 10, 100, 40), [](VectObject &o) { o.fontStyles = fsItalic; });
    const int b = add(vkText, QRect(10, 60, 100, 40), [](VectObject &o) { o.fontStyles = fsUnderline; });
    designerSelect({a, b});
    // Bold is OR-ed into each object's own style bits: italic | bold for a, underline | bold for
    // b.
    p()->btnVectFontStylesBold->click();
    EXPECT_EQ(layer()->object(a).fontStyles, fsItalic | fsBold);
    EXPECT_EQ(layer()->object(b).fontStyles, fsUnderline | fsBold);
    designerSelect({a});
    // With only a selected, the style buttons show a's bits.
    EXPECT_TRUE(p()->btnVectFontStylesBold->isChecked());
    EXPECT_TRUE(p()->btnVectFontStylesItalic->isChecked());
    // Clicking italic again removes only the italic bit and keeps bold.
    p()->btnVectFontStylesItalic->click();
    EXPECT_EQ(layer()->object(a).fontStyles, fsBold);
}

TEST_F(Panel, ShadowAndLockButtonsChangeTheSelection) {
    const int a = add(vkBox, QRect(10, 10, 50, 50));
    const int b = add(vkBox, QRect(100, 10, 50, 50));
    designerSelect({a, b});
    w->PressButton(w->btnVectSoftShadowEnabled);
    EXPECT_TRUE(layer()->object(a).softShadow.enabled);
    EXPECT_TRUE(layer()->object(b).softShadow.enabled);
    EXPECT_TRUE(shown("grpVectShadow"));
    // Unchecking the action and then emitting triggered(false) reproduces a user's uncheck, which
    // turns the shadow off for the selection.
    w->btnVectSoftShadowEnabled->setChecked(false);
    emit w->btnVectSoftShadowEnabled->triggered(false);
    EXPECT_FALSE(layer()->object(a).softShadow.enabled);

    const struct {
        QAction *button;
        quint8 style;
    } locks[] = {{w->btnVectObjectLocked, vsSelectable | vsVisible},
                 {w->btnVectObjectLockedResizing, vsSelectable | vsMovable | vsVisible},
                 {w->btnVectObjectLockedMoving, vsSelectable | vsSizeable | vsVisible}};
    for (const auto &l : locks) {
        w->PressButton(l.button);
        EXPECT_EQ(layer()->object(a).style, l.style);
        // The arrow keys move only what may move.
        const int left = layer()->object(a).left;
        w->pnlDraw->MoveSelRight(1);
        // MoveSelRight moves the object one pixel only when its style still has vsMovable.
        EXPECT_EQ(layer()->object(a).left, left + ((l.style & vsMovable) ? 1 : 0));
        EXPECT_EQ(layer()->object(b).style, l.style);
        // The buttons show the selection: exactly this one down.
        for (const auto &other : locks)
            EXPECT_EQ(other.button->isChecked(), other.button == l.button);
    }
    // Releasing the last lock returns the objects to vsAll with no lock button checked.
    w->btnVectObjectLockedMoving->setChecked(false);
    emit w->btnVectObjectLockedMoving->triggered(false);
    EXPECT_EQ(layer()->object(a).style, vsAll);
    EXPECT_FALSE(w->btnVectObjectLocked->isChecked());
}

TEST_F(Panel, TypingIntoTheTextEditThenArrowsMoveShapesAgain) {
    const int a = add(vkText, QRect(100, 100, 150, 40));
    designerSelect({a});
    QLineEdit *edit = p()->dtVectText;
    QTest::mouseClick(edit, Qt::LeftButton);
    // Clicking the edit makes it the active editor, so typed keys go to the text and not to the
    // drawing.
    EXPECT_EQ(p()->EditorFocus->ActiveEditor(), edit);
    QTest::keyClicks(edit, QStringLiteral("Hi there"));
    // Each keystroke is written through immediately, padded with one space on each side.
    EXPECT_EQ(layer()->object(a).text, QStringLiteral(" Hi there "));
    QTest::keyClick(edit, Qt::Key_Return);
    // The short wait lets the queued focus change after Return run before focus is checked.
    QTest::qWait(10);
    EXPECT_EQ(p()->EditorFocus->ActiveEditor(), nullptr);
    EXPECT_TRUE(w->pnlDraw->IEVect->hasFocus() || QApplication::focusWidget() == w->pnlDraw->IEVect);
    const int left = layer()->object(a).left;
    QTest::keyClick(w->pnlDraw->IEVect, Qt::Key_Right);
    QTest::keyRelease(w->pnlDraw->IEVect, Qt::Key_Right);
    // With focus back on the drawing, the right arrow moves the selected text object again.
    EXPECT_GT(layer()->object(a).left, left);
}

TEST_F(Panel, ThePaletteFileReplacesTheQuickColours) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::copy(QStringLiteral(SW_LAYOUTS_DIR "/DrawQuick.swlay"),
                dir.filePath(QStringLiteral("DrawQuick.swlay")));
    QFile palette(dir.filePath(QStringLiteral("DrawQuick.swlay.palette")));
    ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
    // Three colour lines in the palette file next to the layout. The test expects them, in order,
    // as 0x0000FF, 0x00FF00 and 0xFF0000.
    palette.write("$000000FF\n$0000FF00\n$00FF0000\n");
    palette.close();
    TkxDrawPropPencil pen(dir.path());
    w->PressButton(w->btnPenEraser);
    // Also when the quick-pen layout is already the panel's.
    ASSERT_EQ(w->CurrentLayoutName, QStringLiteral("DrawQuick.swlay"));
    // The quick-pen layout is already in the panel, and applying the pen preset must still load
    // the palette file.
    pen.ApplyLayout(w->PropertyHost);
    EXPECT_EQ(p()->mbcpPaintColor->Colors(), QVector<SwColor>({0x0000FF, 0x00FF00, 0xFF0000}));
}

TEST_F(Panel, EachChangeIsOneUndoStepAndARunOfOneControlIsOne) {
    const int a = add(vkBox, QRect(10, 10, 50, 50));
    const int b = add(vkBox, QRect(100, 10, 50, 50));
    designerSelect({a, b});
    const int before = layer()->undoCount();
    // Four successive positions of the same control make up a single undo step.
    for (int width : {5, 6, 7, 8})
        p()->dtVectPenWidth->SetPosition(width);
    EXPECT_EQ(layer()->undoCount(), before + 1);
    p()->dtVectBrushStyle->setCurrentIndex(2);
    EXPECT_EQ(layer()->undoCount(), before + 2);
    w->PressButton(w->btnVectObjectLocked);
    EXPECT_EQ(layer()->undoCount(), before + 3);
    // Undo runs in reverse order. The first undo removes the lock, the second the fill style while
    // pen width 8 stays, and the third the pen-width run.
    w->PressButton(w->btnUndo);
    EXPECT_EQ(layer()->object(a).style, vsAll);
    w->PressButton(w->btnUndo);
    EXPECT_EQ(layer()->object(b).brushStyle, bsSolid);
    EXPECT_EQ(layer()->object(b).penWidth, 8);
    w->PressButton(w->btnUndo);
    EXPECT_NE(layer()->object(a).penWidth, 8);
}
