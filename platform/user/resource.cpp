// The program's resources: a table of constant data the program registers once, read by the
// resource calls. The table is checked when registered, so later look-ups trust its shape.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "platform/kernel.h"
#include "platform/menu.h"
#include "user/resource_tables.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Holds the pointer given at registration, not a copy, so the table and the data it points to must
// stay in place while resource calls and handles use them. It is null until a registration
// succeeds.
std::atomic<const QvResourceTable*> g_table{nullptr};

// What an HICON stands for. The image points into the registered table and is not owned by the
// record.
struct IconRecord {
    const QvImageResource* image = nullptr;
};
// Allocated on first use and never deleted, so handles can still be looked up while static objects
// are being destroyed at exit. The other function-local tables here work the same way.
HandleTable<IconRecord>& Icons() {
    static auto* table = new HandleTable<IconRecord>(HandleKind::Icon);
    return *table;
}

// The found resources: what FindResourceW returned stands for one entry of the table.
struct ResourceRecord {
    const void* data = nullptr;
    DWORD size = 0;
};
HandleTable<ResourceRecord>& Found() {
    static auto* table = new HandleTable<ResourceRecord>(HandleKind::Resource);
    return *table;
}

// Guards both handle maps below; HandleFor takes it.
std::mutex& CacheMutex() {
    static auto* m = new std::mutex();
    return *m;
}
// One handle per resource, so repeated look-ups do not fill the tables.
std::map<const void*, uintptr_t>& IconHandles() {
    static auto* m = new std::map<const void*, uintptr_t>();
    return *m;
}
// Keyed by the address of a table entry, like the icon map. The two maps must stay apart, because
// one icon entry can have both an HICON from LoadIconW and an HRSRC from FindResourceW.
std::map<const void*, uintptr_t>& FoundHandles() {
    static auto* m = new std::map<const void*, uintptr_t>();
    return *m;
}

bool ValidItems(const QvMenuItemResource* items, size_t count, int depth) {
    if (count && !items)
        return false;
    // The top level is depth 0, so levels 0 to 8 pass and a popup at depth 9 is refused even when
    // empty. The limit also ends the recursion for a popup whose items lead back to itself, and so
    // bounds AppendItems later.
    if (depth > 8)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const QvMenuItemResource& item = items[i];
        // Only a separator may come without text; a popup entry needs its caption too.
        if (!(item.flags & MF_SEPARATOR) && !item.text)
            return false;
        if ((item.flags & MF_POPUP) && !ValidItems(item.popup, item.popupCount, depth + 1))
            return false;
    }
    return true;
}

// Accepts sides from 0 to 4096. Pixels may be null only when a side is 0: a 0 x 16 image passes
// without them, a 16 x 16 one does not.
bool ValidImages(const QvImageResource* images, size_t count) {
    if (count && !images)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (images[i].width < 0 || images[i].height < 0 || images[i].width > 4096 ||
            images[i].height > 4096 ||
            (!images[i].pixels && images[i].width > 0 && images[i].height > 0))
            return false;
    return true;
}

// Checks that an array is null only when its count is 0, and that the pointers inside the entries
// are there. Ids are not compared, so two entries may share one.
bool Valid(const QvResourceTable& t) {
    if (t.stringCount && !t.strings)
        return false;
    for (size_t i = 0; i < t.stringCount; ++i)
        if (!t.strings[i].text)
            return false;
    if (!ValidImages(t.icons, t.iconCount) || !ValidImages(t.bitmaps, t.bitmapCount))
        return false;
    if (t.acceleratorCount && !t.accelerators)
        return false;
    for (size_t i = 0; i < t.acceleratorCount; ++i)
        if (t.accelerators[i].count && !t.accelerators[i].entries)
            return false;
    if (t.menuCount && !t.menus)
        return false;
    for (size_t i = 0; i < t.menuCount; ++i)
        if (!ValidItems(t.menus[i].items, t.menus[i].count, 0))
            return false;
    if (t.menuBarCount && !t.menuBars)
        return false;
    for (size_t i = 0; i < t.menuBarCount; ++i)
        if (t.menuBars[i].count && !t.menuBars[i].buttons)
            return false;
    if (t.dialogCount && !t.dialogs)
        return false;
    for (size_t i = 0; i < t.dialogCount; ++i) {
        const QvDialogResource& d = t.dialogs[i];
        if (d.count && !d.items)
            return false;
        for (size_t j = 0; j < d.count; ++j)
            if (!d.items[j].className)
                return false;
    }
    return true;
}

// Scans in table order, so the first of several entries with the same id wins. An empty array may
// be null, as the loop then never touches it.
template <typename T>
const T* FindById(const T* items, size_t count, UINT id) {
    for (size_t i = 0; i < count; ++i)
        if (items[i].id == id)
            return &items[i];
    return nullptr;
}

// Resources are named by number (MAKEINTRESOURCEW); a name given as a string never matches.
bool IdOf(LPCWSTR name, UINT* id) {
    // A null name would pass IS_INTRESOURCE, since its upper bits are zero, and be looked up as id
    // 0; hence the separate test.
    if (!name || !IS_INTRESOURCE(name))
        return false;
    *id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    return true;
}

// Returns the cached handle for the key, or makes and remembers one.
uintptr_t HandleFor(std::map<const void*, uintptr_t>& handles, const void* key,
                    const std::function<uintptr_t()>& make) {
    // Held while make runs, so two threads asking for the same entry cannot create two handles.
    // For that reason make must not call HandleFor itself: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto it = handles.find(key);
    if (it != handles.end())
        return it->second;
    uintptr_t h = make();
    // A zero handle is not remembered, so the next call tries again.
    if (h)
        handles[key] = h;
    return h;
}

// Copies the items into the menu in order, building each submenu completely before it is attached
// to its parent.
void AppendItems(HMENU menu, const QvMenuItemResource* items, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const QvMenuItemResource& item = items[i];
        if (item.flags & MF_POPUP) {
            // If no submenu can be made, only this entry is left out and the rest of the menu is
            // still built.
            HMENU sub = CreatePopupMenu();
            if (!sub)
                continue;
            AppendItems(sub, item.popup, item.popupCount);
            // With MF_POPUP the id argument carries the submenu's handle, so the item's own id is
            // not used.
            AppendMenuW(menu, item.flags, reinterpret_cast<UINT_PTR>(sub), item.text);
        } else {
            AppendMenuW(menu, item.flags, item.id, item.text);
        }
    }
}

}  // namespace
}  // namespace qv

using namespace qv;

HINSTANCE QvProgramInstance() {
    // A token only: the resource calls accept it (or NULL) and never dereference it.
    return reinterpret_cast<HINSTANCE>(uintptr_t{0x10000});
}

// A table that fails the check leaves the earlier one in force. After a successful replacement,
// handles already given out still point into the earlier table.
bool QvRegisterResources(const QvResourceTable* table) {
    if (!table || !Valid(*table))
        return false;
    g_table.store(table);
    return true;
}

// Returns a pointer into the registered table, or null when there is no table or no such id.
const QvDialogResource* QvFindDialogResource(UINT id) {
    const QvResourceTable* t = g_table.load();
    return t ? FindById(t->dialogs, t->dialogCount, id) : nullptr;
}

const QvMenuBarResource* QvFindMenuBarResource(UINT id) {
    const QvResourceTable* t = g_table.load();
    return t ? FindById(t->menuBars, t->menuBarCount, id) : nullptr;
}

const QvImageResource* QvFindBitmapResource(UINT id) {
    const QvResourceTable* t = g_table.load();
    return t ? FindById(t->bitmaps, t->bitmapCount, id) : nullptr;
}

const QvImageResource* QvIconImage(HICON icon) {
    auto record = Icons().Get(reinterpret_cast<uintptr_t>(icon));
    return record ? record->image : nullptr;
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size) {
    const QvResourceTable* t = g_table.load();
    const QvStringResource* s = t ? FindById(t->strings, t->stringCount, id) : nullptr;
    if (!buffer || size <= 0)
        return 0;
    // Emptied before the look-up result is tested, so a missing id leaves an empty string and not
    // old contents.
    buffer[0] = 0;
    if (!s)
        return 0;
    size_t length = std::char_traits<char16_t>::length(s->text);
    // One place is kept for the terminator: with size 8, a string of 10 characters is cut to 7 and
    // the call returns 7. With size 1 only the terminator is written.
    size_t n = std::min<size_t>(length, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, s->text, n * sizeof(WCHAR));
    buffer[n] = 0;
    return static_cast<int>(n);
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    UINT id;
    const QvResourceTable* t = g_table.load();
    if (!t || !IdOf(name, &id))
        return nullptr;
    const QvImageResource* image = FindById(t->icons, t->iconCount, id);
    if (!image)
        return nullptr;
    // Repeated loads of one icon give the same handle. The lambda may capture by reference because
    // it runs, if at all, before HandleFor returns.
    uintptr_t h = HandleFor(IconHandles(), image, [&] {
        auto record = std::make_shared<IconRecord>();
        record->image = image;
        return Icons().Add(record);
    });
    return reinterpret_cast<HICON>(h);
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name) {
    UINT id;
    const QvResourceTable* t = g_table.load();
    if (!t || !IdOf(name, &id))
        return nullptr;
    const QvAcceleratorResource* a = FindById(t->accelerators, t->acceleratorCount, id);
    if (!a)
        return nullptr;
    // Unlike an icon, each call makes a new table with its own copy of the entries.
    auto table = std::make_shared<AcceleratorTable>();
    table->entries.assign(a->entries, a->entries + a->count);
    return reinterpret_cast<HACCEL>(AcceleratorTables().Add(table));
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
    UINT id;
    const QvResourceTable* t = g_table.load();
    if (!t || !IdOf(name, &id))
        return nullptr;
    const QvMenuResource* m = FindById(t->menus, t->menuCount, id);
    if (!m)
        return nullptr;
    // Nothing is cached here: each call builds a fresh menu, so changing one does not alter the
    // next one loaded.
    HMENU menu = CreatePopupMenu();
    if (menu)
        AppendItems(menu, m->items, m->count);
    return menu;
}

HRSRC FindResourceW(HINSTANCE, LPCWSTR name, LPCWSTR type) {
    UINT id;
    const QvResourceTable* t = g_table.load();
    if (!t || !IdOf(name, &id) || !IS_INTRESOURCE(type))
        return nullptr;
    const void* data = nullptr;
    DWORD size = 0;
    switch (reinterpret_cast<ULONG_PTR>(type)) {
        case 5:  // RT_DIALOG
            data = FindById(t->dialogs, t->dialogCount, id);
            // The size is that of the table's own struct; items, text or pixels it points to are
            // not counted. It is set even when the id is missing, but the null check on data
            // returns before it is used.
            size = sizeof(QvDialogResource);
            break;
        case 4:  // RT_MENU
            data = FindById(t->menus, t->menuCount, id);
            size = sizeof(QvMenuResource);
            break;
        case 2:  // RT_BITMAP
            data = FindById(t->bitmaps, t->bitmapCount, id);
            size = sizeof(QvImageResource);
            break;
        case 14:  // RT_GROUP_ICON
            data = FindById(t->icons, t->iconCount, id);
            size = sizeof(QvImageResource);
            break;
        case 9:  // RT_ACCELERATOR
            data = FindById(t->accelerators, t->acceleratorCount, id);
            size = sizeof(QvAcceleratorResource);
            break;
        case 6:  // RT_STRING
            data = FindById(t->strings, t->stringCount, id);
            size = sizeof(QvStringResource);
            break;
        default:
            break;
    }
    if (!data) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    // An entry's address belongs to one typed array, so the record cached for it always has the
    // right size.
    uintptr_t h = HandleFor(FoundHandles(), data, [&] {
        auto record = std::make_shared<ResourceRecord>();
        record->data = data;
        record->size = size;
        return Found().Add(record);
    });
    return reinterpret_cast<HRSRC>(h);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    auto record = Found().Get(reinterpret_cast<uintptr_t>(resource));
    // The HGLOBAL is the entry's address itself, which is why LockResource can return it
    // unchanged. The cast only fits the handle type; the data is still the program's constant
    // table.
    return record ? const_cast<void*>(record->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    auto record = Found().Get(reinterpret_cast<uintptr_t>(resource));
    return record ? record->size : 0;
}
