#pragma once

#include "platform/result.h"
#include "platform/wine/process_group.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::wine {

// The folder the run's Wine lives in: $XDG_CACHE_HOME/vantrel/wine (~/.cache/vantrel/wine).
// Empty when neither $XDG_CACHE_HOME nor $HOME says where.
std::filesystem::path wine_folder();

// The Wine prefix of the user's runs, made once with wineboot and kept. Runs share it, each with
// a drive of its own and a Wine desktop of its own on its own X server, and one Wine server; the
// last run out ends Wine's programs. Wine's own files of the server (its socket, its lock) are
// kept in the folder too, not in /tmp.
class WinePrefix {
public:
    // Takes the prefix, waiting for a run that makes it while still_waiting() says to; makes it
    // with wineboot on the X server of the display when it is not made yet, or was left half
    // made. Or why it could not.
    // Runs on screens of other sizes take turns: Wine keeps one size of the screen for the prefix.
    static Result<WinePrefix> take(const std::filesystem::path& folder, ProcessGroup& group,
                                   const std::string& display, const std::string& screen,
                                   const std::function<bool()>& still_waiting);
    WinePrefix(WinePrefix&& other) noexcept;
    WinePrefix& operator=(WinePrefix&&) = delete;
    ~WinePrefix();

    // What a Wine program of the run needs in its environment.
    std::vector<std::string> environment(const std::string& display) const;
    // Lays the folder out as a drive of the prefix of its own, the one the run's storage is on:
    // its letter, or why there is none.
    Result<char> map_drive(const std::filesystem::path& folder);
    // Ends every program of the prefix, with their server, and waits for them.
    void end_programs(ProcessGroup& group, const std::string& display);
    // The same when no other run holds the prefix.
    void end_last(ProcessGroup& group, const std::string& display);

private:
    WinePrefix(std::filesystem::path folder, int lock)
        : m_folder(std::move(folder)), m_lock(lock) {}
    std::filesystem::path prefix() const { return m_folder / "prefix"; }

    std::filesystem::path m_folder;
    int m_lock = -1;
    int m_screen_lock = -1;
    std::filesystem::path m_drive_link;
};

}  // namespace platform::wine
