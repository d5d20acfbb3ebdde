/*
 * Grows capacity by doubling from 64 KiB until `extra` fits; a failed realloc keeps the old data
 * and capacity.
 */
#include "growbuffer.h"

#include <cstdlib>

GrowBuffer::~GrowBuffer() {
    std::free(m_data);
}

bool GrowBuffer::reserveMore(size_t extra) {
    if (m_capacity - m_size >= extra)
        return true;
    size_t capacity = m_capacity ? m_capacity : 64 * 1024;
    while (capacity - m_size < extra)
        capacity *= 2;
    void *p = std::realloc(m_data, capacity);
    if (!p)
        return false;
    m_data = static_cast<char *>(p);
    m_capacity = capacity;
    return true;
}
