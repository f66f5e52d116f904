#include "support/faults.h"

namespace testing_support {

std::optional<platform::Fault> fault_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Fault& fault) {
        return fault;
    }
    return std::nullopt;
}

}  // namespace testing_support
