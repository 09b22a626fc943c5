/*
 * Runs guarded() over a table of throwing actions and checks that nothing escapes and that each
 * failure leaves exactly one error containing the expected text.
 */
#include "editors/action_guard.h"

#include "generator/conversion_error.h"
#include "store/store_error.h"

#include "fake_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using quorvex::editors::guarded;

// Whatever ends a user action is reported as a run-time error, and the program goes on.
TEST(ActionGuard, ReportsEveryFailureAndGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> action;
        QString reported; // contained in the report
    };
    const Case cases[] = {
        {"a failed file step",
         [] {
             throw quorvex::store::StoreError("Read record", "CfgInfoTemp.DAT",
                                              "Input/output error");
         },
         "CfgInfoTemp.DAT"},
        {"no memory for the action", [] { throw std::bad_alloc(); }, "Out of memory"},
        {"a failure of the standard library",
         [] { throw std::length_error("basic_string::_M_create"); }, "basic_string::_M_create"},
        {"a failure of no known kind", [] { throw 42; }, "Unexpected failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case keeps the expected count at one; a shared one would hold
        // two errors by the second case.
        FakeServices services;
        EXPECT_NO_THROW(guarded(services, c.action));
        // This has to be an ASSERT because the next line reads errors[0], which an empty list does
        // not have.
        ASSERT_EQ(services.errors.size(), 1);
        EXPECT_TRUE(services.errors[0].contains(c.reported)) << services.errors[0].toStdString();
    }
}
