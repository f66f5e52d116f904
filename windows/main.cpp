// The program's entry: the device part is set up from the panel's profile, then the launcher
// runs as the panel runs it, and its exit code ends the trace.
#include "windows/device_part.h"
#include "windows/device_profile.h"
#include "windows/trace_writer.h"

#include <cstdio>
#include <string>

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int show) {
    using namespace vantrel::windows;
    std::string error;
    if (!load_device_profile(mutable_device_profile(), error) || !open_trace(error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 2;
    }
    install_memory_watch();
    install_window_hooks();
    const int code = AfxWinMain(instance, nullptr, command_line, show);
    Event event("exit");
    record(event.number("code", code));
    return code;
}
