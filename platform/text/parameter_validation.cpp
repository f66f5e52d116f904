#include "platform/text/parameter_validation.h"

#include "platform/fault.h"

#include <cerrno>
#include <string>
#include <utility>

namespace platform::text {

ParameterValidation::Handler ParameterValidation::set_handler(Handler handler) {
    return std::exchange(m_handler, handler);
}

void ParameterValidation::invalid_parameter(std::string_view routine, int error) const {
    if (m_handler != nullptr) {
        m_handler(nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    const std::string_view problem =
        error == ERANGE ? "buffer too small (ERANGE)" : "invalid argument (EINVAL)";
    throw Fault{FaultKind::invalid_parameter, std::string(routine) + ": " + std::string(problem)};
}

}  // namespace platform::text
