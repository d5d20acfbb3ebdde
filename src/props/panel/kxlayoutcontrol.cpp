/*
 * Keeps registries of named groups and items, with their registration order, and lays them out
 * from a TLayoutTree. Apply checks the tree with validate, empties every box layout and hides
 * whatever the tree does not name. Then place walks the tree recursively, configuring each group
 * or item and adding it to its parent's box with stretches for alignment, and applyVisibility
 * combines each node's hidden flag with the names hidden by code. The applied tree is kept as
 * `arrangement`, which SaveToStream writes back and SetShown and IsVisibleInArrangement look up.
 */
#include "kxlayoutcontrol.h"

#include "frmlayoutcustomize.h"
#include "kxlayoutgroup.h"
#include "kxlayoutitem.h"
#include "kxlayoutstyle.h"

#include <QBoxLayout>
#include <QFile>
#include <QScreen>

TkxLayoutControl::TkxLayoutControl(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("layProperties"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(LayoutStyle::CaptionFont());
    rootLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    rootLayout->setContentsMargins(LayoutStyle::RootMarginX, LayoutStyle::RootMarginY,
                                   LayoutStyle::RootMarginX, LayoutStyle::RootMarginY);
    rootLayout->setSpacing(LayoutStyle::ItemSpacing);
}

TkxLayoutControl::~TkxLayoutControl() {
    // customizeWindow is a QPointer, so it is null here if the window was never made or has
    // already been destroyed, and deleting null does nothing.
    delete customizeWindow;
}

TkxLayoutGroup *TkxLayoutControl::AddGroup(const QString &name, const QString &caption) {
    auto *g = new TkxLayoutGroup(name, caption, this);
    g->hide();
    groups.insert(name, g);
    groupOrder << name;
    return g;
}

TkxLayoutItem *TkxLayoutControl::AddItem(const QString &name, const QString &caption, QWidget *control) {
    auto *i = new TkxLayoutItem(name, caption, control, this);
    i->hide();
    items.insert(name, i);
    itemOrder << name;
    return i;
}

QStringList TkxLayoutControl::ItemNames() const {
    return itemOrder;
}

QStringList TkxLayoutControl::GroupNames() const {
    return groupOrder;
}

// Walks the tree depth first and stops at the first bad name: a group name must not belong to an
// item and must be registered or carry the custom prefix, and an item name must be registered.
bool TkxLayoutControl::validate(const TLayoutNode &node, QString *error) const {
    for (const TLayoutNode &c : node.children) {
        if (c.isGroup()) {
            if (items.contains(c.name)) {
                *error = QStringLiteral("\"%1\" is an item, not a group").arg(c.name);
                return false;
            }
            if (!groups.contains(c.name) && !c.name.startsWith(CustomGroupPrefix())) {
                *error = QStringLiteral("the panel has no group \"%1\"").arg(c.name);
                return false;
            }
        } else if (!items.contains(c.name)) {
            *error = QStringLiteral("the panel has no item \"%1\"").arg(c.name);
            return false;
        }
        if (!validate(c, error))
            return false;
    }
    return true;
}

void TkxLayoutControl::clearLayout(QLayout *layout) {
    // takeAt(0) returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // The widgets stay; their layout entries and the stretches go.
        delete item;
    }
}

QWidget *TkxLayoutControl::widgetFor(const TLayoutNode &node) {
    if (!node.isGroup())
        return items.value(node.name);
    TkxLayoutGroup *g = groups.value(node.name);
    // A custom-prefixed group that validate let through is registered here on first use, with no
    // caption, so its caption label stays hidden.
    if (!g)
        g = AddGroup(node.name, QString());
    return g;
}

// `horizontal` is the direction of `into`; each group child is filled recursively in its own body
// before it is added here.
void TkxLayoutControl::place(const TLayoutNode &node, QBoxLayout *into, bool horizontal) {
    bool filled = false;
    for (const TLayoutNode &c : node.children) {
        QWidget *w = widgetFor(c);
        if (c.isGroup()) {
            auto *g = static_cast<TkxLayoutGroup *>(w);
            g->Configure(c);
            place(c, g->Body(), c.horizontal);
        } else {
            static_cast<TkxLayoutItem *>(w)->Configure(c);
        }
        // Across the row or column: the node's alignment; along it: fill takes the space.
        const TLayoutAlign across = horizontal ? c.valign : c.halign;
        const TLayoutAlign along = horizontal ? c.halign : c.valign;
        // An empty alignment lets the box give the widget the full extent of its cell across the
        // direction, within the widget's size policy.
        Qt::Alignment a;
        if (horizontal) {
            // Items sit at the top of a row unless told otherwise; groups fill its height.
            a = across == TLayoutAlign::Start                 ? Qt::AlignTop
                : across == TLayoutAlign::Center              ? Qt::AlignVCenter
                : across == TLayoutAlign::End                 ? Qt::AlignBottom
                : across == TLayoutAlign::Fill || c.isGroup() ? Qt::Alignment()
                                                              : Qt::AlignTop;
        } else {
            a = across == TLayoutAlign::Start    ? Qt::AlignLeft
                : across == TLayoutAlign::Center ? Qt::AlignHCenter
                : across == TLayoutAlign::End    ? Qt::AlignRight
                                                 : Qt::Alignment();
        }
        const bool fill = along == TLayoutAlign::Fill;
        // Along the direction, End puts a stretch before the widget and Center puts one on each
        // side; in a row, Center gives stretch, widget, stretch, so the widget sits mid-row.
        if (along == TLayoutAlign::End || along == TLayoutAlign::Center)
            into->addStretch(1);
        into->addWidget(w, fill ? 1 : 0, a);
        if (along == TLayoutAlign::Center)
            into->addStretch(1);
        // Any Fill, End or Center child already takes the spare space, so the trailing stretch is
        // only added when every child is packed at the start.
        filled = filled || fill || along == TLayoutAlign::End || along == TLayoutAlign::Center;
    }
    // The rest of the row or column stays empty after the last child.
    if (!filled)
        into->addStretch(1);
}

void TkxLayoutControl::applyVisibility(const TLayoutNode &node) {
    for (const TLayoutNode &c : node.children) {
        QWidget *w = c.isGroup() ? static_cast<QWidget *>(groups.value(c.name)) : items.value(c.name);
        if (!w)
            continue;
        // Children of a hidden group are still set visible; they stay unseen because their parent
        // is hidden.
        w->setVisible(!c.hidden && !codeHidden.contains(c.name));
        applyVisibility(c);
    }
}

bool TkxLayoutControl::Apply(const TLayoutTree &tree, QString *error) {
    QString dummy;
    // Validation comes before anything is touched, so a refused tree leaves the current layout and
    // arrangement as they were; a null `error` is redirected to a local string.
    if (!validate(tree.root, error ? error : &dummy))
        return false;
    // Updates stay off while widgets are taken out and put back, so the intermediate states are
    // not painted.
    setUpdatesEnabled(false);
    clearLayout(rootLayout);
    for (TkxLayoutGroup *g : std::as_const(groups))
        clearLayout(g->Body());
    // Everything the new arrangement leaves out is hidden, placed nowhere.
    const QStringList placed = tree.names();
    const QSet<QString> placedSet(placed.begin(), placed.end());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (!placedSet.contains(it.key()))
            it.value()->hide();
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!placedSet.contains(it.key()))
            it.value()->hide();
    }
    rootLayout->setDirection(tree.root.horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Adding a widget to a box reparents it to the box's owner, so an item can move between groups
    // from one arrangement to the next.
    place(tree.root, rootLayout, tree.root.horizontal);
    arrangement = tree;
    applyVisibility(arrangement.root);
    // Sizes are asked for right after an arrangement is loaded (to size the toolbar): no
    // layout may answer from before.
    for (TkxLayoutGroup *g : std::as_const(groups)) {
        g->Body()->invalidate();
        g->layout()->invalidate();
    }
    rootLayout->invalidate();
    rootLayout->activate();
    setUpdatesEnabled(true);
    emit arrangementChanged();
    return true;
}

bool TkxLayoutControl::LoadFromStream(const QByteArray &stream, QString *error) {
    TLayoutTree tree;
    if (!TLayoutTree::parse(QString::fromUtf8(stream), tree, error))
        return false;
    return Apply(tree, error);
}

QByteArray TkxLayoutControl::SaveToStream() const {
    return arrangement.write().toUtf8();
}

bool TkxLayoutControl::LoadFromFile(const QString &fileName, QString *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Arrangements are a few kilobytes; a larger file is not one.
    if (file.size() > 256 * 1024) {
        if (error)
            *error = QStringLiteral("the file is too large to be a panel layout");
        return false;
    }
    TLayoutTree tree;
    // The keyed form is looked up under objectName(), which the constructor sets to
    // "layProperties".
    if (!TLayoutTree::parseAnyForm(QString::fromUtf8(file.readAll()), objectName(), tree, error))
        return false;
    return Apply(tree, error);
}

void TkxLayoutControl::SetShown(const QString &name, bool shown) {
    // Nothing to do when the name is already in the requested state; otherwise codeHidden records
    // it even for names the arrangement does not place, so a later Apply still honours it.
    if (shown == !codeHidden.contains(name))
        return;
    if (shown)
        codeHidden.remove(name);
    else
        codeHidden.insert(name);
    const TLayoutNode *node = arrangement.find(name);
    if (!node)
        return;
    QWidget *w = node->isGroup() ? static_cast<QWidget *>(groups.value(name)) : items.value(name);
    // The node's own hidden flag still wins: showing by code cannot reveal a node that the
    // arrangement hides.
    if (w)
        w->setVisible(shown && !node->hidden);
}

bool TkxLayoutControl::IsVisibleInArrangement(const QString &name) const {
    const TLayoutNode *node = arrangement.find(name);
    return node && !node->hidden && !codeHidden.contains(name);
}

void TkxLayoutControl::GrowWindowToFit() {
    if (!isVisible())
        return;
    rootLayout->activate();
    const QSize need = sizeHint();
    // Only grows: a need of 500x80 against a 450x90 control adds 50 to the window's width and
    // nothing to its height.
    const int dw = qMax(0, need.width() - width()), dh = qMax(0, need.height() - height());
    if (dw > 0 || dh > 0)
        window()->resize(window()->width() + dw, window()->height() + dh);
}

void TkxLayoutControl::Customize() {
    // Made once and reused while it lives; a second call only brings it to the front.
    if (!customizeWindow) {
        customizeWindow = new TfrmLayoutCustomize(this, window());
        // Below the toolbar, so that the live panel stays in view while it is rearranged.
        customizeWindow->adjustSize();
        const QRect bar = window()->frameGeometry();
        QPoint at(bar.left(), bar.bottom() + 12);
        if (const QScreen *s = window()->screen()) {
            const QRect area = s->availableGeometry();
            at.setX(qBound(area.left(), at.x(), area.right() - customizeWindow->width()));
            // X is clamped so the window stays on screen horizontally; if it would run past the
            // bottom, it goes 12 pixels above the toolbar instead, but not above the screen's top.
            if (at.y() + customizeWindow->height() > area.bottom())
                at.setY(qMax(area.top(), bar.top() - customizeWindow->height() - 12));
        }
        customizeWindow->move(at);
    }
    customizeWindow->show();
    customizeWindow->raise();
    customizeWindow->activateWindow();
}
