// vantrel: boots a simulated panel and runs the start-up launcher on it, or runs one of its
// commands on panel images.

#include "platform/authoring/commands.h"
#include "platform/check/check_command.h"
#include "platform/run/plain_run.h"

#include <csignal>
#include <span>
#include <string_view>
#include <vector>

namespace {

int run(std::span<const std::string_view> args) {
    namespace authoring = platform::authoring;
    if (!args.empty() && args.front() == "check")
        return platform::check::run_check_command(args.subspan(1));
    if (!args.empty() && args.front() == "init")
        return authoring::run_init_command(args.subspan(1));
    if (!args.empty() && args.front() == "shortcut")
        return authoring::run_shortcut_command(args.subspan(1));
    if (!args.empty() && args.front() == "attrib")
        return authoring::run_attrib_command(args.subspan(1));
    return platform::run::run_plain_command(args);
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away early (`| head`) makes the writes fail instead of ending the run in
    // the middle of a boot: the run goes on and reports the failed output with status 1.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return run(args);
}
