#pragma once

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

// The bytes of a golden file. A missing golden file fails the test; it is never written.
inline std::string golden(const std::string& name) {
    const std::string path = std::string(QUORVEX_GOLDEN_DIR) + "/" + name;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << "golden file missing: " << path;
        return {};
    }
    return readBytes(path);
}
