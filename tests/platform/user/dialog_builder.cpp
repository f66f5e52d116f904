#include "dialog_builder.h"

namespace user_test {

void DialogBytes::dword(DWORD value) {
    word(static_cast<WORD>(value & 0xFFFF));
    word(static_cast<WORD>(value >> 16));
}

void DialogBytes::text(const std::u16string& value) {
    for (char16_t unit : value) word(unit);
    word(0);
}

void DialogBytes::align() {
    if (m_words.size() % 2) word(0);
}

DialogBytes::DialogBytes(const DialogSpec& spec, bool extended) {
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
