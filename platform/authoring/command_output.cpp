#include "platform/authoring/command_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::authoring {

int fail(std::string_view command, const std::string& message, int status) {
    std::cerr << "vantrel " << command << ": " << message << "\n";
    return status;
}

int fail_usage(std::string_view command, const std::string& message) {
    return fail(command, message + " (see vantrel " + std::string(command) + " --help)",
                exit_usage);
}

int finish(std::string_view command, int status) {
    std::cout.flush();
    if (!std::cout || std::fclose(stdout) != 0)
        return fail(command,
                    std::string("cannot write to standard output: ") + std::strerror(errno),
                    exit_output);
    return status;
}

}  // namespace platform::authoring
