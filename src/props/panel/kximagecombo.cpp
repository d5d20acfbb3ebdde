/*
 * Wraps a combo box so each entry carries a picture, a description and an integer value of its
 * own; the value and picture index are kept in custom item-data roles, and the compact form paints
 * the closed box with the picture alone.
 */
#include "kximagecombo.h"

#include <QAbstractItemView>
#include <QStylePainter>

namespace {
// Private roles beside the display and icon roles: the value that ItemValue reports and the
// picture's index in the image list.
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
} // namespace

TkxImageCombo::TkxImageCombo(const QVector<QIcon> &imageList, QSize imageSize, bool isCompact,
                             QWidget *parent)
    : QComboBox(parent), images(imageList), compact(isCompact) {
    setIconSize(imageSize);
    setFocusPolicy(Qt::NoFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Closed, the compact form needs room for the picture and the arrow only.
    if (compact) {
        setFixedWidth(imageSize.width() + 28);
        // The open list is wider than the closed box so the descriptions fit beside the pictures.
        view()->setMinimumWidth(imageSize.width() + 110);
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit changed(); });
}

void TkxImageCombo::AddItem(const QString &description, int imageIndex, int value) {
    // An out-of-range index gives an empty icon, but the index itself is still stored under
    // kImageRole.
    const QIcon icon = imageIndex >= 0 && imageIndex < images.size() ? images[imageIndex] : QIcon();
    addItem(icon, description);
    setItemData(count() - 1, value, kValueRole);
    setItemData(count() - 1, imageIndex, kImageRole);
    setItemData(count() - 1, description, Qt::ToolTipRole);
}

int TkxImageCombo::ItemValue() const {
    return currentIndex() < 0 ? -1 : itemData(currentIndex(), kValueRole).toInt();
}

int TkxImageCombo::ImageIndex(int item) const {
    return itemData(item, kImageRole).toInt();
}

void TkxImageCombo::paintEvent(QPaintEvent *event) {
    if (!compact) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // With the text cleared, the label element draws only the current item's icon.
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
