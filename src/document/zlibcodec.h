#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

class GrowBuffer;
class QIODevice;

// Deflates what is written to it into a device as one zlib stream: level 9, a 32 KB window,
// memory level 8, default strategy, so the output begins 0x78 0xDA.
class ZlibDeflater {
  public:
    explicit ZlibDeflater(QIODevice &out);
    ~ZlibDeflater();
    ZlibDeflater(const ZlibDeflater &) = delete;
    ZlibDeflater &operator=(const ZlibDeflater &) = delete;

    bool write(const char *data, size_t size);
    // Ends the stream (checksum included); false when the device refused a write.
    bool finish();

  private:
    bool run(const char *data, size_t size, int flush);

    struct Private;
    std::unique_ptr<Private> d;
};

enum class InflateResult { Ok, Corrupt, TooLarge, OutOfMemory };

// Inflates one zlib stream read from `in` into `out`. Bytes after the end of the stream are
// left unread. More than `limit` inflated bytes end the work with TooLarge.
InflateResult inflateDevice(QIODevice &in, GrowBuffer &out, qint64 limit);
