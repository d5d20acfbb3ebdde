#pragma once

#include "swcolor.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QImage>

// Everything a page picture is made of, copied out of a page: it can be drawn on any thread
// while the page itself goes on changing, and two equal inputs give the same picture.
struct TSWPageRenderInput {
    QByteArray objects;
    quint8 style = 0;
    SwColor color = 0;
    QImage image;
    quint8 imageStyle = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TSWPageRenderInput &o) const {
        return style == o.style && color == o.color && image.cacheKey() == o.image.cacheKey() &&
               imageStyle == o.imageStyle && width == o.width && height == o.height && objects == o.objects;
    }
    bool operator!=(const TSWPageRenderInput &o) const { return !(*this == o); }
};

inline size_t qHash(const TSWPageRenderInput &in, size_t seed = 0) {
    return qHashMulti(seed, in.objects, in.style, in.color, in.image.cacheKey(), in.imageStyle, in.width,
                      in.height);
}
