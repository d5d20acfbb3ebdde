#pragma once

#include <QMargins>
#include <QString>
#include <QStringList>

#include <vector>

// Where a node sits across the free space of its parent's row or column. `Fill` stretches
// it over the space; the other values keep its natural size.
enum class TLayoutAlign : quint8 { Default, Start, Center, End, Fill };

// One named group or item of a panel arrangement. Groups hold further nodes; items stand for
// one control each.
struct TLayoutNode {
    enum Kind : quint8 { Group, Item };
    Kind kind = Group;
    QString name;
    // Hidden by the user (an arrangement may keep a node in place but not show it).
    bool hidden = false;
    // Groups: caption and border shown (default); items: caption label shown (not by default).
    bool caption = false;
    // Items: the caption stands above the control instead of on its left.
    bool captionTop = false;
    // Groups: children side by side instead of one below the other.
    bool horizontal = false;
    TLayoutAlign halign = TLayoutAlign::Default;
    TLayoutAlign valign = TLayoutAlign::Default;
    // Groups: inner margins; a negative left means the group's standard margins.
    QMargins margins = QMargins(-1, -1, -1, -1);
    std::vector<TLayoutNode> children;

    bool isGroup() const { return kind == Group; }
    bool hasOwnMargins() const { return margins.left() >= 0; }
    // The node named `name` below (or being) this one; null when there is none.
    TLayoutNode *find(const QString &name);
    const TLayoutNode *find(const QString &name) const;
    bool operator==(const TLayoutNode &o) const;
    bool operator!=(const TLayoutNode &o) const { return !(*this == o); }
};

// A whole arrangement of the property panel: the panel's own row or column (`root`, a
// group without name) and the groups and items in it. Its text form is this program's own:
//
//   slatewise-layout 1
//   root horizontal
//   group dxLayoutGroup1 plain
//     item itmVectTransparency caption
//
// one node per line, nested by two spaces of indentation, each with its flags: `hidden`;
// groups `plain` (no caption and border) and `horizontal`; items `caption` or `caption=top`;
// `halign=` and `valign=` (start, center, end, fill); groups `margins=l,t,r,b`. The stream
// form is exactly this text; the keyed file form puts it under a section line "[name]"
// (the panel's name), so that one file can carry the arrangements of several panels.
class TLayoutTree {
  public:
    TLayoutNode root;

    static constexpr const char *Header = "slatewise-layout 1";

    // Parses the stream form. On failure returns false, leaves `out` untouched and gives the
    // reason (with the line number) in `error`.
    static bool parse(const QString &text, TLayoutTree &out, QString *error);
    // Parses either form: text that starts with a section line is looked up under `key`.
    static bool parseAnyForm(const QString &text, const QString &key, TLayoutTree &out, QString *error);
    QString write() const;
    QString writeKeyed(const QString &key) const;

    // Every node name in the tree, in depth-first order.
    QStringList names() const;
    TLayoutNode *find(const QString &name) { return root.find(name); }
    const TLayoutNode *find(const QString &name) const { return root.find(name); }
    bool operator==(const TLayoutTree &o) const { return root == o.root; }
    bool operator!=(const TLayoutTree &o) const { return !(root == o.root); }
};
