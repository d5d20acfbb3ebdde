/*
 * The pen preset keeps every default value it inherits, unchanged.
 */
#include "kxdrawproppencil.h"

TkxDrawPropPencil::TkxDrawPropPencil() = default;
