#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>

namespace platform::install {

// The program's own modules are shared objects built beside it (vantrel_window.so and the
// like), each holding the code that needs libraries a run should map only once it uses them.
// A module is loaded on first use and stays loaded for the rest of the run: what it makes runs
// its code.

// The address of the module's entry point named symbol, the module looked for in the folders of
// module_folders(), beside the program first; else why there is none, naming every
// place looked in when the module is in none.
Result<void*, std::string> module_entry_point(std::string_view module, const char* symbol);

// The entry point as the function it is.
template <class Function>
Result<Function*, std::string> module_entry(std::string_view module, const char* symbol) {
    Result<void*, std::string> found = module_entry_point(module, symbol);
    if (!found) return found.error();
    return reinterpret_cast<Function*>(*found);
}

}  // namespace platform::install
