/*
 * Page Up and Page Down step by largeStep (5 unless set) and are consumed; other keys go to
 * QSpinBox.
 */
#include "kxspinedit.h"

#include <QKeyEvent>

TkxSpinEdit::TkxSpinEdit(QWidget *parent) : QSpinBox(parent) {}

void TkxSpinEdit::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        stepBy(event->key() == Qt::Key_PageUp ? largeStep : -largeStep);
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
