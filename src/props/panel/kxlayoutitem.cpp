/*
 * Puts a caption label and one control into a box row; Configure shows or hides the caption and
 * turns the row so that the caption can sit above the control.
 */
#include "kxlayoutitem.h"

#include "kxlayoutstyle.h"

#include <QBoxLayout>
#include <QLabel>

TkxLayoutItem::TkxLayoutItem(const QString &name, const QString &text, QWidget *item, QWidget *parent)
    : QWidget(parent), caption(text), control(item) {
    setObjectName(name);
    row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    captionLabel = new QLabel(text, this);
    captionLabel->setObjectName(name + QStringLiteral("Caption"));
    captionLabel->setFont(LayoutStyle::CaptionFont());
    row->addWidget(captionLabel);
    // The item takes ownership of the control and gives it all the spare space in the row (stretch
    // 1).
    control->setParent(this);
    row->addWidget(control, 1);
    // An item is as wide and tall as its control allows.
    setSizePolicy(control->sizePolicy());
}

void TkxLayoutItem::Configure(const TLayoutNode &node) {
    captionLabel->setVisible(node.caption && !caption.isEmpty());
    row->setDirection(node.captionTop ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // A stacked caption sits directly on the control; side by side, the two keep 3 pixels apart.
    row->setSpacing(node.captionTop ? 0 : 3);
}
