#include "keys/key_store.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "config/user_folders.h"
#include "keys/key_making.h"
#include "keys/key_refusal.h"

namespace {

const char16_t kBesideSuffix[] = u"_keys.dat";

char16_t AsciiLower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit;
}

// The folder part of a device path, up to and including its last backslash.
std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// Why a key file was not taken, when it was made from the dictionary's files as they are now
// and only its ranks came from another word frequency file (or from none).
const char kOtherFrequency[] = "it was made with another word frequency file";

// A key file that is a whole one, made from the files as they are now, and, for a loaded
// index, true to it. A refused key file beside the dictionary, which a build wrote with its
// alternate headwords, is named on standard error (once), unless only its ranks are out of
// date: then it is handed back in `staleRanks` (not yet checked against the index), so that
// its alternate headwords go into the keys made anew.
std::shared_ptr<const KeyIndex> TakeFile(const std::u16string& path, const CDict& dict,
                                         const KeySources& now, bool verify,
                                         std::unique_ptr<KeyIndex>* staleRanks = nullptr) {
    if (path.empty())
        return nullptr;
    std::string why;
    std::unique_ptr<KeyIndex> keys = KeyIndex::FromFile(path, why);
    if (keys && !(keys->Sources() == now)) {
        KeySources sameFrequency = now;
        sameFrequency.frequency = keys->Sources().frequency;
        const bool onlyRanks = keys->Sources() == sameFrequency;
        why = onlyRanks ? kOtherFrequency : "it was made from other files than the dictionary's";
        if (onlyRanks && staleRanks && path == KeyFileBeside(dict)) {
            *staleRanks = std::move(keys);
            return nullptr;
        }
        keys.reset();
    }
    if (keys && verify && !keys->Verify(dict, why))
        keys.reset();
    if (!keys && why != KeyIndex::kNoKeyFile && path == KeyFileBeside(dict) &&
        !(why == kOtherFrequency && !verify))
        SayKeyFileRefused(dict, path, why);
    return keys;
}

// The alternate headwords a build recorded in `keys`, by their entries' title offsets; false
// when a key cannot be read.
bool AlternatesOf(const KeyIndex& keys, AlternateHeadwords& alternates) {
    for (uint32_t i = 0; i < keys.HeadwordCount(); ++i) {
        const std::optional<KeyIndex::Key> key = keys.Headword(i);
        if (!key)
            return false;
        if (key->ref == KeyIndex::kTitleKey)
            continue;
        IndexEntry entry;
        const std::optional<std::string_view> form = keys.HeadwordBytes(*key, {});
        if (!form || !keys.Place(key->walk, entry))
            return false;
        alternates[entry.titleOffset].emplace_back(*form);
    }
    return true;
}

}  // namespace

std::u16string KeyFileBeside(const CDict& dict) {
    const std::u16string& ini = dict.iniPath;
    if (ini.size() < 4)
        return {};
    std::u16string suffix;
    for (size_t i = ini.size() - 4; i < ini.size(); ++i)
        suffix += AsciiLower(ini[i]);
    if (suffix != u".ini")
        return {};
    return ini.substr(0, ini.size() - 4) + kBesideSuffix;
}

std::u16string KeyFileInCache(const CDict& dict) {
    const std::u16string folder = UserCacheFolder();
    if (folder.empty())
        return {};
    // One file per dictionary, named by its three data files (FNV-1a over their paths).
    uint64_t hash = 14695981039346656037ull;
    for (const std::u16string* path : {&dict.indexPath, &dict.titlePath, &dict.contentPath}) {
        for (char16_t unit : *path) {
            hash = (hash ^ unit) * 1099511628211ull;
        }
        hash = (hash ^ 0xFFFFu) * 1099511628211ull;
    }
    char name[32];
    snprintf(name, sizeof name, "%016llx.dat", static_cast<unsigned long long>(hash));
    return folder + u"keys\\" + std::u16string(name, name + strlen(name));
}

bool WriteKeyFile(const std::u16string& path, const std::string& bytes) {
    const std::u16string folder = FolderOf(path);
    if (folder.empty() || !CreateFolders(folder))
        return false;
    // A name of its own, so that two programs making the same cache do not write one file.
    std::random_device random;
    char part[32];
    snprintf(part, sizeof part, ".%08x.part", static_cast<unsigned>(random()));
    const std::u16string partPath = path + std::u16string(part, part + strlen(part));
    HANDLE file = CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    for (size_t done = 0; done < bytes.size() && written;) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        DWORD wrote = 0;
        written = WriteFile(file, bytes.data() + done, want, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    written = CloseHandle(file) && written;
    if (!written || !MoveFileExW(partPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(partPath.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<const KeyIndex> KeysFor(CDict& dict) {
    if (!dict.opened)
        return nullptr;
    if (dict.indexDeferred) {
        // Without the index the files' stamps are all a key file can be checked against here;
        // each look-up checks the keys it reads.
        std::lock_guard<std::mutex> hold(dict.keySlot.lock);
        if (dict.keySlot.tried)
            return dict.keySlot.keys;
        KeySources now;
        if (ReadKeySources(dict, now)) {
            for (const std::u16string& path : {KeyFileBeside(dict), KeyFileInCache(dict)}) {
                if (auto keys = TakeFile(path, dict, now, false)) {
                    dict.keySlot.tried = true;
                    dict.keySlot.keys = keys;
                    return keys;
                }
            }
        }
    }
    // Keys are checked against the loaded index, or made from it.
    dict.LoadDeferredIndex();
    if (!dict.opened)
        return nullptr;
    std::lock_guard<std::mutex> hold(dict.keySlot.lock);
    if (dict.keySlot.tried)
        return dict.keySlot.keys;
    dict.keySlot.tried = true;
    KeySources now;
    if (!ReadKeySources(dict, now))
        return nullptr;
    std::unique_ptr<KeyIndex> staleRanks;
    for (const std::u16string& path : {KeyFileBeside(dict), KeyFileInCache(dict)}) {
        if (auto keys = TakeFile(path, dict, now, true, &staleRanks)) {
            dict.keySlot.keys = keys;
            return keys;
        }
    }
    // A build's key file whose ranks came from another word frequency file still holds the
    // alternate headwords that only a build knows: the keys are made anew, ranked by the file
    // there is now, with those headwords, once the old file proves true to the index.
    AlternateHeadwords alternates;
    bool keepAlternates = false;
    if (staleRanks && staleRanks->HasAlternates()) {
        std::string why;
        if (!staleRanks->Verify(dict, why))
            SayKeyFileRefused(dict, KeyFileBeside(dict), why);
        else if (!AlternatesOf(*staleRanks, alternates))
            SayKeyFileRefused(dict, KeyFileBeside(dict), "its alternate headwords cannot be read");
        else
            keepAlternates = true;
    }
    staleRanks.reset();
    std::string bytes = MakeKeyFile(dict, now, keepAlternates ? &alternates : nullptr);
    if (bytes.empty())
        return nullptr;
    const std::u16string cache = KeyFileInCache(dict);
    if (!cache.empty())
        WriteKeyFile(cache, bytes);  // without a cache the keys live in memory alone
    std::string why;
    dict.keySlot.keys = KeyIndex::FromBytes(std::move(bytes), why);
    return dict.keySlot.keys;
}

void RefuseKeys(CDict& dict) {
    if (dict.indexDeferred) {
        dict.LoadDeferredIndex();  // empties the slot: the next KeysFor checks or makes keys
        return;
    }
    std::lock_guard<std::mutex> hold(dict.keySlot.lock);
    dict.keySlot.keys.reset();
    dict.keySlot.tried = true;
}
