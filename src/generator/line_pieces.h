#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvex::generator {

// One output line from its pieces, joined with nothing between them.
inline std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string s;
    for (auto p : pieces)
        s.append(p);
    return s;
}

} // namespace quorvex::generator
