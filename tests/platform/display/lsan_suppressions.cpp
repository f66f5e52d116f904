// SDL keeps libdbus's process-wide state (for input methods) until the process ends, by design:
// only the last user of libdbus may shut it down. The sanitizer build would report it as a leak
// of every test that opens a window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
