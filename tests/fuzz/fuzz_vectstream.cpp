#include "vectorlayer.h"
#include "vectstream.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Measuring text needs fonts, and fonts need an application.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

// Any bytes may arrive as a page's objects or a clipboard payload: reading must end,
// refuse or accept, and whatever it accepts must save and read back to the same count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<VectObject> objects;
    const bool ok = VectObjectStream::read(reinterpret_cast<const char *>(data), qsizetype(size), &objects);
    if (!ok && !objects.empty())
        std::abort();

    static VectorLayer layer;
    layer.addObject();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (layer.loadObjects(bytes) != ok)
        std::abort();
    if (!ok) {
        if (layer.objectCount() != 0)
            std::abort();
        return 0;
    }
    if (layer.objectCount() != int(objects.size()))
        std::abort();
    std::vector<VectObject> again;
    if (!VectObjectStream::read(layer.saveObjects(), &again) || again.size() != objects.size())
        std::abort();
    // What loads must also hit-test without trouble (this measures every object).
    layer.findObjectAt(QPointF(10, 10));
    return 0;
}
