/*
 * Reads files as raw bytes and builds the user folder's path from XDG_DATA_HOME, which must be
 * set.
 */
#include "support/TestFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string testUserFolder()
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/Tessamo/Kestrov/4.22/";
}
