#pragma once

#include <wingdi.h>

namespace platform::gdi {
class Gdi;
}

namespace platform::desktop {

// A font of the shell's, in the face the panel's language reads best in: Korean panels draw
// Hangul in their own face, which a Latin face would take from a fallback of another design.
HFONT create_shell_font(gdi::Gdi& gdi, unsigned code_page, int height, bool bold);

}  // namespace platform::desktop
