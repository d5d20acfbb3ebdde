/*
 * Text box binding: the angled text kinds' values under its own layout.
 */
#pragma once

#include "kxvectpropangeledtextbase.h"

// A text box.
class TkxVectPropText : public TkxVectPropAngeledTextBase {
  public:
    explicit TkxVectPropText(const QString &layoutFolder = QString());
    QString LayoutName() const override;
};
