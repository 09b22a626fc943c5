#pragma once

#include <string_view>

namespace quorvex::fuzz {

// A finding: says what broke and aborts, so that libFuzzer keeps the input as a crash and
// the corpus replay fails on it.
[[noreturn]] void finding(std::string_view what);

inline void check(bool holds, std::string_view what) {
    if (!holds)
        finding(what);
}

} // namespace quorvex::fuzz
