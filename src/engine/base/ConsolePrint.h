#pragma once

#include "engine/base/FormatString.h"

#include <string>
#include <string_view>

// Prints to the engine's console when there is one; without one the line
// goes to the log alone, as it is.
void consolePrintLine(const std::u16string& line);

template <class... Args>
void consolePrint(std::u16string_view format, const Args&... args)
{
    consolePrintLine(formatString(format, args...));
}
