/*
 * Builds the version line from literals the compiler joins, so VANTREL_VERSION must itself be a
 * string literal.
 */
#include "platform/boot/version.h"

namespace platform::boot {

std::string version_text() {
    return "vantrel " VANTREL_VERSION "\n";
}

}  // namespace platform::boot
