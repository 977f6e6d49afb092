#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Where the forge puts the entries of one archive. The archive writer packs
// them into the archive file; until then the entries land as loose files.
class ArchiveSink {
public:
    virtual ~ArchiveSink() = default;
    // name is the entry's path inside the archive, with forward slashes.
    virtual void add(const std::string& name, std::vector<uint8_t> bytes) = 0;
};

// Writes every entry as a file under a folder, creating subfolders as needed.
// A failed write is remembered and reported by ok().
class StagingFolderSink : public ArchiveSink {
public:
    explicit StagingFolderSink(std::string folder);
    void add(const std::string& name, std::vector<uint8_t> bytes) override;
    bool ok() const { return bOk; }

private:
    std::string folder;
    bool bOk = true;
};

// Keeps the entries in memory, ordered by name (tests and the contact sheet).
class MemoryArchiveSink : public ArchiveSink {
public:
    void add(const std::string& name, std::vector<uint8_t> bytes) override;

    std::map<std::string, std::vector<uint8_t>> entries;
};
