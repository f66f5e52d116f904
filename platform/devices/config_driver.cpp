#include "platform/devices/config_driver.h"

#include "platform/text/utf.h"

#include <cstring>

namespace platform::devices {

ConfigDriver::ConfigDriver(const ConfigDriverSettings& settings)
    : m_settings(settings), m_identity(text::from_utf8(settings.identity)) {}

Error ConfigDriver::control(OpenContext, const IoControlRequest& request) {
    switch (request.code) {
        case start_mode_code:
            return report_start_mode(request);
        case identity_code:
            return report_identity(request);
        default:
            return Error::invalid_parameter;
    }
}

Error ConfigDriver::report_start_mode(const IoControlRequest& request) const {
    if (m_settings.refuse_start_mode) return Error::general_failure;
    if (request.bytes_returned == nullptr) return Error::invalid_parameter;
    *request.bytes_returned = m_settings.start_mode;
    return Error::none;
}

Error ConfigDriver::report_identity(const IoControlRequest& request) const {
    if (m_settings.refuse_identity) return Error::general_failure;
    if (request.out_buffer == nullptr) return Error::invalid_parameter;
    std::u16string answer = m_identity.substr(0, identity_length);
    if (answer.size() < identity_length) answer.push_back(u'\0');
    const std::size_t bytes = answer.size() * sizeof(char16_t);
    // The board writes regardless of the stated size; the buffer need not be aligned.
    std::memcpy(request.out_buffer, answer.data(), bytes);
    if (request.bytes_returned != nullptr) *request.bytes_returned = static_cast<DWORD>(bytes);
    return Error::none;
}

}  // namespace platform::devices
