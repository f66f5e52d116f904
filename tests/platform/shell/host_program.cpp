#include "host_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace shell_testing {

void write_reporting_program(const std::filesystem::path& program) {
    // Started from a descriptor, a script is named /dev/fd/N to its interpreter: the report's
    // place is written in.
    std::ofstream(program) << "#!/bin/sh\n"
                              "session=$(cut -d' ' -f6 /proc/$$/stat)\n"
                              "[ \"$session\" = \"$$\" ] && own=own-session\n"
                              "printf '%s|%s|%s|%s' \"$#\" \"$1\" \"$(readlink /proc/$$/fd/0)\" "
                              "\"$own\" > '"
                           << program.string() << ".ran'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

void write_program_with_descendant(const std::filesystem::path& program, const std::string& start) {
    const std::string pid_file = program.string() + ".pid";
    std::ofstream(program) << "#!/bin/bash\n"
                              "descendant='trap \"\" TERM; echo $$ > \""
                           << pid_file << ".part\" && mv \"" << pid_file << ".part\" \"" << pid_file
                           << "\"; exec sleep 30'\n"
                           << start << "\nexec sleep 30\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

std::optional<std::string> report_of(const std::filesystem::path& program) {
    std::ifstream report(program.string() + ".ran");
    if (!report) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(report), {});
}

}  // namespace shell_testing
