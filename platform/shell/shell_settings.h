#pragma once

namespace platform::shell {

struct ShellSettings {
    bool run_host_programs = false;
};

}  // namespace platform::shell
