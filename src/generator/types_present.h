#pragma once

#include "generation_run.h"

#include <bitset>
#include <cstddef>
#include <optional>

namespace quorvex::generator {

// The types that occur among a section's records, read in a first pass: a section that
// declares the bases of the types present writes them before its first entry. `typeOf`
// gives a record's type, or nothing for a type outside the section's list.
template <std::size_t N, class TypeOf>
std::bitset<N> typesPresent(const RecordSource& records, TypeOf typeOf) {
    std::bitset<N> present;
    records([&](const store::Record& r) {
        if (const std::optional<std::size_t> type = typeOf(r))
            present.set(*type);
    });
    return present;
}

} // namespace quorvex::generator
