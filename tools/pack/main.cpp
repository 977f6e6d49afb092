// kestrov-pack [--compress] <archive> <folder>
//
// Packs every file under the folder into a data archive. Entry names are the
// files' paths relative to the folder, with forward slashes, which is how the
// program asks for its files; entries are sorted by name so the same folder
// always gives the same archive.

#include "engine/core/StringUtil.h"
#include "engine/core/WadWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int usage()
{
    std::fprintf(stderr, "usage: kestrov-pack [--compress] <archive> <folder>\n");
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
    if (arguments.size() != 2)
        return usage();
    const fs::path archive = arguments[0];
    const fs::path folder = arguments[1];

    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "kestrov-pack: cannot list %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    WadWriter writer;
    for (const fs::path& file : files) {
        std::vector<uint8_t> bytes;
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "kestrov-pack: cannot read %s\n", file.c_str());
            return 1;
        }
        writer.add(utf8ToWide(file.lexically_relative(folder).generic_string()), std::move(bytes));
    }
    if (!writer.write(utf8ToWide(archive.string()), compress)) {
        std::fprintf(stderr, "kestrov-pack: %s\n", wideToUtf8(writer.getError()).c_str());
        return 1;
    }
    std::printf("kestrov-pack: %s: %zu entries\n", archive.c_str(), writer.getCount());
    return 0;
}
