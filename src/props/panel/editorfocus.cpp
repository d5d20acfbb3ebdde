/*
 * Grants the keyboard focus to a registered editor only while it is in use. AddEditor tags the
 * editor and its inner widget and filters their events; a click calls Begin, which lets the top
 * window take the focus and focuses the editor, while a finishing key or a focus loss calls End,
 * which drops the focus, bars the window from it again and calls ReturnFocus. The one active
 * editor is kept in a QPointer, so a destroyed editor reads as none.
 */
#include "editorfocus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

TEditorFocus::TEditorFocus(QObject *parent) : QObject(parent) {}

void TEditorFocus::AddEditor(QWidget *editor, QWidget *inner) {
    editor->setFocusPolicy(Qt::ClickFocus);
    // Both widgets point to the outer editor, so a click on the inner line edit starts the session
    // of the editor it belongs to.
    editor->setProperty("focusEditor", QVariant::fromValue<QObject *>(editor));
    editor->installEventFilter(this);
    if (inner && inner != editor) {
        inner->setProperty("focusEditor", QVariant::fromValue<QObject *>(editor));
        inner->installEventFilter(this);
    }
}

void TEditorFocus::Begin(QWidget *editor) {
    // A further click in the editor already in use changes nothing.
    if (active == editor)
        return;
    active = editor;
    QWidget *top = editor->window();
    // The window may take the focus now; the flag is changed on the platform window only,
    // so the window is not created again.
    if (QWindow *w = top->windowHandle()) {
        w->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        w->requestActivate();
    }
    editor->setFocus(Qt::MouseFocusReason);
}

void TEditorFocus::End() {
    if (!active)
        return;
    QWidget *top = active->window();
    active->clearFocus();
    active = nullptr;
    if (QWindow *w = top->windowHandle())
        w->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    if (ReturnFocus)
        ReturnFocus();
}

bool TEditorFocus::eventFilter(QObject *watched, QEvent *event) {
    auto *editor = qobject_cast<QWidget *>(watched->property("focusEditor").value<QObject *>());
    // Widgets without the tag pass through; the filter returns false in every case, so the editor
    // still gets each event.
    if (!editor)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Begin(editor);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab) {
            // The editor finishes its own handling of the key first.
            QTimer::singleShot(0, this, [this] { End(); });
        }
        break;
    }
    case QEvent::FocusOut:
        // Losing the focus to a popup such as a context menu keeps the session; other losses are
        // checked after the event loop moves on, so focus that comes straight back to the editor
        // does not end it.
        if (active == editor && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this, editor] {
                if (active == editor && !editor->hasFocus())
                    End();
            });
        break;
    default:
        break;
    }
    return false;
}
