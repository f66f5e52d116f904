#pragma once

#include <wingdi.h>

namespace platform::desktop {

// The code page of the Korean panels, whose shell speaks Korean.
inline constexpr unsigned korean_code_page = 949;

// A font of the shell's, in the face the panel's language reads best in: Korean panels draw
// Hangul in their own face, which a Latin face would take from a fallback of another design.
HFONT create_shell_font(unsigned code_page, int height, bool bold);

}  // namespace platform::desktop
