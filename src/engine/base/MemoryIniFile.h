#pragma once

#include <map>
#include <string>

class FileManager;
class MemoryBuffer;

// An ini-style settings file held in memory: sections of key/value texts.
// Written as UTF-8 with a byte-order mark and CR LF lines; read as UTF-8
// (mark or not) or UTF-16 LE with its mark. Booleans are "Yes"/"No", doubles
// "%.8lf". Names, keys and values are kept exactly as they stand: no case
// folding, no trimming around "=", no comment syntax.
//
// Every lookup creates its section when it is missing, so a later save writes
// that section's header. Readers of the user settings store a missing key
// with its default first (hasKey, then a setter) and then read it.
class MemoryIniFile {
public:
    // Reads the file through the file manager when it exists there (from the
    // disk or an archive, by the file manager's rules); else starts empty.
    MemoryIniFile(FileManager& files, const std::u16string& fileName);
    // Parses a block of bytes; save has no file to write.
    explicit MemoryIniFile(const MemoryBuffer& block);
    virtual ~MemoryIniFile() = default;

    bool hasKey(const std::u16string& section, const std::u16string& key);
    // A missing key is a fatal error: the files read with getters alone (the
    // fixed settings the program ships) need every key.
    std::u16string getString(const std::u16string& section, const std::u16string& key);
    // The number at the start of the value ("%d"); 0 when there is none.
    int getInt(const std::u16string& section, const std::u16string& key);
    // The number at the start of the value ("%lf"); 0 when there is none.
    double getDouble(const std::u16string& section, const std::u16string& key);
    // True exactly when the value starts with an upper-case 'Y'.
    bool getBool(const std::u16string& section, const std::u16string& key);

    // The settings a class reads from its own section: a missing key is first
    // stored with its default, so that the file lists it after the next save,
    // and then read.
    std::u16string readString(const std::u16string& section, const std::u16string& key,
                              const std::u16string& fallback);
    int readInt(const std::u16string& section, const std::u16string& key, int fallback);
    double readDouble(const std::u16string& section, const std::u16string& key, double fallback);
    bool readBool(const std::u16string& section, const std::u16string& key, bool fallback);

    void setString(const std::u16string& section, const std::u16string& key, const std::u16string& value);
    void setInt(int value, const std::u16string& section, const std::u16string& key);
    void setDouble(const std::u16string& section, const std::u16string& key, double value);
    void setBool(bool value, const std::u16string& section, const std::u16string& key);
    void removeKey(const std::u16string& section, const std::u16string& key);

    // Replaces the file with the whole content, so that the file is either
    // the old one or the complete new one; false (with a log line) when it
    // could not be written.
    bool save();

    const std::u16string& getFileName() const { return fileName; }
    // Lookups create their sections, so this counts the file's own sections
    // only before the first lookup.
    int countSections() const { return int(sections.size()); }

private:
    using Section = std::map<std::u16string, std::u16string>;

    void parse(const MemoryBuffer& block);
    Section& section(const std::u16string& name);

    std::u16string fileName;
    // Ordered, so that a saved file lists its sections and keys the same way
    // every time.
    std::map<std::u16string, Section> sections;
};
