// kestrov-pack [--compress] <archive> <folder>...
//
// Packs every file under the folders into a data archive. Entry names are the
// files' paths relative to their folder, with forward slashes, which is how
// the program asks for its files; entries are sorted by name so the same
// folders always give the same archive. A name found in two folders is an
// error.

#include "engine/base/StringUtil.h"
#include "engine/base/WadWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int usage()
{
    std::fprintf(stderr, "usage: kestrov-pack [--compress] <archive> <folder>...\n");
    return 2;
}

bool readFile(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto flag = std::find(arguments.begin(), arguments.end(), "--compress");
    const bool compress = flag != arguments.end();
    if (compress)
        arguments.erase(flag);
    if (arguments.size() < 2)
        return usage();
    const fs::path archive = arguments[0];

    // Entry name -> file.
    std::map<std::string, fs::path> files;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const fs::path folder = arguments[i];
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file())
                continue;
            const std::string name = it->path().lexically_relative(folder).generic_string();
            if (!files.emplace(name, it->path()).second) {
                std::fprintf(stderr, "kestrov-pack: %s is in more than one folder\n", name.c_str());
                return 1;
            }
        }
        if (error) {
            std::fprintf(stderr, "kestrov-pack: cannot list %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
    }

    WadWriter writer;
    for (const auto& [name, file] : files) {
        std::vector<uint8_t> bytes;
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "kestrov-pack: cannot read %s\n", file.c_str());
            return 1;
        }
        writer.add(utf8ToWide(name), std::move(bytes));
    }
    if (!writer.write(utf8ToWide(archive.string()), compress)) {
        std::fprintf(stderr, "kestrov-pack: %s\n", wideToUtf8(writer.getError()).c_str());
        return 1;
    }
    std::printf("kestrov-pack: %s: %zu entries\n", archive.c_str(), writer.getCount());
    return 0;
}
