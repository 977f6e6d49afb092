#pragma once

#include "engine/base/FileStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class MemoryBuffer;

// One file of the mounted archives' directory, or the marker of a mounted
// archive (its own name as file and archive, zero offset and sizes).
struct WadEntry {
    std::u16string filename;
    std::u16string archive;
    uint32_t offset = 0;
    uint32_t size = 0;        // after inflation
    uint32_t storedSize = 0;  // equal to size when stored plain
};

// The engine's single entry point for reading data files: from the mounted
// archives, or from the disk (relative to the current folder) while the
// caller holds bDiskOverride. It also writes and reads the packed user files.
//
// A missing file is a fatal error here: the program asks only for files it
// ships, or tests fileExists first. A damaged archive or entry is fatal too:
// the archives are the program's own installed data, which it cannot run
// without.
class FileManager {
public:
    // In archive-building mode the program runs from the disk and every disk
    // read made without bDiskOverride is recorded under the archive last
    // named with useWad; the recorded archives are written at destruction.
    explicit FileManager(bool createWad = false);
    virtual ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // A stream for the file, owned by the caller; `size` receives the file's
    // size. A stream of an entry stored plain starts at the entry's data and
    // runs on past its end: read at most `size` bytes. A compressed entry
    // that does not inflate to exactly its size is fatal.
    std::unique_ptr<DataStream> open(const std::u16string& name, uint32_t* size = nullptr);
    std::unique_ptr<DataStream> openDisk(const std::u16string& name, uint32_t* size = nullptr);
    std::unique_ptr<DataStream> openWad(const std::u16string& name, uint32_t* size = nullptr);
    // The whole file, read through open; false when it could not be read in
    // full.
    bool readAll(const std::u16string& name, MemoryBuffer& out);

    bool fileExists(const std::u16string& name);
    bool fileExistsDisk(const std::u16string& name);
    bool fileExistsWad(const std::u16string& name) const;
    // Return only when the file is there.
    void verifyFile(const std::u16string& name);
    void verifyFileDisk(const std::u16string& name);
    void verifyFileWad(const std::u16string& name);

    // Mounts an archive: its entries join the directory unless an archive
    // mounted earlier holds the same name. Mounting it again does nothing.
    // A missing archive is fatal, and so is one of another version or whose
    // directory is damaged or points outside the file.
    void useWad(const std::u16string& archiveName);
    // Writes the recorded entries of one archive to "./wad/win/" and the
    // archive's file name (".z" appended when compressing) and removes them
    // from the directory. The archive's name carries the program folder,
    // which under "./wad/win/" would name a folder that does not exist. An
    // entry name too long for its field is fatal; the noise under the names
    // comes from the engine's own generator. False, with a log line, when the
    // archive would pass 4 GiB, whose offsets would wrap, or the file could
    // not be written.
    bool saveSubWad(bool compress, const std::u16string& archiveName);

    // The packed user files: the record compressed behind a header with a
    // digest keyed by the file name and the caller's key text. Both go
    // straight to the disk at folder + "/" + file name. The write replaces the
    // file only once the new one is complete; false (with a log line) when it
    // failed. The read fills `destination` only when the file verifies and
    // holds exactly `size` bytes.
    bool writePackedFile(const void* data, uint32_t size, const std::u16string& folder,
                         const std::u16string& fileName, const std::u16string& keyText);
    bool readPackedFile(void* destination, uint32_t size, const std::u16string& folder,
                        const std::u16string& fileName, const std::u16string& keyText);

    bool bDiskOverride = false;
    const bool bCreateWad;
    const bool bUseWad;
    // Until the engine object hands them over from its settings: the graphics
    // scale (2 selects the ".hq2x" archives and the "override.hq2x/" folder)
    // and release mode (which keeps archive contents out of the log).
    int hq2x = 1;
    bool bReleaseMode = true;
    std::u16string wadName;

private:
    std::u16string mapDiskName(const std::u16string& name);
    // What is wrong with the directory; empty when nothing is.
    std::u16string readDirectory(DataStream& stream, uint32_t fileSize, const std::u16string& archive,
                                 std::vector<WadEntry>& found);
    void recordDiskRead(const std::u16string& name);

    std::unordered_map<std::u16string, WadEntry> directory;
    // The mounted archives, kept open for the file manager's whole life.
    std::vector<std::unique_ptr<DataStream>> mountedWads;
};
