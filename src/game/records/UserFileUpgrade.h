#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Each version keeps its user files in a folder named after it, beside the
// folders of the other versions. A version that starts without a file of
// its own takes over what it can from the newest older version's file. The
// older files are only read: never changed, moved or deleted.
struct OlderUserFile {
    // The version, which is also the older file's key text.
    std::u16string_view version;
    // The size of that version's record.
    size_t bytes = 0;
    // Takes the older record over.
    std::function<void(std::span<const uint8_t>)> convert;
};

// False, with a log line for the owner ("GameConfiguration", "ProfileManager")
// that names the kind of file ("HST", "PRO"), when the current version's file
// is already there: it always wins.
bool isUserFileUpgradeAllowed(std::u16string_view owner, const std::u16string& fileName, std::u16string_view kind);

// Reads the file from the sibling folders in the order given and converts
// the first that holds a whole record of its version. A file that is there
// but damaged or of the wrong size is skipped with a log line. False when
// none was taken over.
bool upgradeUserFile(std::u16string_view owner, const std::u16string& fileName,
                     std::span<const OlderUserFile> versions);

// An older version's record and the owner's conversion of it.
template <class Owner>
struct OlderRecord {
    std::u16string_view version;
    size_t bytes = 0;
    void (Owner::*convert)(std::span<const uint8_t>) = nullptr;
};

// upgradeUserFile with the owner's table of older records.
template <class Owner, size_t N>
bool upgradeUserFile(Owner& owner, std::u16string_view ownerName, const std::u16string& fileName,
                     const OlderRecord<Owner> (&records)[N])
{
    std::vector<OlderUserFile> versions;
    for (const OlderRecord<Owner>& older : records) {
        versions.push_back({older.version, older.bytes, [&owner, convert = older.convert](std::span<const uint8_t> old) {
                                (owner.*convert)(old);
                            }});
    }
    return upgradeUserFile(ownerName, fileName, versions);
}

// The user folder without its final "/", as the packed user files take it.
std::u16string userFolderWithoutSlash();
