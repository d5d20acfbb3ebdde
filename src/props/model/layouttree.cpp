/*
 * Reads and writes the panel arrangement text: a header line, a "root" line, then one "group" or
 * "item" line per node, indented two spaces per level, with space-separated flags after the name.
 * write emits flags only for settings that are not the default. parse rebuilds the node tree and
 * rejects malformed or duplicate input with a line-numbered message. parseAnyForm first picks out
 * one [key] section from a file that holds several. find and names walk the tree depth-first, in
 * file order.
 */
#include "layouttree.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// Default maps to an empty name; flagsOf never asks for it, because it skips Default alignments.
const char *alignName(TLayoutAlign a) {
    switch (a) {
    case TLayoutAlign::Start:
        return "start";
    case TLayoutAlign::Center:
        return "center";
    case TLayoutAlign::End:
        return "end";
    case TLayoutAlign::Fill:
        return "fill";
    case TLayoutAlign::Default:
        break;
    }
    return "";
}

// Matching is exact and case-sensitive; for an unknown word, *out is left untouched and false is
// returned, so applyFlags reports the whole flag as unknown.
bool parseAlign(const QString &text, TLayoutAlign *out) {
    static const struct {
        const char *name;
        TLayoutAlign value;
    } table[] = {{"start", TLayoutAlign::Start},
                 {"center", TLayoutAlign::Center},
                 {"end", TLayoutAlign::End},
                 {"fill", TLayoutAlign::Fill}};
    for (const auto &t : table) {
        if (text == QLatin1String(t.name)) {
            *out = t.value;
            return true;
        }
    }
    return false;
}

// A name is a letter or underscore followed by at most 63 letters, digits or underscores; e.g.
// "pen_2" passes and "2pen" fails.
bool validName(const QString &name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(name).hasMatch();
}

// Builds the flag words write puts after a node's name, in a fixed order: hidden, then
// plain/horizontal or caption, then halign, valign and margins. A group's caption is written only
// through its absence, as plain.
QString flagsOf(const TLayoutNode &n) {
    QStringList f;
    if (n.hidden)
        f << QStringLiteral("hidden");
    if (n.isGroup()) {
        if (!n.caption)
            f << QStringLiteral("plain");
        if (n.horizontal)
            f << QStringLiteral("horizontal");
    } else if (n.caption) {
        // The flag "caption=top" sets captionTop; a bare "caption" leaves it false.
        f << (n.captionTop ? QStringLiteral("caption=top") : QStringLiteral("caption"));
    }
    if (n.halign != TLayoutAlign::Default)
        f << QStringLiteral("halign=") + QLatin1String(alignName(n.halign));
    if (n.valign != TLayoutAlign::Default)
        f << QStringLiteral("valign=") + QLatin1String(alignName(n.valign));
    if (n.isGroup() && n.hasOwnMargins()) {
        const QMargins &m = n.margins;
        // E.g. margins of 4, 2, 4, 2 come out as "margins=4,2,4,2", which applyFlags reads back
        // into the same margins.
        f << QStringLiteral("margins=%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    }
    return f.join(QLatin1Char(' '));
}

// Writes one line per node, indented two spaces per depth, then recurses into the children at
// depth + 1; the root's children start at depth 0.
void writeNode(const TLayoutNode &n, int depth, QString &out) {
    out += QString(depth * 2, QLatin1Char(' '));
    out += n.isGroup() ? QStringLiteral("group ") : QStringLiteral("item ");
    out += n.name;
    const QString flags = flagsOf(n);
    if (!flags.isEmpty())
        out += QLatin1Char(' ') + flags;
    out += QLatin1Char('\n');
    for (const TLayoutNode &c : n.children)
        writeNode(c, depth + 1, out);
}

// Reads the flags of one line into `n`; false with the reason in `error`.
bool applyFlags(const QStringList &flags, TLayoutNode &n, bool isRoot, QString *error) {
    // Each flag is split at its first '=' into key and value; a flag without '=' has eq < 0 and an
    // empty value, which the branches use to tell bare flags from keyed ones.
    for (const QString &flag : flags) {
        const int eq = flag.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? flag : flag.left(eq);
        const QString value = eq < 0 ? QString() : flag.mid(eq + 1);
        bool ok = true;
        // horizontal is tested before the root check because it is the only flag the root line
        // accepts; any other flag on the root line fails.
        if (key == QLatin1String("horizontal") && eq < 0 && n.isGroup()) {
            n.horizontal = true;
        } else if (isRoot) {
            ok = false;
        } else if (key == QLatin1String("hidden") && eq < 0) {
            n.hidden = true;
        } else if (key == QLatin1String("plain") && eq < 0 && n.isGroup()) {
            n.caption = false;
        } else if (key == QLatin1String("caption") && !n.isGroup() &&
                   (eq < 0 || value == QLatin1String("top"))) {
            // Only items take caption, either bare or as caption=top; groups switch their caption
            // off with plain.
            n.caption = true;
            n.captionTop = eq >= 0;
        } else if (key == QLatin1String("halign") && eq >= 0) {
            ok = parseAlign(value, &n.halign);
        } else if (key == QLatin1String("valign") && eq >= 0) {
            ok = parseAlign(value, &n.valign);
        } else if (key == QLatin1String("margins") && eq >= 0 && n.isGroup()) {
            // Margins need exactly four comma-separated integers, each in 0..64; "4,2,4" or
            // "70,0,0,0" fail and leave the node's margins unchanged.
            const QStringList parts = value.split(QLatin1Char(','));
            int v[4] = {0, 0, 0, 0};
            ok = parts.size() == 4;
            for (int i = 0; ok && i < 4; ++i) {
                v[i] = parts[i].toInt(&ok);
                ok = ok && v[i] >= 0 && v[i] <= 64;
            }
            if (ok)
                n.margins = QMargins(v[0], v[1], v[2], v[3]);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = QStringLiteral("unknown setting \"%1\"").arg(flag);
            return false;
        }
    }
    return true;
}

} // namespace

// Depth-first search that checks this node first, then each child's subtree in order; returns the
// first match, or nullptr. In a tree from parse, names are unique, so the first match is the only
// one.
TLayoutNode *TLayoutNode::find(const QString &n) {
    if (name == n)
        return this;
    for (TLayoutNode &c : children) {
        if (TLayoutNode *f = c.find(n))
            return f;
    }
    return nullptr;
}

const TLayoutNode *TLayoutNode::find(const QString &n) const {
    // Reuses the non-const search; the search changes nothing, so the const_cast only changes the
    // pointer type.
    return const_cast<TLayoutNode *>(this)->find(n);
}

// Compares every field; children are compared element by element, so whole subtrees must match.
bool TLayoutNode::operator==(const TLayoutNode &o) const {
    return kind == o.kind && name == o.name && hidden == o.hidden && caption == o.caption &&
           captionTop == o.captionTop && horizontal == o.horizontal && halign == o.halign &&
           valign == o.valign && margins == o.margins && children == o.children;
}

// The root line carries only the horizontal flag, since applyFlags rejects every other flag there.
QString TLayoutTree::write() const {
    QString out = QLatin1String(Header) + QLatin1Char('\n');
    out += root.horizontal ? QStringLiteral("root horizontal\n") : QStringLiteral("root\n");
    for (const TLayoutNode &c : root.children)
        writeNode(c, 0, out);
    return out;
}

// Prefixes a "[key]" section line so that parseAnyForm can find this arrangement among others in
// one file.
QString TLayoutTree::writeKeyed(const QString &key) const {
    return QLatin1Char('[') + key + QStringLiteral("]\n") + write();
}

bool TLayoutTree::parse(const QString &text, TLayoutTree &out, QString *error) {
    // A null error pointer is redirected to a local string, so fail() can always write a message.
    QString dummy;
    QString &err = error ? *error : dummy;
    // The tree is built locally and moved into out only on success, so a failed parse leaves out
    // unchanged.
    TLayoutTree tree;
    tree.root.kind = TLayoutNode::Group;
    tree.root.caption = false;
    // The open groups from the root down to the last line's parent.
    std::vector<TLayoutNode *> path{&tree.root};
    // Holds every node name seen so far; a name may appear only once in the whole tree, not merely
    // once per group.
    QSet<QString> seen;
    bool headerRead = false, rootRead = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Strips a trailing CR, so files with CRLF line ends parse the same way.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Blank and '#' lines are skipped everywhere, even before the header.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        auto fail = [&](const QString &why) {
            err = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return false;
        };
        if (!headerRead) {
            if (trimmed != QLatin1String(Header))
                return fail(QStringLiteral("this is not a panel layout"));
            headerRead = true;
            continue;
        }
        // Indentation is counted in spaces on the untrimmed line.
        int indent = 0;
        while (indent < line.size() && line[indent] == QLatin1Char(' '))
            ++indent;
        // A tab directly after the leading spaces is rejected instead of being counted.
        if (indent < line.size() && line[indent] == QLatin1Char('\t'))
            return fail(QStringLiteral("tabs are not allowed for indentation"));
        const QStringList words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!rootRead) {
            // words is not empty here, because trimmed is not empty.
            if (indent != 0 || words.first() != QLatin1String("root"))
                return fail(QStringLiteral("the arrangement must start with \"root\""));
            if (!applyFlags(words.mid(1), tree.root, true, &err))
                return fail(err);
            rootRead = true;
            continue;
        }
        if (indent % 2 != 0)
            return fail(QStringLiteral("indentation must be a multiple of two spaces"));
        // E.g. indent 0 gives depth 1, a child of the root; indent 4 gives depth 3, allowed only
        // when path holds the root and two more open nodes.
        const size_t depth = size_t(indent / 2) + 1; // the root's children have depth 1
        // path holds one entry per level opened so far, so a line can go at most one level deeper
        // than the node before it.
        if (depth > path.size())
            return fail(QStringLiteral("a line is nested deeper than the group above it"));
        // Cutting path back to depth closes the groups the indentation has left, so path.back() is
        // the node at depth - 1.
        path.resize(depth);
        TLayoutNode *parent = path.back();
        // Items are pushed onto path as well, so a line indented under an item fails here.
        if (!parent->isGroup())
            return fail(QStringLiteral("an item cannot hold other items"));
        if (words.size() < 2)
            return fail(QStringLiteral("a node needs a kind and a name"));
        TLayoutNode node;
        if (words[0] == QLatin1String("group")) {
            node.kind = TLayoutNode::Group;
            // Groups show a caption by default; the flag plain turns it off.
            node.caption = true;
        } else if (words[0] == QLatin1String("item")) {
            node.kind = TLayoutNode::Item;
        } else {
            return fail(QStringLiteral("unknown kind \"%1\"").arg(words[0]));
        }
        node.name = words[1];
        if (!validName(node.name))
            return fail(QStringLiteral("\"%1\" is not a valid name").arg(node.name));
        if (seen.contains(node.name))
            return fail(QStringLiteral("\"%1\" appears twice").arg(node.name));
        seen.insert(node.name);
        if (!applyFlags(words.mid(2), node, false, &err))
            return fail(err);
        parent->children.push_back(std::move(node));
        // The new node becomes the possible parent of a deeper next line. Its pointer stays valid:
        // deeper lines push only into its own children, and a sibling is pushed only after path
        // has been cut back past it.
        path.push_back(&parent->children.back());
    }
    // Text holding only blank or comment lines ends here.
    if (!headerRead)
        return (err = QStringLiteral("this is not a panel layout"), false);
    if (!rootRead)
        return (err = QStringLiteral("the arrangement has no \"root\" line"), false);
    out = std::move(tree);
    return true;
}

// A file whose first non-blank line starts with '[' is read as sections; any other text is parsed
// whole as a single arrangement.
bool TLayoutTree::parseAnyForm(const QString &text, const QString &key, TLayoutTree &out, QString *error) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    if (first >= lines.size() || !lines[first].trimmed().startsWith(QLatin1Char('[')))
        return parse(text, out, error);
    // The keyed form: the lines of the section named `key`, up to the next section.
    const QString wanted = QLatin1Char('[') + key + QLatin1Char(']');
    int begin = -1, end = lines.size();
    for (int i = first; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (!t.startsWith(QLatin1Char('[')))
            continue;
        // Once inside the wanted section, the next section line ends it.
        if (begin >= 0) {
            end = i;
            break;
        }
        // Section names match without regard to case, so key "pen" finds "[PEN]"; the first
        // matching section wins.
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            begin = i + 1;
    }
    if (begin < 0) {
        if (error)
            *error = QStringLiteral("the file holds no arrangement for \"%1\"").arg(key);
        return false;
    }
    // Line numbers in parse errors then count from the section's first line, not from the file's
    // first line.
    return parse(lines.mid(begin, end - begin).join(QLatin1Char('\n')), out, error);
}

// Lists the name of every node below the root, each parent before its children, in file order; the
// root itself is not included.
QStringList TLayoutTree::names() const {
    QStringList out;
    std::function<void(const TLayoutNode &)> walk = [&](const TLayoutNode &n) {
        for (const TLayoutNode &c : n.children) {
            out << c.name;
            walk(c);
        }
    };
    walk(root);
    return out;
}
