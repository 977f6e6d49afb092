#pragma once

#include <cstdint>

// A file and line of the program's own source. As a default argument,
// `SourcePlace::here()` takes the place of the call that left it out, as
// std::source_location::current() does; clang 14 cannot build the standard
// library's std::source_location of g++ 12, while both compilers know these
// builtins, so the fuzzing build compiles the same code.
struct SourcePlace {
    const char* file = "";
    uint32_t line = 0;

    static constexpr SourcePlace here(const char* file = __builtin_FILE(), uint32_t line = __builtin_LINE())
    {
        return {file, line};
    }
};
