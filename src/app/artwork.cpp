/*
 * Loads named icons and pictures from the compiled-in resource, registering it on first use, and
 * draws plain substitutes for the splash and grip pictures when they are absent. Every public
 * accessor reaches Init (Icon through HasIcon), so callers need no set-up step. Without
 * SW_HAVE_ARTWORK the registration does nothing, and lookups give the null icon, an empty source
 * or the drawn pictures.
 */
#include "artwork.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#ifdef SW_HAVE_ARTWORK
static void initArtworkResource() {
    Q_INIT_RESOURCE(artwork);
}
#else
static void initArtworkResource() {}
#endif

namespace Artwork {

void Init() {
    // Q_INIT_RESOURCE runs at most once per process, however often the accessors call Init.
    static bool done = false;
    if (!done) {
        initArtworkResource();
        done = true;
    }
}

static QString iconPath(const QString &name) {
    // Example: "slatewise" becomes ":/icons/slatewise.svg".
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

bool HasIcon(const QString &name) {
    Init();
    return QFile::exists(iconPath(name));
}

QIcon Icon(const QString &name) {
    return HasIcon(name) ? QIcon(iconPath(name)) : QIcon();
}

QByteArray IconSource(const QString &name) {
    Init();
    QFile file(iconPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPixmap SplashPicture() {
    Init();
    QPixmap picture(QStringLiteral(":/splash.png"));
    if (!picture.isNull())
        return picture;
    // Without the artwork: a rounded card in the toolbar's colours with the product name.
    QPixmap drawn(600, 402);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(8.5, 8.5, 583, 385), 18, 18);
    QLinearGradient g(0, 0, 0, 402);
    g.setColorAt(0, QColor(0x88, 0xC0, 0x02));
    g.setColorAt(1, QColor(0xCD, 0xF0, 0x34));
    p.fillPath(card, g);
    p.setPen(QPen(Qt::white, 3));
    p.drawPath(card);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 120, 600, 100), Qt::AlignCenter, QStringLiteral("Slatewise"));
    return drawn;
}

QPixmap GripPicture() {
    Init();
    QPixmap picture(QStringLiteral(":/icons/grip.png"));
    if (!picture.isNull())
        return picture;
    // drawRect(0, 0, 6, 6) with the default 1 px pen outlines exactly the outer ring of the 7 x 7
    // pixels.
    QPixmap drawn(7, 7);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 6, 6);
    return drawn;
}

} // namespace Artwork
