#pragma once

#include <cstddef>

// A byte buffer that grows with realloc, so that large buffers are remapped rather than
// copied as they grow. Used for whole inflated documents, which may be hundreds of MB.
class GrowBuffer {
  public:
    GrowBuffer() = default;
    ~GrowBuffer();
    GrowBuffer(const GrowBuffer &) = delete;
    GrowBuffer &operator=(const GrowBuffer &) = delete;

    char *data() { return m_data; }
    size_t size() const { return m_size; }
    // Makes room for at least `extra` more bytes after size(); false when out of memory.
    bool reserveMore(size_t extra);
    // Free space after size(), valid until the next reserveMore().
    char *tail() { return m_data + m_size; }
    size_t freeSpace() const { return m_capacity - m_size; }
    void grow(size_t n) { m_size += n; }

  private:
    char *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
