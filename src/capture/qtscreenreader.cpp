#include "qtscreenreader.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#ifdef SW_HAVE_XCB_SHM
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

// One shared segment, kept between reads and sized for the largest screen read so far.
struct QtScreenReader::Shm {
    xcb_connection_t *connection = nullptr;
    xcb_shm_seg_t segment = 0;
    int id = -1;
    uchar *data = nullptr;
    size_t size = 0;

    ~Shm() { release(); }
    void release() {
        if (connection && segment) {
            xcb_shm_detach(connection, segment);
            xcb_flush(connection);
        }
        if (data)
            shmdt(data);
        segment = 0;
        data = nullptr;
        id = -1;
        size = 0;
    }
    bool ensure(xcb_connection_t *c, size_t bytes) {
        if (c == connection && data && size >= bytes)
            return true;
        release();
        connection = c;
        // Owner-only: the segment holds a picture of the user's screen.
        id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0)
            return false;
        void *mem = shmat(id, nullptr, 0);
        // Marked for removal now: it goes away with the last detach, even after a crash.
        shmctl(id, IPC_RMID, nullptr);
        if (mem == reinterpret_cast<void *>(-1))
            return false;
        data = static_cast<uchar *>(mem);
        size = bytes;
        segment = xcb_generate_id(c);
        xcb_generic_error_t *error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 0));
        if (error) {
            free(error);
            segment = 0;
            release();
            return false;
        }
        return true;
    }
};

QImage QtScreenReader::readShared() {
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!x11 || !screen)
        return QImage();
    xcb_connection_t *c = x11->connection();
    if (!c)
        return QImage();
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shm_id);
    if (!ext || !ext->present)
        return QImage();
    const xcb_setup_t *setup = xcb_get_setup(c);
    xcb_screen_t *root = xcb_setup_roots_iterator(setup).data;
    if (!root || root->root_depth < 24)
        return QImage();
    // The pixel layout must be 32 bits per pixel, which is what QImage::Format_RGB32 holds.
    bool fourBytes = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == root->root_depth)
            fourBytes = it.data->bits_per_pixel == 32;
    }
    if (!fourBytes || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return QImage();
    const qreal dpr = screen->devicePixelRatio();
    const QRect logical = screen->geometry();
    const QRect area(qRound(logical.x() * dpr), qRound(logical.y() * dpr), qRound(logical.width() * dpr),
                     qRound(logical.height() * dpr));
    if (area.isEmpty())
        return QImage();
    const size_t bytes = size_t(area.width()) * size_t(area.height()) * 4;
    if (!m_shm)
        m_shm = std::make_unique<Shm>();
    if (!m_shm->ensure(c, bytes))
        return QImage();
    xcb_generic_error_t *error = nullptr;
    xcb_shm_get_image_reply_t *reply = xcb_shm_get_image_reply(
        c,
        xcb_shm_get_image(c, root->root, area.x(), area.y(), area.width(), area.height(), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, m_shm->segment, 0),
        &error);
    if (error || !reply) {
        free(error);
        free(reply);
        return QImage();
    }
    free(reply);
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The server leaves the unused top byte as it likes; RGB32 wants it opaque.
    const int w = area.width();
    for (int y = 0; y < area.height(); ++y) {
        const quint32 *src = reinterpret_cast<const quint32 *>(m_shm->data) + size_t(y) * w;
        quint32 *dst = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
    return image;
}
#else
struct QtScreenReader::Shm {};
QImage QtScreenReader::readShared() {
    return QImage();
}
#endif

QtScreenReader::QtScreenReader() = default;
QtScreenReader::~QtScreenReader() = default;

QImage QtScreenReader::readScreen() {
    m_lastShared = false;
    if (!m_shmFailed && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QImage shared = readShared();
        if (!shared.isNull()) {
            m_lastShared = true;
            return shared;
        }
        // Not offered by this server (or refused, e.g. over a remote connection): don't try again.
        m_shmFailed = true;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return image;
    // Callers work in physical pixels, one image pixel per screen pixel.
    image.setDevicePixelRatio(1.0);
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}
