#pragma once

#include <windef.h>

#include <optional>
#include <string>

namespace platform::shell {

// One ShellExecuteEx as the program filled it in, texts copied (absent for a null pointer),
// and what the shell made of it.
struct ShellRequest {
    DWORD size = 0;
    ULONG mask = 0;
    HWND window = nullptr;
    std::optional<std::u16string> verb;
    std::optional<std::u16string> file;
    std::optional<std::u16string> parameters;
    std::optional<std::u16string> directory;
    int show = 0;
    LPVOID id_list = nullptr;
    std::optional<std::u16string> class_name;  // read only with SEE_MASK_CLASSNAME
    HKEY class_key = nullptr;
    DWORD hot_key = 0;
    HANDLE icon = nullptr;

    std::optional<std::u16string> resolved;  // the panel path looked up for file
    bool ok = false;
    bool host_started = false;
};

}  // namespace platform::shell
