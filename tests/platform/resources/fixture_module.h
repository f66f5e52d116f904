/*
 * Gives the resource tests one shared way to reach the resources of the running program, with the
 * two language ids they look them up by.
 */
#pragma once

// The module that tests/data/resources/fixture.rc compiles to, built into this test program.
#include "platform/resources/program_module.h"

#include <gtest/gtest.h>

namespace resources_test {

inline constexpr WORD english = 1033;
inline constexpr WORD korean = 1042;

// Gives back an empty module on failure, so the reference stays valid and the calling test goes on
// to fail by itself.
inline const platform::resources::Module& fixture_module() {
    static const platform::resources::Module none;
    const auto& module = platform::resources::program_module();
    if (!module) {
        ADD_FAILURE() << module.error();
        return none;
    }
    EXPECT_FALSE(module->resources().empty())
        << "this test program has no resources: tests/CMakeLists.txt should call "
           "vantrel_add_resources(test_platform_resources data/resources/fixture.rc)";
    return *module;
}

}  // namespace resources_test
