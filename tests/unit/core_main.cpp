#include "lock_holder.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
    // The other copy of the program that the lock tests start on some systems.
    if (argc == 3 && std::strcmp(argv[1], kHoldLockArgument) == 0)
        return holdLockUntilKilled(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
