/*
 * Quick-pen preset base; its layout name is the fixed file name DrawQuick.swlay.
 */
#include "kxdrawquick.h"

TkxDrawQuick::TkxDrawQuick() = default;

QString TkxDrawQuick::LayoutName() const {
    return QStringLiteral("DrawQuick.swlay");
}
