#pragma once

#include "engine/base/FileStream.h"

#include <functional>
#include <string>

// Writes a file so that the path always holds either the old file or the
// complete new one: the content goes to the path followed by ".tmp", which
// replaces the path only when every byte of it was written and the file was
// closed cleanly. On failure the temporary file is removed, the old file is
// left as it was, and `reason` (when given) says what went wrong.
bool writeFileAtomically(const std::u16string& path, const std::function<bool(FileStream&)>& writeContent,
                         std::u16string* reason = nullptr);
