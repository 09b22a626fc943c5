/*
 * Prints the message to stderr, flushed first because abort() need not flush open streams.
 */
#include "finding.h"

#include <cstdio>
#include <cstdlib>

namespace quorvex::fuzz {

void finding(std::string_view what) {
    std::fprintf(stderr, "finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace quorvex::fuzz
