#include "fuzz/support/require.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {
namespace {

void (*failure_cleanup)() = nullptr;

}  // namespace

void fail(std::string_view property) {
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    if (failure_cleanup != nullptr) failure_cleanup();
    std::abort();
}

void at_failure(void (*cleanup)()) {
    failure_cleanup = cleanup;
}

}  // namespace fuzzing
