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

inline void DialogBytes::dword(DWORD value) {
    word(static_cast<WORD>(value & 0xFFFF));
    word(static_cast<WORD>(value >> 16));
}

inline void DialogBytes::text(const std::u16string& value) {
    for (char16_t unit : value) word(unit);
    word(0);
}

inline void DialogBytes::align() {
    if (m_words.size() % 2) word(0);
}

inline DialogBytes::DialogBytes(const DialogSpec& spec, bool extended) {
    if (extended) {
        word(1);
        word(0xFFFF);
        dword(0);
        dword(spec.ex_style);
        dword(spec.style);
    } else {
        dword(spec.style);
        dword(spec.ex_style);
    }
    word(static_cast<WORD>(spec.items.size()));
    for (short value : {spec.x, spec.y, spec.cx, spec.cy}) word(static_cast<WORD>(value));
    word(0);  // no menu
    word(0);  // the dialog class
    text(spec.title);
    if (spec.style & DS_SETFONT) {
        word(spec.points);
        if (extended) {
            word(FW_NORMAL);
            word(0x0100);  // upright, character set 1
        }
        text(spec.face);
    }
    for (const ItemSpec& item : spec.items) {
        align();
        if (extended) {
            dword(0);
            dword(0);
            dword(item.style);
        } else {
            dword(item.style);
            dword(0);
        }
        for (short value : {item.x, item.y, item.cx, item.cy}) word(static_cast<WORD>(value));
        if (extended)
            dword(item.id);
        else
            word(static_cast<WORD>(item.id));
        if (item.class_ordinal) {
            word(0xFFFF);
            word(item.class_ordinal);
        } else {
            text(item.class_name);
        }
        text(item.text);
        word(0);  // no creation data
    }
}

}  // namespace user_test
