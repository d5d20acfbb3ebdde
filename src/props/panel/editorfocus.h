#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Lets the panel's text editors take typing in a window that otherwise never takes the
// keyboard focus (so that the drawing keeps its shortcuts): a click into an editor lets the
// window take the focus for as long as the editor is used; Enter, Escape or leaving the
// editor hands the focus back to the drawing.
class TEditorFocus : public QObject {
    Q_OBJECT
  public:
    explicit TEditorFocus(QObject *parent = nullptr);

    // `editor` takes the focus on a click; `inner` is the widget that gets the clicks
    // (a spin box's line edit), the editor itself when null.
    void AddEditor(QWidget *editor, QWidget *inner = nullptr);
    // Gives the focus back to the drawing.
    std::function<void()> ReturnFocus;

    // The editor that holds the focus now, null when none.
    QWidget *ActiveEditor() const { return active; }
    void Begin(QWidget *editor);
    void End();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QPointer<QWidget> active;
};
