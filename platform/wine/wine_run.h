#pragma once

#include "platform/input/script.h"
#include "platform/panel/profile.h"
#include "platform/result.h"
#include "platform/storage/storage.h"
#include "platform/trace/trace.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::wine {

// How a boot under Wine ended, as far as its trace cannot tell.
struct WineBootEnd {
    int number = 1;
    storage::Storage& storage;  // the copy of the panel's storage the launcher worked on
    input::InputEnd input = input::InputEnd::not_ended;  // why the panel was switched off
    bool for_screenshot = false;                         // headless with a screenshot and no script
    int signal = 0;                                      // the signal that stopped the run, or 0
};

// A boot of the panel with the Windows build of the launcher under Wine instead of on the
// simulated panel: the same panel, input and screenshots; the trace of each boot handed to the
// caller's listeners as the panel's own would be.
struct WineRun {
    const Profile& profile;
    std::u16string command_line;
    int boots = 1;
    std::optional<input::Script> script;
    std::optional<std::filesystem::path> screenshot;
    // Receives the panel's storage as the run left it; must not exist yet.
    std::optional<std::filesystem::path> storage_copy;
    // A boot begins on its trace: the caller adds its listeners and records the boot. An error
    // (the trace could not take it) stops the run.
    std::function<std::string(int number, const std::u16string& command_line, trace::Trace& trace)>
        boot_begins;
    // A boot has ended, its trace complete; an error (the summary could not be written) stops
    // the run.
    std::function<std::string(const WineBootEnd& end)> boot_ends;
    // The signal that asks the run to stop, or 0; and a wait that a stop cuts short.
    std::function<int()> stop_signal;
    std::function<void(std::chrono::milliseconds)> wait;
};

struct WineFailure {
    std::string message;
    int status = 2;
};

// What the run cannot go without, looked at before anything is started or written: Wine, the
// X server, xdotool for a script's input and xwd for a screenshot (each named by the Debian
// package that brings it), Vantrel.exe beside the program, a storage copy's place. An empty
// message when nothing is missing.
WineFailure missing_for_wine(const std::optional<input::Script>& script, bool screenshot,
                             const std::optional<std::filesystem::path>& storage_copy);

// The boots, until the launcher ends without a reset or the boots asked for are done: the last
// boot's status, or 128 + the signal that stopped the run; or why the run failed.
Result<int, WineFailure> run_on_wine(WineRun& run);

// Where Vantrel.exe is looked for: beside the program (where the build puts a link to
// build-windows/Vantrel.exe), then in its installation's lib/vantrel.
std::optional<std::filesystem::path> find_windows_launcher();

}  // namespace platform::wine
