#pragma once

#include "platform/resources/res_file.h"
#include "platform/resources/result.h"

namespace platform::resources {

// The resources that vantrel_add_resources (cmake/Resources.cmake) built into the running
// program, read once. A program built without resources has an empty module.
const Result<Module>& program_module();

}  // namespace platform::resources
