/*
 * Builds one row of a slider and a right-aligned number label; each slider change, from the user
 * or from SetPosition, rewrites the label and emits changed().
 */
#include "kxtrackbar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

TkxTrackBar::TkxTrackBar(int minimum, int maximum, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(minimum, maximum);
    slider->setFocusPolicy(Qt::NoFocus);
    // The page step is a tenth of the range, at least 1: range 0..255 gives 25, and range 0..5
    // gives 1.
    slider->setPageStep(qMax(1, (maximum - minimum) / 10));
    slider->setFixedHeight(18);
    value = new QLabel(this);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is as wide as the endpoint with the larger magnitude plus one digit: range
    // -180..90 measures "-1800".
    const QString widest = QString::number(qAbs(minimum) > qAbs(maximum) ? minimum : maximum);
    value->setFixedWidth(QFontMetrics(value->font()).horizontalAdvance(widest + QLatin1Char('0')));
    value->setNum(slider->value());
    row->addWidget(slider, 1);
    row->addWidget(value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(slider, &QSlider::valueChanged, this, [this](int v) {
        value->setNum(v);
        emit changed();
    });
}

int TkxTrackBar::Position() const {
    return slider->value();
}

void TkxTrackBar::SetPosition(int position) {
    slider->setValue(position);
}

int TkxTrackBar::Minimum() const {
    return slider->minimum();
}

int TkxTrackBar::Maximum() const {
    return slider->maximum();
}
