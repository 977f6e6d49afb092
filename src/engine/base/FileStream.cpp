/*
 * Wraps a C file handle that the constructor opens and the destructor closes. A failed open leaves
 * the handle null, and the other methods test for that, so callers check isOpen.
 */
#include "engine/base/FileStream.h"

#include "engine/base/StringUtil.h"

FileStream::FileStream(const std::u16string& path, int mode)
{
    const std::string name = wideToUtf8(path);
    if (mode & MODE_READ) {
        file = std::fopen(name.c_str(), "rb");
        if (file && std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            size = end > 0 && end <= long(UINT32_MAX) ? uint32_t(end) : 0;
            // Measuring left the position at the end, where the first read would return nothing.
            std::fseek(file, 0, SEEK_SET);
        }
    } else if (mode & MODE_WRITE) {
        file = std::fopen(name.c_str(), "wb");
    }
}

FileStream::~FileStream()
{
    // The result is dropped here, so a writer that must know of a failure calls close itself.
    close();
}

int FileStream::read(void* buffer, int n)
{
    if (!file)
        return -1;
    return n > 0 ? int(std::fread(buffer, 1, size_t(n), file)) : 0;
}

void FileStream::seek(uint32_t position)
{
    if (file)
        std::fseek(file, long(position), SEEK_SET);
}

bool FileStream::write(const void* bytes, size_t n)
{
    return file && std::fwrite(bytes, 1, n, file) == n;
}

void FileStream::writeLine(std::u16string_view text)
{
    if (!file)
        return;
    const std::string line = wideToUtf8(text) + "\r\n";
    write(line.data(), line.size());
}

void FileStream::flush()
{
    if (file)
        std::fflush(file);
}

bool FileStream::close()
{
    if (!file)
        return true;
    const bool ok = std::fclose(file) == 0;
    // fclose gives up the handle even when it fails, so a second close finds null and returns
    // true.
    file = nullptr;
    return ok;
}
