#include "platform/resources/program_module.h"

#include <cstddef>
#include <span>

// Defined by the file that vantrel_add_resources generates for the program. Weak, so that a
// program without resources links and sees them as null.
extern "C" {
extern const std::byte vantrel_resources_begin[] __attribute__((weak));
extern const std::byte vantrel_resources_end[] __attribute__((weak));
}

namespace platform::resources {
namespace {

std::span<const std::byte> embedded_bytes() {
    if (vantrel_resources_begin == nullptr || vantrel_resources_end == nullptr) return {};
    return {vantrel_resources_begin, vantrel_resources_end};
}

}  // namespace

const Result<Module>& program_module() {
    static const Result<Module> module = Module::parse(embedded_bytes());
    return module;
}

}  // namespace platform::resources
