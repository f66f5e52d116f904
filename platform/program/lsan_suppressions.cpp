// Leaks of libraries that are theirs to keep, which the sanitizer build would report, ending
// every run that meets them with a failure:
// - SDL keeps libdbus's process-wide state (for input methods) until the process ends, by
//   design: only the last user of libdbus may shut it down.
// - fontconfig's parser loses a few objects of its own while it reads the host's configuration
//   files, the first time a face outside the face map is looked for.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}
