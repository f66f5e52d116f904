#include "platform/devices/config_driver.h"

#include "platform/text/utf.h"

#include <winerror.h>

#include <cstring>

namespace platform::devices {

ConfigDriver::ConfigDriver(const ConfigDriverSettings& settings)
    : m_settings(settings), m_identity(text::from_utf8(settings.identity)) {}

BOOL ConfigDriver::control(OpenContext, const IoControlRequest& request) {
    switch (request.code) {
        case start_mode_code:
            return report_start_mode(request);
        case identity_code:
            return report_identity(request);
        default:
            return fail(ERROR_INVALID_PARAMETER);
    }
}

BOOL ConfigDriver::report_start_mode(const IoControlRequest& request) const {
    if (m_settings.refuse_start_mode) return fail(ERROR_GEN_FAILURE);
    if (request.bytes_returned == nullptr) return fail(ERROR_INVALID_PARAMETER);
    *request.bytes_returned = m_settings.start_mode;
    return TRUE;
}

BOOL ConfigDriver::report_identity(const IoControlRequest& request) const {
    if (m_settings.refuse_identity) return fail(ERROR_GEN_FAILURE);
    if (request.out_buffer == nullptr) return fail(ERROR_INVALID_PARAMETER);
    std::u16string answer = m_identity.substr(0, identity_length);
    if (answer.size() < identity_length) answer.push_back(u'\0');
    const std::size_t bytes = answer.size() * sizeof(char16_t);
    // The board writes regardless of the stated size; the buffer need not be aligned.
    std::memcpy(request.out_buffer, answer.data(), bytes);
    if (request.bytes_returned != nullptr) *request.bytes_returned = static_cast<DWORD>(bytes);
    return TRUE;
}

}  // namespace platform::devices
