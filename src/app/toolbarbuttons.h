#pragma once

#include <QAction>
#include <QList>
#include <QObject>

class QActionGroup;

// The toolbar's buttons as data: each button's caption, hint and radio group by its name, and
// the making of the actions with their artwork and radio groups.
class TToolbarButtons {
  public:
    explicit TToolbarButtons(QObject *owner) : owner(owner) {}

    // The button `name` from the table (a plain push button with its name as caption when the
    // table lacks it); checkable and in its radio group when it has one.
    QAction *Make(const char *name);
    template <class Receiver>
    QAction *Make(const char *name, Receiver *receiver, void (Receiver::*handler)()) {
        QAction *action = Make(name);
        QObject::connect(action, &QAction::triggered, receiver, handler);
        return action;
    }
    // The radio groups made so far, in the order they were first needed.
    QList<QActionGroup *> RadioGroups() const { return groups; }

  private:
    QActionGroup *Group(int group);

    QObject *owner;
    QList<QActionGroup *> groups;
};
