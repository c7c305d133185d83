// Window classes: registered by name, compared without regard to ASCII case.
#include <algorithm>

#include "platform/kernel.h"
#include "user/class_lookup.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Keeps the registered window classes as a list in the shared window state and searches it by
// name, folding only a to z. Registering, unregistering and querying each take the state lock and
// then use the same lookup, which expects that lock to be held. Windows share ownership of their
// class, and a class still used by one cannot be unregistered.
char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

// The loop stops at the first difference or at the end of b, so nothing past b's terminator is
// read: "abc" against "ab" fails at index 2.
bool SameName(const std::u16string& a, LPCWSTR b) {
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == 0 || Upper(a[i]) != Upper(b[i]))
            return false;
    return b[i] == 0;
}

}  // namespace

std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name) {
    // An integer atom is not a pointer to text, so it must be turned away before the comparison
    // reads through it.
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    for (auto& c : State().classes)
        if (SameName(c->name, name))
            return c;
    return nullptr;
}

}  // namespace qv

using namespace qv;

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !windowClass->lpfnWndProc || windowClass->lpszClassName[0] == 0 ||
        windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lock = LockState();
    // The lock stays held from this check to the push_back, so two threads cannot both register
    // one name.
    if (FindClassLocked(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = windowClass->lpszClassName;
    c->info = *windowClass;
    c->info.lpszClassName = nullptr;  // the caller's string need not outlive the call
    c->info.lpszMenuName = nullptr;
    State().classes.push_back(c);
    return static_cast<ATOM>(0xC000 + State().classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    auto lock = LockState();
    auto c = FindClassLocked(className);
    if (!c)
        return FALSE;
    bool used = false;
    State().windows.ForEach([&](uintptr_t, const std::shared_ptr<Window>& w) {
        if (w->cls == c)
            used = true;
    });
    if (used)
        return FALSE;
    auto& classes = State().classes;
    classes.erase(std::find(classes.begin(), classes.end(), c));
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass) {
    auto lock = LockState();
    auto c = FindClassLocked(className);
    if (!c || !windowClass)
        return FALSE;
    *windowClass = c->info;
    // The stored name pointer was cleared at registration, so the caller gets its own string back.
    windowClass->lpszClassName = className;
    return TRUE;
}
