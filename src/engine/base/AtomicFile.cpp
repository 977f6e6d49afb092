/*
 * Writes a file through a temporary one beside it, renamed to the final path only after the
 * content is written and closed. A failure before that leaves the existing file untouched.
 */
#include "engine/base/AtomicFile.h"

#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool failWith(std::u16string* reason, const char16_t* what, const std::u16string& path, int error)
{
    if (reason)
        *reason = formatString(u"%s '%s' (errno %d:%s)", what, path, error, widen(std::strerror(error)));
    return false;
}

}  // namespace

bool writeFileAtomically(const std::u16string& path, const std::function<bool(FileStream&)>& writeContent,
                         std::u16string* reason)
{
    const std::u16string temporary = path + u".tmp";
    const std::string temporaryName = wideToUtf8(temporary);
    FileStream out(temporary, FileStream::MODE_WRITE);
    if (!out.isOpen())
        return failWith(reason, u"Could not create", temporary, errno);
    // Cleared so that a callback returning false without a failed system call does not report an
    // older error.
    errno = 0;
    const bool written = writeContent(out);
    const int writeError = errno;
    // close runs first, even after a failed write, so the file is no longer open when it is
    // removed.
    if (!out.close() || !written) {
        const int error = written ? errno : writeError;
        std::remove(temporaryName.c_str());
        return failWith(reason, u"Could not write", temporary, error);
    }
    if (std::rename(temporaryName.c_str(), wideToUtf8(path).c_str()) != 0) {
        const int error = errno;
        std::remove(temporaryName.c_str());
        return failWith(reason, u"Could not replace", path, error);
    }
    return true;
}
