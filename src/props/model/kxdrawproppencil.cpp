/*
 * Pen preset: loads the quick-pen layout from layoutFolder and keeps every inherited default
 * value.
 */
#include "kxdrawproppencil.h"

TkxDrawPropPencil::TkxDrawPropPencil(const QString &layoutFolder) : TkxDrawQuick(layoutFolder) {}
