// SDL keeps libdbus's process-wide state (for input methods) until the process ends, by design:
// only the last user of libdbus may shut it down. The sanitizer build would report it as a leak
// and end every run that opened a window with a failure.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
