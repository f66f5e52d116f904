#include "platform/wine/x_input.h"

#include "platform/text/utf.h"

#include <winuser.h>

#include <array>
#include <utility>

namespace platform::wine {
namespace {

// The X key names of the keys a script names.
constexpr std::array<std::pair<unsigned, const char*>, 9> key_names = {{
    {VK_RETURN, "Return"},
    {VK_ESCAPE, "Escape"},
    {VK_TAB, "Tab"},
    {VK_SPACE, "space"},
    {VK_BACK, "BackSpace"},
    {VK_LEFT, "Left"},
    {VK_RIGHT, "Right"},
    {VK_UP, "Up"},
    {VK_DOWN, "Down"},
}};

std::vector<std::string> move_to(int x, int y) {
    return {"mousemove", std::to_string(x), std::to_string(y)};
}

struct Arguments {
    std::vector<std::string> operator()(const input::StylusDown& down) const {
        auto arguments = move_to(down.x, down.y);
        arguments.insert(arguments.end(), {"mousedown", "1"});
        return arguments;
    }
    std::vector<std::string> operator()(const input::StylusMove& move) const {
        return move_to(move.x, move.y);
    }
    std::vector<std::string> operator()(const input::StylusUp& up) const {
        auto arguments = move_to(up.x, up.y);
        arguments.insert(arguments.end(), {"mouseup", "1"});
        return arguments;
    }
    std::vector<std::string> operator()(const input::KeyPress& key) const {
        for (const auto& [virtual_key, name] : key_names) {
            if (virtual_key == key.virtual_key) return {"key", name};
        }
        return {"key", "0x" + to_hex(key.virtual_key)};
    }
    std::vector<std::string> operator()(const input::Character& character) const {
        return {"type", "--delay", "0", "--",
                text::to_utf8(std::u16string(1, character.code_unit))};
    }

    static std::string to_hex(unsigned value) {
        static constexpr char digits[] = "0123456789abcdef";
        std::string text;
        do {
            text.insert(text.begin(), digits[value % 16]);
            value /= 16;
        } while (value != 0);
        return text;
    }
};

}  // namespace

std::vector<std::string> xdotool_arguments(const input::InputEvent& event) {
    return std::visit(Arguments{}, event);
}

}  // namespace platform::wine
