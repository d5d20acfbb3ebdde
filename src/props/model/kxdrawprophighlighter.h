#pragma once

#include "kxdrawquick.h"

// The highlighter preset: the pen's values with every brush pixel at least half transparent.
class TkxDrawPropHighlighter : public TkxDrawQuick {
  public:
    explicit TkxDrawPropHighlighter(const QString &layoutFolder = QString());
};
