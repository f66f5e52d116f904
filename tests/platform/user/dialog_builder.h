#pragma once

// Dialog templates built in memory, in the extended (DLGTEMPLATEEX) or the classic
// (DLGTEMPLATE) form, as a resource compiler lays them out.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace user_test {

inline constexpr WORD button_class = 0x0080;
inline constexpr WORD static_class = 0x0082;

struct ItemSpec {
    DWORD id;
    WORD class_ordinal;  // 0: class_name is used
    std::u16string text;
    DWORD style;
    short x, y, cx, cy;
    std::u16string class_name = {};
};

struct DialogSpec {
    DWORD style;
    short x, y, cx, cy;
    std::u16string title;
    WORD points = 0;  // with DS_SETFONT in style
    std::u16string face = {};
    std::vector<ItemSpec> items = {};
    DWORD ex_style = 0;
};

class DialogBytes {
public:
    DialogBytes(const DialogSpec& spec, bool extended = true);
    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(m_words.data()); }

private:
    void word(WORD value) { m_words.push_back(value); }
    void dword(DWORD value);
    void text(const std::u16string& value);
    void align();

    std::vector<std::uint16_t> m_words;
};

}  // namespace user_test
