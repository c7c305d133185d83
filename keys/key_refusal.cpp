/*
 * Prints a refusal at most once per path in a process: the path goes into a shared set under a
 * lock, and only a newly added one leads to a message, its UTF-16 texts converted to UTF-8.
 */
#include "keys/key_refusal.h"

#include <errno.h>
#include <platform/kernel.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace {

std::string Utf8(const std::u16string& text) {
    // The explicit length keeps a terminator out of the count: 中国, two units, measures six bytes.
    // Empty or failed conversions give an empty string.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                            bytes, nullptr, nullptr);
    }
    return out;
}

// A device path as the host writes it.
std::string HostForm(const std::u16string& path) {
    std::string host = Utf8(path);
    for (char& c : host) {
        // Safe bytewise: UTF-8 never uses 0x5C inside a longer character.
        if (c == '\\')
            c = '/';
    }
    return host;
}

}  // namespace

void SayKeyFileRefused(const CDict& dict, const std::u16string& path, const std::string& why) {
    static std::mutex* lock = new std::mutex;  // never destroyed: a late worker may still say
    static auto* said = new std::set<std::u16string>;
    {
        std::lock_guard<std::mutex> hold(*lock);
        // A later refusal of the same path stays silent even when `why` differs.
        if (!said->insert(path).second)
            return;
    }
    std::fprintf(stderr,
                 "%s: the key file of %s (%s) is refused (%s): its alternate headwords "
                 "(traditional forms) are missing until the dictionary is built again "
                 "(quelvar-dict build)\n",
                 program_invocation_short_name, Utf8(dict.name).c_str(), HostForm(path).c_str(),
                 why.c_str());
}
