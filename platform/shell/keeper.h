#pragma once

#include <signal.h>

namespace platform::shell {

// A host program runs under a keeper: a child of the panel that starts it and is the child
// subreaper of everything below it, so that what leaves the program's session or group, or loses
// its parent, still has the keeper as an ancestor and is ended with it. The keeper is a process of
// its own because the subreaper mark is the whole process's: on the panel it would adopt the
// orphans of any child of the panel (a screenshot helper, a test's X server), which could not be
// told from the program's. A cgroup would hold them too, but only where the user may make one.
// Only the keeper waits for its children, so the ID of each stays that child's until the keeper
// itself has reaped it.

// What the keeper gets from the panel, all made before the fork.
struct KeeperStart {
    int program;               // the file to run
    char* const* arguments;    // the program's arguments, its name first
    int report;                // where a start that fails writes its errno
    int requests;              // the keeper's end of the panel's requests
    sigset_t program_signals;  // the signal mask the program starts with
};

// The panel's requests, a byte each. When the panel's end closes, the keeper goes and leaves the
// program to run on its own.
inline constexpr char keeper_start = 's';
inline constexpr char keeper_end = 'e';

// The keeper's exit status is the program's: its exit code, or 128 + the signal that ended it.
// It waits for keeper_start, which the panel sends once it can tell the keeper apart from any
// later process of the same ID, then starts the program; it exits when the program has ended,
// or once everything below it has ended after keeper_end. Runs in the child of a fork, with
// every signal blocked, and makes async-signal-safe calls only.
[[noreturn]] void run_keeper(const KeeperStart& start);

}  // namespace platform::shell
