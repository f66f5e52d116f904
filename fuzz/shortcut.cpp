// Arbitrary files read as desktop shortcuts, and their programs' names fitted as icon labels:
// reading never fails hard, what it gives holds together, and a label stays in its lines.
#include "platform/desktop/icon_layout.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/text/code_page.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "shortcut: %s\n", what);
    std::abort();
}

int measure(std::u16string_view text) {
    return static_cast<int>(text.size()) * 6;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::text::CodePage code_pages[] = {platform::text::CodePage(1252),
                                                          platform::text::CodePage(949),
                                                          platform::text::CodePage(65001)};
    if (size == 0) return 0;
    const auto& code_page = code_pages[data[0] % std::size(code_pages)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto read = platform::desktop::read_shortcut(bytes, code_page);
    if (!read) return 0;
    if (read->program.empty()) fail("a shortcut read with no program");
    if (read->parameters && (read->parameters->empty() || read->parameters->front() == u' '))
        fail("parameters that are empty or begin with a space");

    const int max_width = 6 * (1 + data[0] % 16);
    const auto lines = platform::desktop::fit_label(read->program, max_width, 2, measure);
    if (lines.size() > 2) fail("a label of more than two lines");
    for (const auto& line : lines) {
        // A line wider than the room holds one character, or a surrogate pair, at most.
        if (measure(line) > max_width && line.size() > 2 && line != u"...") fail("a line too wide");
    }
    return 0;
}
