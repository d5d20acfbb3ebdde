// Draws a page with every kind of vector object into a PNG file, to look at.
#include "renderscene.h"
#include "vectrender.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("render_demo.png");
    const bool antiAlias = !(argc > 2 && QByteArray(argv[2]) == "noaa");
    QImage page(1280, 800, QImage::Format_RGB32);
    page.fill(QColor(250, 250, 247));
    QPainter p(&page);
    VectRenderContext ctx;
    ctx.antiAlias = antiAlias;
    for (const VectObject &o : demoScene())
        drawVectObject(p, o, ctx);
    p.end();
    if (!page.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
