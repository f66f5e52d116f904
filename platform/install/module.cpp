/*
 * Walks module_folders() in order, loads the first candidate that opens and returns the address of
 * the wanted symbol in it.
 */
#include "platform/install/module.h"

#include "platform/install/install_layout.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform::install {

Result<void*, std::string> module_entry_point(std::string_view module, const char* symbol) {
    std::string looked;
    std::string load_error;
    for (const std::filesystem::path& folder : module_folders()) {
        const std::filesystem::path candidate = folder / module;
        looked += (looked.empty() ? "" : ", ") + candidate.string();
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) continue;
        // RTLD_NOW makes a module with unresolved symbols fail here, where the next folder can
        // still be tried, and not at a later call.
        void* loaded = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (loaded == nullptr) {
            // Only the first load failure is kept; it is reported only if no later folder has a
            // module that loads.
            if (load_error.empty()) load_error = dlerror();
            continue;
        }
        void* address = dlsym(loaded, symbol);
        if (address == nullptr) return candidate.string() + " has no " + symbol;
        return address;
    }
    if (!load_error.empty()) return load_error;
    if (looked.empty())
        return std::string(module) + " cannot be found: the program's file is unknown";
    return std::string(module) + " is not installed: looked for " + looked;
}

}  // namespace platform::install
