// Draws vector objects into a PNG file, to look at: a page with every kind of object,
// or with "mixed" the benchmark's 1,000 objects drawn once from scratch.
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
    bool antiAlias = true, mixed = false;
    for (int i = 2; i < argc; ++i) {
        if (QByteArray(argv[i]) == "noaa")
            antiAlias = false;
        else if (QByteArray(argv[i]) == "mixed")
            mixed = true;
    }
    const QSize size = mixed ? QSize(1920, 1080) : QSize(1280, 800);
    QImage page(size, QImage::Format_RGB32);
    page.fill(QColor(250, 250, 247));
    QPainter p(&page);
    VectRenderContext ctx;
    ctx.antiAlias = antiAlias;
    ctx.reusePictures = !mixed;
    const QVector<VectObject> objects = mixed ? mixedScene(1000, size, 20, QSize(400, 300)) : demoScene();
    for (const VectObject &o : objects)
        drawVectObject(p, o, ctx);
    p.end();
    if (!page.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
