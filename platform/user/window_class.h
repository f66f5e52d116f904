#pragma once

#include <winuser.h>

#include <map>
#include <string>
#include <string_view>

namespace platform::user {

// What RegisterClassW was given, under the name it was given.
struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

// A class the system provides to every program (registered with CS_GLOBALCLASS): the window
// manager's own, the controls' and the common dialogs'. Each is described beside its window
// procedure.
struct SystemClass {
    const char16_t* name = nullptr;
    WNDPROC proc = nullptr;
    UINT style = 0;
    int window_extra = 0;
    // A system colour's index + 1, as WNDCLASSW's brush takes one; 0 erases nothing.
    int background_color = 0;
    // The classes that templates name by number have fixed atoms; 0 takes the next free one.
    ATOM atom = 0;
};

// The registered classes, found by name without regard to case or by atom. A class stays at
// the same address while it is registered, so windows keep a pointer to theirs.
class ClassRegistry {
public:
    // The new class's atom; 0 when the name is empty or taken, or there is no procedure. The
    // system's own classes have fixed atoms (the dialog class is 0x8002).
    ATOM add(const WNDCLASSW& window_class, ATOM fixed_atom = 0);
    // A class name argument: an atom made with MAKEINTRESOURCE, or a name.
    const WindowClass* find(LPCWSTR name) const;
    bool remove(const WindowClass& window_class);

private:
    std::map<std::u16string, WindowClass> m_classes;  // by case-folded name
    ATOM m_next_atom = 0xC000;
};

}  // namespace platform::user
