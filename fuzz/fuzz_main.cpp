// The libFuzzer program of one target, the one QUORVEX_FUZZ_TARGET names.

#include "targets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto run = [] {
        for (const auto& target : quorvex::fuzz::kTargets)
            if (target.name == QUORVEX_FUZZ_TARGET)
                return target.run;
        std::abort();
    }();
    return run(data, size);
}
