/*
 * Copies bytes out of the block and advances the position by the number copied.
 */
#include "engine/base/MemoryStream.h"

#include <algorithm>
#include <cstring>

int MemoryStream::read(void* buffer, int n)
{
    // Ruling out a position past the end here keeps the unsigned subtraction below from wrapping.
    if (n <= 0 || position >= block.size())
        return 0;
    const size_t count = std::min(size_t(n), block.size() - position);
    std::memcpy(buffer, block.data() + position, count);
    position += uint32_t(count);
    return int(count);
}
