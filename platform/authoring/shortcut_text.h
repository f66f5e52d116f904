#pragma once

#include "platform/result.h"

#include <span>
#include <string>
#include <string_view>

namespace platform::text {
class CodePage;
}

namespace platform::authoring {

// Why a shortcut is not written: a sentence naming the part of it at fault.
struct ShortcutRefusal {
    std::string reason;
};

// The shell's text shortcut to target with its parameters, as the launcher writes its own: the
// count of the command's characters (UTF-16 units) in decimal, "#", the command (the target in
// double quotes, then each parameter after a single space) and a terminating zero, all converted
// to the code page. Refused, naming the first character at fault: an empty target, a target
// holding a double quote (the shell's quoted path would end there), a control character (a line
// end, say) anywhere, a character the code page cannot hold, or a shortcut longer than the
// desktop reads.
Result<std::string, ShortcutRefusal> shortcut_bytes(std::u16string_view target,
                                                    std::span<const std::u16string> parameters,
                                                    const text::CodePage& code_page);

}  // namespace platform::authoring
