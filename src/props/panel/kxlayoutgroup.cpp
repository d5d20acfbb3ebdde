/*
 * Builds a frame with a caption label above a box layout, `body`, that the layout control fills;
 * Configure switches caption, direction and margins for each arrangement node, and paintEvent
 * draws the rounded background only for captioned groups.
 */
#include "kxlayoutgroup.h"

#include "kxlayoutstyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

TkxLayoutGroup::TkxLayoutGroup(const QString &name, const QString &text, QWidget *parent)
    : QFrame(parent), caption(text) {
    setObjectName(name);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(1);
    captionLabel = new QLabel(text, this);
    captionLabel->setObjectName(name + QStringLiteral("Caption"));
    captionLabel->setFont(LayoutStyle::CaptionFont());
    QPalette pal = captionLabel->palette();
    pal.setColor(QPalette::WindowText, LayoutStyle::GroupCaptionColor());
    captionLabel->setPalette(pal);
    outer->addWidget(captionLabel);
    body = new QBoxLayout(QBoxLayout::TopToBottom);
    body->setSpacing(LayoutStyle::ItemSpacing);
    outer->addLayout(body, 1);
}

void TkxLayoutGroup::Configure(const TLayoutNode &node) {
    captioned = node.caption;
    // An empty caption keeps the label hidden even when the node asks for one.
    captionLabel->setVisible(captioned && !caption.isEmpty());
    body->setDirection(node.horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const int m = captioned ? LayoutStyle::GroupMargin : 0;
    QMargins margins(m, captioned ? 0 : 0, m, m);
    // A captioned group gets GroupMargin (4) on the left, right and bottom of its body, and a
    // plain group gets none; the node's own margins, when present, replace both.
    if (node.hasOwnMargins())
        margins = node.margins;
    auto *outer = static_cast<QBoxLayout *>(layout());
    outer->setContentsMargins(captioned ? QMargins(0, 2, 0, 0) : QMargins());
    captionLabel->setContentsMargins(captioned ? LayoutStyle::GroupMargin : 0, 0, 0, 0);
    body->setContentsMargins(margins);
    update();
}

void TkxLayoutGroup::paintEvent(QPaintEvent *event) {
    if (captioned) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(LayoutStyle::GroupBackground());
        p.drawRoundedRect(QRectF(rect()), 3, 3);
    }
    // The background is painted first so the frame drawn by QFrame sits on top of it.
    QFrame::paintEvent(event);
}
