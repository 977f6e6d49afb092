#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// An input stream of bytes.
class DataStream {
public:
    virtual ~DataStream() = default;
    // Copies up to n bytes and returns how many were copied.
    virtual int read(void* buffer, int n) = 0;
    virtual void seek(uint32_t position) = 0;
    // The whole content when the stream can lend it without a copy, else null.
    virtual const uint8_t* getData() { return nullptr; }
};

// A binary file opened for reading (MODE_READ) or writing (MODE_WRITE,
// created or truncated).
class FileStream : public DataStream {
public:
    static constexpr int MODE_READ = 1;
    static constexpr int MODE_WRITE = 2;

    FileStream(const std::u16string& path, int mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // -1 when the stream is not open.
    int read(void* buffer, int n) override;
    void seek(uint32_t position) override;
    bool write(const void* bytes, size_t n);
    // The text as UTF-8, then CR LF.
    void writeLine(std::u16string_view text);
    void flush();
    // Closes the file; returns false when buffered data could not be written.
    bool close();

    bool isOpen() const { return file != nullptr; }
    uint32_t getSize() const { return size; }

private:
    FILE* file = nullptr;
    uint32_t size = 0;
};
