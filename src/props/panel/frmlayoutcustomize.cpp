/*
 * Lets the user rearrange the layout control's live panel as a tree of groups and items. Each tree
 * or list entry carries its node's flags as one-node stream text (role kNodeRole) and its name
 * (role kNodeRole + 1); Reload builds the tree and the hidden list from the control's arrangement,
 * and ApplyFromView reads the tree back into an arrangement and applies it. Every command edits
 * the view, applies it and then reloads, so the view always ends up rebuilt from what the control
 * actually holds. The loading flag marks programmatic changes so that checkbox and arrangement
 * signals do not feed back into an apply.
 */
#include "frmlayoutcustomize.h"

#include "kxlayoutcontrol.h"
#include "kxlayoutgroup.h"
#include "kxlayoutitem.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// Role of the encoded node text; kNodeRole + 1 holds the plain name, used to find entries again
// after a rebuild.
constexpr int kNodeRole = Qt::UserRole + 1;

// The flags of a node travel with its view item as text.
QString encode(const TLayoutNode &n) {
    // Only the flags are encoded: the children are cleared, because in the view they live as child
    // entries and readItem rebuilds them from there.
    TLayoutTree t;
    TLayoutNode copy = n;
    copy.children.clear();
    t.root.children.push_back(copy);
    return t.write();
}

TLayoutNode decode(const QString &text) {
    TLayoutTree t;
    QString error;
    // Text that does not parse gives a default node, which is a group with an empty name.
    if (TLayoutTree::parse(text, t, &error) && !t.root.children.empty())
        return t.root.children.front();
    return TLayoutNode();
}

// A tree view that tells when a drop rearranged it.
class LayoutTreeView : public QTreeWidget {
  public:
    std::function<void()> Dropped;

  protected:
    void dropEvent(QDropEvent *event) override {
        QTreeWidget::dropEvent(event);
        // Deferred so the drag and drop that caused the event finish before the view is read back
        // into an arrangement.
        if (Dropped)
            QTimer::singleShot(0, this, [this] { Dropped(); });
    }
};

} // namespace

TfrmLayoutCustomize::TfrmLayoutCustomize(TkxLayoutControl *layoutControl, QWidget *parent)
    : QDialog(parent), control(layoutControl) {
    setObjectName(QStringLiteral("frmLayoutCustomize"));
    setWindowTitle(tr("Slatewise - Edit layout"));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    auto *columns = new QHBoxLayout(this);

    auto *left = new QVBoxLayout();
    left->addWidget(new QLabel(tr("Panel (drag to move or regroup):"), this));
    // Created without a parent; adding it to the layout gives it the dialog as parent.
    auto *tree = new LayoutTreeView();
    tvLayout = tree;
    tvLayout->setObjectName(QStringLiteral("tvLayout"));
    tvLayout->setHeaderHidden(true);
    tvLayout->setDragDropMode(QAbstractItemView::DragDrop);
    tvLayout->setDefaultDropAction(Qt::MoveAction);
    tvLayout->setSelectionMode(QAbstractItemView::SingleSelection);
    tvLayout->setMinimumSize(330, 360);
    // A move in the tree is applied to the panel, then the tree is rebuilt from the panel's
    // accepted arrangement.
    tree->Dropped = [this] {
        ApplyFromView();
        Reload();
    };
    left->addWidget(tvLayout, 1);
    auto *groupFlags = new QHBoxLayout();
    chkHorizontal = new QCheckBox(tr("Side by side"), this);
    chkCaption = new QCheckBox(tr("Show caption"), this);
    groupFlags->addWidget(chkHorizontal);
    groupFlags->addWidget(chkCaption);
    left->addLayout(groupFlags);
    columns->addLayout(left, 3);

    auto *right = new QVBoxLayout();
    right->addWidget(new QLabel(tr("Hidden items:"), this));
    lbHidden = new QListWidget(this);
    lbHidden->setObjectName(QStringLiteral("lbHidden"));
    lbHidden->setDragDropMode(QAbstractItemView::DragOnly);
    lbHidden->setMinimumWidth(230);
    right->addWidget(lbHidden, 1);
    btnHide = new QPushButton(tr("Hide"), this);
    btnRestore = new QPushButton(tr("Bring back"), this);
    btnNewGroup = new QPushButton(tr("New group"), this);
    auto *close = new QPushButton(tr("Close"), this);
    for (QPushButton *b : {btnHide, btnRestore, btnNewGroup, close}) {
        b->setAutoDefault(false);
        right->addWidget(b);
    }
    columns->addLayout(right, 2);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(tvLayout, &QTreeWidget::currentItemChanged, this, [this] { updateCommands(); });
    connect(lbHidden, &QListWidget::currentItemChanged, this, [this] { updateCommands(); });
    connect(btnHide, &QPushButton::clicked, this, [this] {
        // Hiding works by name, so it finds the entry again through findItem.
        if (QTreeWidgetItem *i = tvLayout->currentItem())
            HideNode(i->data(0, kNodeRole + 1).toString());
    });
    auto restoreCurrent = [this] {
        if (QListWidgetItem *i = lbHidden->currentItem())
            RestoreNode(i->data(kNodeRole + 1).toString());
    };
    connect(btnRestore, &QPushButton::clicked, this, restoreCurrent);
    connect(lbHidden, &QListWidget::itemDoubleClicked, this, restoreCurrent);
    connect(btnNewGroup, &QPushButton::clicked, this, [this] {
        // Takes the lowest free number after the custom prefix: with prefix1 and prefix2 already
        // in use, the new group is prefix3.
        QStringList used = control->Arrangement().names();
        int n = 1;
        while (used.contains(TkxLayoutControl::CustomGroupPrefix() + QString::number(n)))
            ++n;
        TLayoutNode g;
        g.name = TkxLayoutControl::CustomGroupPrefix() + QString::number(n);
        g.caption = false;
        QTreeWidgetItem *target = tvLayout->currentItem();
        // A current item is replaced by its parent, so the new group lands in the item's group, or
        // at top level when the item has none.
        if (target && !decode(target->data(0, kNodeRole).toString()).isGroup())
            target = target->parent();
        if (target)
            target->addChild(makeItem(g));
        else
            tvLayout->addTopLevelItem(makeItem(g));
        ApplyFromView();
        Reload();
    });
    auto setFlag = [this](bool horizontal, bool on) {
        QTreeWidgetItem *i = tvLayout->currentItem();
        // Ignores toggles made while the view is filled or the boxes are set from the current
        // node.
        if (loading || !i)
            return;
        TLayoutNode n = decode(i->data(0, kNodeRole).toString());
        if (!n.isGroup())
            return;
        (horizontal ? n.horizontal : n.caption) = on;
        // Only this entry's encoded flags change; the tree is not rebuilt, so the selection stays.
        i->setData(0, kNodeRole, encode(n));
        ApplyFromView();
    };
    connect(chkHorizontal, &QCheckBox::toggled, this, [setFlag](bool on) { setFlag(true, on); });
    connect(chkCaption, &QCheckBox::toggled, this, [setFlag](bool on) { setFlag(false, on); });
    // Changes made elsewhere refresh an open dialog; loading skips the signals raised by this
    // dialog's own Apply.
    connect(control, &TkxLayoutControl::arrangementChanged, this, [this] {
        if (!loading && isVisible())
            Reload();
    });
}

void TfrmLayoutCustomize::showEvent(QShowEvent *event) {
    Reload();
    QDialog::showEvent(event);
}

QString TfrmLayoutCustomize::captionOf(const TLayoutNode &node) const {
    QString caption;
    if (node.isGroup()) {
        // A group without caption is labelled by its direction, so a horizontal one named G shows
        // as "(row)  [G]"; an item without caption falls back to its control's tooltip.
        if (TkxLayoutGroup *g = control->Group(node.name))
            caption = g->Caption();
        if (caption.isEmpty())
            caption = node.horizontal ? tr("(row)") : tr("(column)");
    } else if (TkxLayoutItem *i = control->Item(node.name)) {
        caption = i->Caption();
        if (caption.isEmpty())
            caption = i->Control()->toolTip();
    }
    // With no caption at all the bare name is shown; otherwise the name follows in brackets.
    return caption.isEmpty() ? node.name : caption + QStringLiteral("  [") + node.name + QLatin1Char(']');
}

QTreeWidgetItem *TfrmLayoutCustomize::makeItem(const TLayoutNode &node) {
    auto *item = new QTreeWidgetItem();
    item->setText(0, captionOf(node));
    item->setData(0, kNodeRole, encode(node));
    item->setData(0, kNodeRole + 1, node.name);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Only groups accept drops, so items can never receive children in the view.
    if (node.isGroup()) {
        flags |= Qt::ItemIsDropEnabled;
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
    }
    item->setFlags(flags);
    // A hidden node keeps its place in the tree but is drawn grey.
    if (node.hidden)
        item->setForeground(0, QColor(150, 150, 150));
    for (const TLayoutNode &c : node.children)
        item->addChild(makeItem(c));
    return item;
}

// Flags come from the entry's encoded text, the children in the view's order.
TLayoutNode TfrmLayoutCustomize::readItem(QTreeWidgetItem *item) const {
    TLayoutNode n = decode(item->data(0, kNodeRole).toString());
    for (int i = 0; i < item->childCount(); ++i)
        n.children.push_back(readItem(item->child(i)));
    return n;
}

// The first match in depth-first order, null when no entry has the name.
QTreeWidgetItem *TfrmLayoutCustomize::findItem(const QString &name) const {
    for (QTreeWidgetItemIterator it(tvLayout); *it; ++it) {
        if ((*it)->data(0, kNodeRole + 1).toString() == name)
            return *it;
    }
    return nullptr;
}

void TfrmLayoutCustomize::Reload() {
    loading = true;
    // The current entry is remembered by name, since clear deletes every entry; it is selected
    // again when the rebuilt tree still has it.
    const QString current =
        tvLayout->currentItem() ? tvLayout->currentItem()->data(0, kNodeRole + 1).toString() : QString();
    tvLayout->clear();
    const TLayoutTree &t = control->Arrangement();
    for (const TLayoutNode &c : t.root.children)
        tvLayout->addTopLevelItem(makeItem(c));
    tvLayout->expandAll();
    // The root takes drops too, so nodes can become top-level.
    tvLayout->invisibleRootItem()->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    if (QTreeWidgetItem *i = findItem(current))
        tvLayout->setCurrentItem(i);

    lbHidden->clear();
    auto addHidden = [this](const QString &name, bool group) {
        TLayoutNode n;
        n.kind = group ? TLayoutNode::Group : TLayoutNode::Item;
        n.name = name;
        // Groups show their caption by default and items do not, as in TLayoutNode.
        n.caption = group;
        auto *i = new QListWidgetItem(captionOf(n), lbHidden);
        i->setData(kNodeRole + 1, name);
        // Dropped on the tree, the entry becomes a shown node of the panel.
        i->setData(kNodeRole, encode(n));
    };
    std::function<void(const TLayoutNode &)> hiddenIn = [&](const TLayoutNode &n) {
        for (const TLayoutNode &c : n.children) {
            // A hidden node is listed here and also stays grey in the tree.
            if (c.hidden)
                addHidden(c.name, c.isGroup());
            hiddenIn(c);
        }
    };
    hiddenIn(t.root);
    const QStringList placed = t.names();
    // Items and groups the control has but the arrangement does not place are listed too; unplaced
    // custom groups are left out.
    for (const QString &name : control->ItemNames()) {
        if (!placed.contains(name))
            addHidden(name, false);
    }
    for (const QString &name : control->GroupNames()) {
        if (!placed.contains(name) && !name.startsWith(TkxLayoutControl::CustomGroupPrefix()))
            addHidden(name, true);
    }
    loading = false;
    updateCommands();
}

void TfrmLayoutCustomize::ApplyFromView() {
    // Starts from a copy of the current arrangement, so the root keeps its own flags and only its
    // children are replaced.
    TLayoutTree t = control->Arrangement();
    t.root.children.clear();
    for (int i = 0; i < tvLayout->topLevelItemCount(); ++i)
        t.root.children.push_back(readItem(tvLayout->topLevelItem(i)));
    // A hidden node brought back by dropping it from the hidden list leaves its old place.
    QSet<QString> shown;
    std::function<void(const TLayoutNode &)> collect = [&](const TLayoutNode &n) {
        for (const TLayoutNode &c : n.children) {
            if (!c.hidden)
                shown.insert(c.name);
            collect(c);
        }
    };
    collect(t.root);
    // Drops a hidden copy of any name that is also shown: if hidden item X under group A is
    // dropped from the list into group B, X is shown in B and the hidden X under A is removed.
    std::function<void(TLayoutNode &)> prune = [&](TLayoutNode &n) {
        auto &ch = n.children;
        ch.erase(std::remove_if(ch.begin(), ch.end(),
                                [&](const TLayoutNode &c) { return c.hidden && shown.contains(c.name); }),
                 ch.end());
        for (TLayoutNode &c : ch)
            prune(c);
    };
    prune(t.root);
    QString error;
    // Set around Apply so that signals the control raises meanwhile do not reload the view.
    loading = true;
    const bool ok = control->Apply(t, &error);
    if (ok)
        control->GrowWindowToFit();
    loading = false;
    if (!ok)
        QMessageBox::warning(this, windowTitle(), tr("The panel cannot be arranged so: %1").arg(error));
}

void TfrmLayoutCustomize::HideNode(const QString &name) {
    if (QTreeWidgetItem *i = findItem(name)) {
        TLayoutNode n = decode(i->data(0, kNodeRole).toString());
        // The node stays in its place, only marked hidden; the reload then lists it among the
        // hidden ones too.
        n.hidden = true;
        i->setData(0, kNodeRole, encode(n));
        ApplyFromView();
        Reload();
    }
}

void TfrmLayoutCustomize::RestoreNode(const QString &name) {
    if (QTreeWidgetItem *i = findItem(name)) {
        // A node still in the tree is shown again in place.
        TLayoutNode n = decode(i->data(0, kNodeRole).toString());
        n.hidden = false;
        i->setData(0, kNodeRole, encode(n));
    } else {
        // Not placed at all: it joins the current group, or the first group.
        TLayoutNode n;
        // A name the control has no item for is taken as a group.
        n.kind = control->Item(name) ? TLayoutNode::Item : TLayoutNode::Group;
        n.name = name;
        n.caption = n.isGroup();
        QTreeWidgetItem *target = tvLayout->currentItem();
        // Climbs to the nearest group above the current entry, which may be several levels up.
        while (target && !decode(target->data(0, kNodeRole).toString()).isGroup())
            target = target->parent();
        if (!target)
            target = tvLayout->topLevelItem(0);
        if (target)
            target->addChild(makeItem(n));
        else
            tvLayout->addTopLevelItem(makeItem(n));
    }
    ApplyFromView();
    Reload();
}

void TfrmLayoutCustomize::updateCommands() {
    QTreeWidgetItem *i = tvLayout->currentItem();
    const TLayoutNode n = i ? decode(i->data(0, kNodeRole).toString()) : TLayoutNode();
    // Hide needs a current node that is not already hidden; Restore needs a selection in the
    // hidden list.
    btnHide->setEnabled(i && !n.hidden);
    btnRestore->setEnabled(lbHidden->currentItem() != nullptr);
    const bool group = i && n.isGroup();
    chkHorizontal->setEnabled(group);
    chkCaption->setEnabled(group);
    // The previous value is restored rather than cleared, so a call made while loading leaves
    // loading on.
    const bool was = loading;
    loading = true;
    chkHorizontal->setChecked(group && n.horizontal);
    chkCaption->setChecked(group && n.caption);
    loading = was;
}
