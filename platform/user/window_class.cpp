/*
 * Registers window classes under their case-folded names and finds them by name or atom. Callers
 * get pointers into the map, whose nodes don't move when other classes come or go.
 */
#include "platform/user/window_class.h"

#include "platform/text/case_fold.h"

namespace platform::user {

ATOM ClassRegistry::add(const WNDCLASSW& window_class, ATOM fixed_atom) {
    if (!window_class.lpszClassName || IS_INTRESOURCE(window_class.lpszClassName) ||
        !window_class.lpfnWndProc || window_class.cbWndExtra < 0 || window_class.cbClsExtra < 0)
        return 0;
    const std::u16string_view name(window_class.lpszClassName);
    if (name.empty()) return 0;
    const std::u16string key = text::fold_case(name);
    if (m_classes.contains(key)) return 0;
    // The counter advances only when no fixed atom is given, so system classes with their own
    // atoms use up none of its numbers.
    WindowClass added{std::u16string(name),    fixed_atom ? fixed_atom : m_next_atom++,
                      window_class.style,      window_class.lpfnWndProc,
                      window_class.cbClsExtra, window_class.cbWndExtra,
                      window_class.hInstance,  window_class.hIcon,
                      window_class.hCursor,    window_class.hbrBackground};
    return m_classes.emplace(key, std::move(added)).first->second.atom;
}

const WindowClass* ClassRegistry::find(LPCWSTR name) const {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        // The map is ordered by name, so an atom is found by walking it.
        for (const auto& [key, window_class] : m_classes)
            if (window_class.atom == atom) return &window_class;
        return nullptr;
    }
    const auto it = m_classes.find(text::fold_case(name));
    return it == m_classes.end() ? nullptr : &it->second;
}

// The key is folded into a temporary before the erase, so the argument may be the registry's own
// entry; that reference is dead afterwards.
bool ClassRegistry::remove(const WindowClass& window_class) {
    return m_classes.erase(text::fold_case(window_class.name)) > 0;
}

}  // namespace platform::user
