#include "platform/shell/shell.h"

#include "platform/storage/storage.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"

#include <fileapi.h>

namespace platform::shell {
namespace {

std::optional<std::u16string> copy_text(const char16_t* text) {
    if (text == nullptr) return std::nullopt;
    return std::u16string(text);
}

ShellRequest copy_request(const SHELLEXECUTEINFO& info) {
    ShellRequest request;
    request.size = info.cbSize;
    request.mask = info.fMask;
    request.window = info.hwnd;
    request.verb = copy_text(info.lpVerb);
    request.file = copy_text(info.lpFile);
    request.parameters = copy_text(info.lpParameters);
    request.directory = copy_text(info.lpDirectory);
    request.show = info.nShow;
    request.id_list = info.lpIDList;
    // Without the mask bit the member is not the caller's to fill, so it may hold anything.
    if ((info.fMask & SEE_MASK_CLASSNAME) != 0) request.class_name = copy_text(info.lpClass);
    request.class_key = info.hkeyClass;
    request.hot_key = info.dwHotKey;
    request.icon = info.hIcon;
    return request;
}

}  // namespace

std::u16string resolve_program_path(std::u16string_view file) {
    if (file.find(u'\\') == std::u16string_view::npos) return u"\\Windows\\" + std::u16string(file);
    if (file.starts_with(u'\\')) return std::u16string(file);
    return u"\\" + std::u16string(file);
}

bool is_panel_shell(std::u16string_view resolved) {
    return text::compare_no_case(resolved, u"\\Windows\\explorer.exe") == 0;
}

Shell::Shell(const ShellSettings& settings, storage::Storage& storage, trace::Trace& trace)
    : m_settings(settings), m_storage(storage), m_trace(trace) {}

Error Shell::execute(SHELLEXECUTEINFO* info) {
    if (info == nullptr) return Error::invalid_parameter;
    ShellRequest request = copy_request(*info);
    Error error = Error::none;
    if (info->cbSize != sizeof(SHELLEXECUTEINFO) || !request.file) {
        error = Error::invalid_parameter;
    } else {
        request.resolved = resolve_program_path(*request.file);
        const DWORD attributes = m_storage.attributes(*request.resolved);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            error = Error::file_not_found;
        }
    }
    request.ok = error == Error::none;
    request.host_started = request.ok && m_settings.run_host_programs &&
                           !is_panel_shell(*request.resolved) && start_on_host(request);
    // No process handle to give: the program runs on its own.
    info->hProcess = nullptr;

    m_trace.record({{"event", "shell_execute"},
                    {"file", trace::text_value(info->lpFile)},
                    {"parameters", trace::text_value(info->lpParameters)},
                    {"directory", trace::text_value(info->lpDirectory)},
                    {"verb", trace::text_value(info->lpVerb)},
                    {"show", info->nShow},
                    {"mask", info->fMask},
                    {"ok", request.ok},
                    {"host_started", request.host_started}});
    m_requests.push_back(std::move(request));
    return error;
}

bool Shell::wait_for_last_program(const Idle& idle) {
    if (m_requests.empty() || !m_requests.back().host_started) return true;
    HostProcess& process = m_host_processes.back();
    bool ended_by_panel = false;
    while (!process.exit_status()) {
        if (!idle(host_program_poll)) {
            process.end();
            ended_by_panel = true;
        }
    }
    m_trace.record({{"event", "host_program_end"},
                    {"file", text::to_utf8(*m_requests.back().resolved)},
                    {"status", *process.exit_status()},
                    {"ended_by_panel", ended_by_panel}});
    return !ended_by_panel;
}

bool Shell::start_on_host(const ShellRequest& request) {
    const auto program = m_storage.open_program(*request.resolved);
    if (!program) return false;
    std::optional<std::string> command_line;
    if (request.parameters) command_line = text::to_utf8(*request.parameters);
    std::optional<HostProcess> process =
        HostProcess::start(*program, text::to_utf8(*request.resolved), command_line);
    if (!process) return false;
    m_host_processes.push_back(std::move(*process));
    return true;
}

}  // namespace platform::shell
