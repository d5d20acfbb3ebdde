/*
 * Streams data through zlib in 256 KB chunks: ZlibDeflater compresses writes straight into a
 * QIODevice, and inflateDevice decompresses a device into a GrowBuffer under a size limit. The
 * deflater keeps its z_stream, output chunk and failure flag in Private; callers write any number
 * of blocks, then call finish once to end the stream. After one failure every later deflater call
 * returns false.
 */
#include "zlibcodec.h"

#include "growbuffer.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {
constexpr size_t ChunkSize = 256 * 1024;
} // namespace

struct ZlibDeflater::Private {
    QIODevice *out = nullptr;
    z_stream z{};
    bool ready = false;
    bool failed = false;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(ChunkSize);
};

ZlibDeflater::ZlibDeflater(QIODevice &out) : d(std::make_unique<Private>()) {
    d->out = &out;
    // Window bits 15 with no offset select the zlib wrapper, header and Adler-32, instead of raw
    // deflate or gzip.
    d->ready = deflateInit2(&d->z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    d->failed = !d->ready;
}

// deflateEnd is called only on a stream that deflateInit2 accepted.
ZlibDeflater::~ZlibDeflater() {
    if (d->ready)
        deflateEnd(&d->z);
}

bool ZlibDeflater::run(const char *data, size_t size, int flush) {
    if (d->failed)
        return false;
    z_stream &z = d->z;
    // avail_in is 32 bits wide; feed very large blocks in parts.
    size_t left = size;
    const auto *next = reinterpret_cast<const Bytef *>(data);
    // For finish, size 0 still runs the body once, with Z_FINISH.
    do {
        // Parts of at most 1 GiB: a 3 GiB block goes in as three parts, and only the last one
        // carries the caller's flush mode.
        const uInt part = uInt(std::min<size_t>(left, 1u << 30));
        z.next_in = const_cast<Bytef *>(next);
        z.avail_in = part;
        next += part;
        left -= part;
        const int f = left ? Z_NO_FLUSH : flush;
        int rc;
        // Drains output while deflate fills the whole chunk and, with Z_FINISH, until
        // Z_STREAM_END, since the trailer may need several rounds; Z_BUF_ERROR, meaning no
        // progress, simply ends the round.
        do {
            z.next_out = d->buffer.data();
            z.avail_out = uInt(d->buffer.size());
            rc = deflate(&z, f);
            if (rc == Z_STREAM_ERROR) {
                d->failed = true;
                return false;
            }
            const qint64 produced = qint64(d->buffer.size() - z.avail_out);
            // A short write by the device marks the deflater failed.
            if (produced &&
                d->out->write(reinterpret_cast<const char *>(d->buffer.data()), produced) != produced) {
                d->failed = true;
                return false;
            }
        } while (z.avail_out == 0 || (f == Z_FINISH && rc != Z_STREAM_END));
    } while (left);
    return true;
}

bool ZlibDeflater::write(const char *data, size_t size) {
    return size == 0 || run(data, size, Z_NO_FLUSH);
}

bool ZlibDeflater::finish() {
    return run(nullptr, 0, Z_FINISH);
}

InflateResult inflateDevice(QIODevice &in, GrowBuffer &out, qint64 limit) {
    z_stream z{};
    // Window bits 15 expect a zlib header; raw deflate or gzip input ends as Corrupt.
    if (inflateInit2(&z, 15) != Z_OK)
        return InflateResult::OutOfMemory;
    std::vector<char> input(ChunkSize);
    InflateResult result = InflateResult::Corrupt;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 got = in.read(input.data(), qint64(input.size()));
        // A read error or end of input before Z_STREAM_END leaves the result Corrupt.
        if (got <= 0)
            break; // the stream ended early: truncated
        z.next_in = reinterpret_cast<Bytef *>(input.data());
        z.avail_in = uInt(got);
        // Repeats while input remains or the output space was filled; the outer loop then reads
        // the next chunk.
        do {
            // Room for another chunk is reserved before each inflate call; failing to grow reports
            // OutOfMemory.
            if (!out.reserveMore(ChunkSize)) {
                inflateEnd(&z);
                return InflateResult::OutOfMemory;
            }
            z.next_out = reinterpret_cast<Bytef *>(out.tail());
            z.avail_out = uInt(std::min<size_t>(out.freeSpace(), 1u << 30));
            const uInt before = z.avail_out;
            rc = inflate(&z, Z_NO_FLUSH);
            out.grow(before - z.avail_out);
            // Checked after each call, so out may already hold up to one call's output beyond
            // limit when TooLarge is returned.
            if (qint64(out.size()) > limit) {
                inflateEnd(&z);
                return InflateResult::TooLarge;
            }
            // Z_BUF_ERROR only says no progress was possible with the current buffers and is not
            // treated as corruption.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                inflateEnd(&z);
                return InflateResult::Corrupt;
            }
        } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
    }
    if (rc == Z_STREAM_END)
        result = InflateResult::Ok;
    inflateEnd(&z);
    return result;
}
