/*
 * Finds dictionaries by walking folder trees for .ini descriptors and turns each valid one into a
 * CDict. StartCatalog scans one root folder after another; within a scan, every descriptor passes
 * through ReadDescriptor and DisplayNameOf before AddDict numbers it, stores its paths and opens
 * it if selected. Later calls address a dictionary by its position in `dicts`. They share
 * `searchRunning_`, which holds back opening, closing and reopening while a search walks the same
 * dictionaries.
 */
#include "dict/catalog.h"

#include "config/file_dir.h"
#include "config/ini_file.h"
#include "config/user_folders.h"

namespace {
constexpr DWORD kModulePathSize = 512;
const char kDescriptorSection[] = "Tobrim";
}  // namespace

std::u16string DisplayNameOf(const std::u16string& text) {
    // "A|B|C" gives "C"; a text that ends in a bar gives an empty name.
    size_t bar = text.find_last_of(u'|');
    return bar == std::u16string::npos ? text : text.substr(bar + 1);
}

std::unique_ptr<CDictCatalog> StartCatalog() {
    WCHAR path[kModulePathSize] = {};
    GetModuleFileNameW(nullptr, path, kModulePathSize);
    auto catalog = std::make_unique<CDictCatalog>();
    catalog->Scan(GetFileDir(path));
    // The user's own dictionaries come next, numbered on, so that a user of an installed
    // program adds dictionaries without writing its folder.
    std::u16string user = UserDictionaryFolder();
    // Scan would turn an empty path into a lone backslash and walk the tree from there.
    if (!user.empty())
        catalog->Scan(user);
    return catalog;
}

void CDictCatalog::Scan(std::u16string directory) {
    if (directory.empty() || directory.back() != u'\\')
        directory += u'\\';
    ScanDirectory(directory);
}

void CDictCatalog::ScanDirectory(const std::u16string& directory) {
    ULONGLONG volume = 0, index = 0;
    // `second` is false when the pair was already in the set. The set outlives a single Scan, so a
    // user folder that lies inside the program's tree is not listed twice. A folder whose identity
    // cannot be read is scanned all the same.
    if (GetFileIdentityW(directory.c_str(), &volume, &index) &&
        !visitedFolders_.insert({volume, index}).second) {
        return;  // reached again through a link
    }

    WIN32_FIND_DATAW item;
    HANDLE find = FindFirstFileW((directory + u"*.ini").c_str(), &item);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // The pattern also matches a folder named like "x.ini"; the second pass below descends
            // into it.
            if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            std::u16string path = directory + item.cFileName;
            std::u16string name, indexFile, titleFile, contentFile;
            bool selected = true;
            bool valid = ReadDescriptor(path, name, indexFile, titleFile, contentFile, selected);
            name = DisplayNameOf(name);
            if (valid)
                AddDict(path, name, indexFile, titleFile, contentFile, selected);
        } while (FindNextFileW(find, &item));
        FindClose(find);
    }

    // Subfolders come after the folder's own descriptors, so dictionaries nearer the top of a
    // branch get the lower numbers.
    find = FindFirstFileW((directory + u"*.*").c_str(), &item);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            // Following ".." would lead out of the tree, and "." would recurse without end
            // wherever no folder identity can be read.
            std::u16string name = item.cFileName;
            if (name == u"." || name == u"..")
                continue;
            ScanDirectory(directory + name + u"\\");
        } while (FindNextFileW(find, &item));
        FindClose(find);
    }
}

bool CDictCatalog::ReadDescriptor(const std::u16string& path, std::u16string& name,
                                  std::u16string& indexFile, std::u16string& titleFile,
                                  std::u16string& contentFile, bool& selected) {
    CIniFile ini;
    ini.SetFileName(path);
    name = ini.GetString(kDescriptorSection, "NAME", u"");
    indexFile = ini.GetString(kDescriptorSection, "INDEXFILE", u"");
    titleFile = ini.GetString(kDescriptorSection, "TITLEFILE", u"");
    contentFile = ini.GetString(kDescriptorSection, "NRFILE", u"");
    selected = ini.GetBool(kDescriptorSection, "SELECTED", true);
    // SELECTED has no part in validity: a descriptor without it counts as selected.
    return !name.empty() && !indexFile.empty() && !titleFile.empty() && !contentFile.empty();
}

CDict* CDictCatalog::AddDict(const std::u16string& iniPath, const std::u16string& displayName,
                             const std::u16string& indexFile, const std::u16string& titleFile,
                             const std::u16string& contentFile, bool selected) {
    auto dict = std::make_unique<CDict>();
    dict->id = nextId++;
    dict->iniPath = iniPath;
    dict->dirPath = GetFileDir(iniPath);
    dict->indexPath = dict->dirPath + indexFile;
    dict->titlePath = dict->dirPath + titleFile;
    dict->contentPath = dict->dirPath + contentFile;
    dict->name = displayName;
    dict->selected = selected;
    if (selected && deferIndexes_) {
        dict->OpenDeferred();
    } else if (selected) {
        dict->Open();
    }
    // The vector holds pointers, so the returned CDict keeps its address while `dicts` grows.
    dicts.push_back(std::move(dict));
    return dicts.back().get();
}

CDict* CDictCatalog::GetDict(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= dicts.size())
        return nullptr;
    return dicts[static_cast<size_t>(position)].get();
}

void CDictCatalog::ToggleDict(int position) {
    CDict* dict = GetDict(position);
    if (!dict)
        return;
    dict->ToggleSelected(searchRunning_);
}

void CDictCatalog::ReopenChanged() {
    if (searchRunning_)
        return;  // the walk reads the dictionaries; the next search looks again
    for (const auto& dict : dicts) {
        if (!dict->selected || !dict->FilesChanged())
            continue;
        if (dict->DescriptorChanged()) {
            // Read into locals, so that an invalid descriptor leaves the dictionary's present
            // paths untouched. The new NAME and SELECTED are dropped even when it is valid.
            std::u16string name, indexFile, titleFile, contentFile;
            bool selected = true;
            if (ReadDescriptor(dict->iniPath, name, indexFile, titleFile, contentFile, selected)) {
                dict->indexPath = dict->dirPath + indexFile;
                dict->titlePath = dict->dirPath + titleFile;
                dict->contentPath = dict->dirPath + contentFile;
            }
        }
        // Comes after the paths are replaced, because Open uses them and takes the fresh stamps
        // that the next FilesChanged compares with.
        dict->Close();
        dict->Open();
    }
}

void CDictCatalog::SetSearchRunning(bool running) {
    searchRunning_ = running;
    if (!running) {
        // No list of postponed toggles is kept, so every dictionary is settled by its final
        // `selected`; one toggled twice during the search ends as it began.
        for (const auto& dict : dicts)
            dict->SettleOpenState();
    }
}
