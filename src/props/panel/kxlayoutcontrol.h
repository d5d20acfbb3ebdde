#pragma once

#include "frmlayoutcustomize.h"
#include "layouttree.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QBoxLayout;
class QLayout;
class TkxLayoutGroup;
class TkxLayoutItem;

// The property panel's layout control: named groups and items over real widgets, arranged
// by a TLayoutTree that can be written out as text and read back. The groups and items are
// registered once; an arrangement then decides which of them are shown, where, in which
// direction and with which captions. Anything an arrangement leaves out is not shown.
class TkxLayoutControl : public QWidget {
    Q_OBJECT
  public:
    explicit TkxLayoutControl(QWidget *parent = nullptr);
    ~TkxLayoutControl() override;

    // Registration (before the first arrangement).
    TkxLayoutGroup *AddGroup(const QString &name, const QString &caption);
    TkxLayoutItem *AddItem(const QString &name, const QString &caption, QWidget *control);
    TkxLayoutGroup *Group(const QString &name) const { return groups.value(name); }
    TkxLayoutItem *Item(const QString &name) const { return items.value(name); }
    QStringList ItemNames() const;
    QStringList GroupNames() const;

    // Custom groups made while customising carry this prefix and are created on demand.
    static QString CustomGroupPrefix() { return QStringLiteral("layCustomGroup"); }

    // Replaces the arrangement. A tree naming an unknown item or group is refused with the
    // reason in `error`, and the panel stays as it was.
    bool Apply(const TLayoutTree &tree, QString *error);
    const TLayoutTree &Arrangement() const { return arrangement; }
    // The stream form (no section line).
    bool LoadFromStream(const QByteArray &stream, QString *error);
    QByteArray SaveToStream() const;
    // A file in either form; the keyed form is looked up under this control's object name.
    bool LoadFromFile(const QString &fileName, QString *error);

    // Visibility that code gives a group or item on top of the arrangement (not stored).
    void SetShown(const QString &name, bool shown);
    bool IsShown(const QString &name) const { return !codeHidden.contains(name); }
    // The node is placed, not hidden by the arrangement and not hidden by code.
    bool IsVisibleInArrangement(const QString &name) const;

    // Makes the window that holds the control large enough for the arrangement (after the
    // user rearranged it by hand).
    void GrowWindowToFit();

    // Opens the customisation window over the live panel (one at a time).
    void Customize();
    TfrmLayoutCustomize *CustomizeWindow() const { return customizeWindow; }

  signals:
    void arrangementChanged();

  private:
    bool validate(const TLayoutNode &node, QString *error) const;
    void clearLayout(QLayout *layout);
    void place(const TLayoutNode &node, QBoxLayout *into, bool horizontal);
    QWidget *widgetFor(const TLayoutNode &node);
    void applyVisibility(const TLayoutNode &node);

    QBoxLayout *rootLayout;
    QHash<QString, TkxLayoutGroup *> groups;
    QHash<QString, TkxLayoutItem *> items;
    QStringList groupOrder, itemOrder;
    QSet<QString> codeHidden;
    TLayoutTree arrangement;
    QPointer<TfrmLayoutCustomize> customizeWindow;
};
