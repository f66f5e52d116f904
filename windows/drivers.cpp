// The panel's drivers, "ICF1:" and "HTM1:", answering as the panel's profile says, as the
// simulated panel's platform/devices answer; and the memory the program reserves, so that the
// reset word and a touch of a page it may not touch are seen.
#include "platform/devices/device_name.h"
#include "windows/device_part.h"
#include "windows/device_profile.h"
#include "windows/trace_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace vantrel::windows {
namespace {

constexpr DWORD start_mode_code = 1;
constexpr DWORD identity_code = 0x1100;
constexpr std::size_t identity_length = 36;
constexpr DWORD setup_code = 1;
constexpr std::uintptr_t setup_value = 0x00E01020;
constexpr DWORD map_code = 2;

enum class Driver { config, reset };

struct OpenDevice {
    std::u16string name;
    Driver driver;
    bool set_up = false;
    void* mapped = nullptr;  // the reset word's page, while this opening maps it
};

std::map<HANDLE, OpenDevice> open_devices;
// The bases of the regions the program reserved, for the map request and the faults.
std::set<std::uintptr_t> program_regions;
// The reset word's page while it is mapped, kept read-only so that a write to it is seen.
void* watched_page = nullptr;
bool stepping_over_write = false;

std::u16string units_of(const wchar_t* text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

std::string name_text(const std::u16string& name) {
    return std::string(name.begin(), name.end());
}

void record_io_control(const OpenDevice* device, DWORD code, bool ok) {
    if (!tracing()) return;
    Event event("ioctl");
    if (device == nullptr)
        event.null("device");
    else
        event.utf8("device", name_text(device->name));
    record(event.number("code", code).flag("ok", ok));
}

DWORD page_size() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

bool is_reservation_base(void* address) {
    return program_regions.contains(reinterpret_cast<std::uintptr_t>(address));
}

DWORD config_control(DWORD code, LPVOID out_buffer, LPDWORD bytes_returned) {
    const DeviceProfile& profile = device_profile();
    switch (code) {
        case start_mode_code:
            if (profile.icf.refuse_start_mode) return ERROR_GEN_FAILURE;
            if (bytes_returned == nullptr) return ERROR_INVALID_PARAMETER;
            *bytes_returned = profile.icf.start_mode;
            return ERROR_SUCCESS;
        case identity_code: {
            if (profile.icf.refuse_identity) return ERROR_GEN_FAILURE;
            if (out_buffer == nullptr) return ERROR_INVALID_PARAMETER;
            std::u16string answer = profile.icf.identity.substr(0, identity_length);
            if (answer.size() < identity_length) answer.push_back(u'\0');
            const std::size_t bytes = answer.size() * sizeof(char16_t);
            // The board writes regardless of the stated size.
            std::memcpy(out_buffer, answer.data(), bytes);
            if (bytes_returned != nullptr) *bytes_returned = static_cast<DWORD>(bytes);
            return ERROR_SUCCESS;
        }
        default:
            return ERROR_INVALID_PARAMETER;
    }
}

DWORD reset_control(OpenDevice& device, DWORD code, LPVOID in_buffer) {
    const DeviceProfile& profile = device_profile();
    switch (code) {
        case setup_code:
            if (profile.htm.refuse_setup) return ERROR_GEN_FAILURE;
            if (reinterpret_cast<std::uintptr_t>(in_buffer) != setup_value)
                return ERROR_INVALID_PARAMETER;
            device.set_up = true;
            return ERROR_SUCCESS;
        case map_code:
            if (profile.htm.refuse_map) return ERROR_GEN_FAILURE;
            if (!device.set_up) return ERROR_NOT_READY;
            if (!is_reservation_base(in_buffer)) return ERROR_INVALID_PARAMETER;
            if (profile.htm.leave_word_unmapped) return ERROR_SUCCESS;
            // Read-only: the program's write faults, and the watch sees what it wrote.
            if (VirtualAlloc(in_buffer, page_size(), MEM_COMMIT, PAGE_READONLY) == nullptr)
                return ERROR_GEN_FAILURE;
            device.mapped = in_buffer;
            watched_page = in_buffer;
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_PARAMETER;
    }
}

bool in_program_region(std::uintptr_t address, std::uintptr_t& base) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) == 0) return false;
    base = reinterpret_cast<std::uintptr_t>(info.AllocationBase);
    return program_regions.contains(base);
}

std::string hex_address(std::uintptr_t address) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "0x%llx", static_cast<unsigned long long>(address));
    return digits;
}

// The write to the read-only reset word is let through one instruction, then the word is read:
// 1 restarts the panel, as its board's register does.
LONG CALLBACK watch_memory(EXCEPTION_POINTERS* exception) {
    EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && stepping_over_write) {
        stepping_over_write = false;
        DWORD old = 0;
        if (watched_page != nullptr) {
            if (*static_cast<volatile DWORD*>(watched_page) == 1) end_with_reset("reset_driver");
            VirtualProtect(watched_page, page_size(), PAGE_READONLY, &old);
        }
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const bool write = record.ExceptionInformation[0] == 1;
    const std::uintptr_t address = record.ExceptionInformation[1];
    const auto page = reinterpret_cast<std::uintptr_t>(watched_page);
    if (watched_page != nullptr && write && address >= page && address < page + page_size()) {
        DWORD old = 0;
        VirtualProtect(watched_page, page_size(), PAGE_READWRITE, &old);
        stepping_over_write = true;
        exception->ContextRecord->EFlags |= 0x100;  // the trap flag: one instruction, then back
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    std::uintptr_t base = 0;
    if (!in_program_region(address, base)) return EXCEPTION_CONTINUE_SEARCH;
    // As the panel's address space words it: a refused touch of a readable page was a write.
    MEMORY_BASIC_INFORMATION info;
    VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info);
    const bool readable =
        info.State == MEM_COMMIT && (info.Protect & (PAGE_READONLY | PAGE_READWRITE)) != 0;
    const std::string detail =
        std::string(readable ? "write to " : "access to ") + hex_address(address) +
        " in the region reserved at " + hex_address(base) +
        (readable ? ", whose page is read-only" : ", whose page has no access");
    Event event("fault");
    ::vantrel::windows::record(event.utf8("kind", "access_violation").utf8("detail", detail));
    ExitProcess(fault_exit_code);
}

}  // namespace

bool is_device_name(const wchar_t* name) {
    return platform::devices::is_device_name(units_of(name));
}

HANDLE open_device(const wchar_t* name) {
    const std::u16string canonical = platform::devices::canonical_device_name(units_of(name));
    const DeviceProfile& profile = device_profile();
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_NOT_FOUND;
    std::optional<Driver> driver;
    if (canonical == u"ICF1:" && profile.icf.present) driver = Driver::config;
    if (canonical == u"HTM1:" && profile.htm.present) driver = Driver::reset;
    if (driver) {
        // A handle of the system's own, so that it is unique among the program's handles.
        handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (handle == nullptr) {
            handle = INVALID_HANDLE_VALUE;
            error = ERROR_DEVICE_NOT_AVAILABLE;
        } else {
            open_devices.emplace(handle, OpenDevice{canonical, *driver});
        }
    }
    if (tracing()) {
        Event event("open");
        record(
            event.utf8("device", name_text(canonical)).flag("ok", handle != INVALID_HANDLE_VALUE));
    }
    if (handle == INVALID_HANDLE_VALUE) SetLastError(error);
    return handle;
}

// The reset driver undoes its mapping when the handle it was made through closes; a 1 written
// meanwhile has restarted the panel already.
bool close_device(HANDLE handle) {
    const auto found = open_devices.find(handle);
    if (found == open_devices.end()) return false;
    if (void* mapped = found->second.mapped) {
        if (*static_cast<volatile DWORD*>(mapped) == 1) end_with_reset("reset_driver");
        if (watched_page == mapped) watched_page = nullptr;
        VirtualFree(mapped, page_size(), MEM_DECOMMIT);
    }
    open_devices.erase(found);
    ::CloseHandle(handle);
    return true;
}

void install_memory_watch() {
    AddVectoredExceptionHandler(1, watch_memory);
}

}  // namespace vantrel::windows

using namespace vantrel::windows;

extern "C" {

BOOL WINAPI DeviceDeviceIoControl(HANDLE device_handle, DWORD code, LPVOID in_buffer, DWORD,
                                  LPVOID out_buffer, DWORD, LPDWORD bytes_returned, LPOVERLAPPED) {
    const auto found = open_devices.find(device_handle);
    OpenDevice* device = found == open_devices.end() ? nullptr : &found->second;
    DWORD error = ERROR_INVALID_HANDLE;
    if (device != nullptr) {
        error = device->driver == Driver::config ? config_control(code, out_buffer, bytes_returned)
                                                 : reset_control(*device, code, in_buffer);
    }
    record_io_control(device, code, error == ERROR_SUCCESS);
    if (error == ERROR_SUCCESS) return TRUE;
    SetLastError(error);
    return FALSE;
}

LPVOID WINAPI DeviceVirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection) {
    LPVOID region = VirtualAlloc(address, size, type, protection);
    if (region != nullptr && (type & MEM_RESERVE) != 0)
        program_regions.insert(reinterpret_cast<std::uintptr_t>(region));
    return region;
}

BOOL WINAPI DeviceVirtualFree(LPVOID address, SIZE_T size, DWORD type) {
    const BOOL freed = VirtualFree(address, size, type);
    if (freed && (type & MEM_RELEASE) != 0) {
        program_regions.erase(reinterpret_cast<std::uintptr_t>(address));
        if (watched_page == address) watched_page = nullptr;
    }
    return freed;
}

}  // extern "C"
