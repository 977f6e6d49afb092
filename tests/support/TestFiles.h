#pragma once

#include <string>

// The whole content of a file; empty when it cannot be read.
std::string readFileBytes(const std::string& path);
// The user folder of this test process, ending with "/".
std::string testUserFolder();
