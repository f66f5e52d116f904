#include "platform/modules/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace platform::modules {

namespace {

std::vector<std::string> candidates(std::string_view module) {
    std::vector<std::string> paths;
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length > 0) {
        std::string folder(program, static_cast<std::size_t>(length));
        folder.erase(folder.rfind('/') + 1);
        paths.push_back(folder + std::string(module));
        const std::filesystem::path installed =
            folder + VANTREL_INSTALLED_MODULE_FOLDER "/" + std::string(module);
        paths.push_back(installed.lexically_normal().string());
    }
    paths.push_back(std::string(VANTREL_MODULE_FOLDER "/").append(module));
    return paths;
}

}  // namespace

Result<void*, std::string> entry_point(std::string_view module, const char* symbol) {
    std::string problem;
    for (const std::string& candidate : candidates(module)) {
        void* loaded = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (loaded == nullptr) {
            problem = dlerror();
            continue;
        }
        void* address = dlsym(loaded, symbol);
        if (address == nullptr) return candidate + " has no " + symbol;
        return address;
    }
    return problem;
}

}  // namespace platform::modules
