#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Access to the compiled-in artwork (icons/<name>.svg, splash.png). A missing picture gives
// a null icon so that the caller can show text instead.
namespace Artwork {

void Init();
bool HasIcon(const QString &name);
QIcon Icon(const QString &name);
QByteArray IconSource(const QString &name);
// The 600 x 402 splash picture; drawn here when the artwork lacks it.
QPixmap SplashPicture();
QPixmap GripPicture();

} // namespace Artwork
