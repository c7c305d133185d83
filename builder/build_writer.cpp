#include "builder/build_writer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "builder/build_cleanup.h"
#include "builder/build_encoding.h"
#include "dict/dict.h"
#include "keys/key_index.h"
#include "keys/key_making.h"

namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + strerror(errno);
}

const char kIndexSuffix[] = "_index.dat";
const char kTitleSuffix[] = "_title.dat";
const char kContentSuffix[] = "_content.dat";
const char kKeysSuffix[] = "_keys.dat";
const char kWalkSuffix[] = ".walk";  // a data file being rewritten in walk order

// A whole file mapped read-only, for reading back the strings written so far.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path) : path_(path) {
        fd_ = open(path.c_str(), O_RDONLY);
        struct stat info;
        if (fd_ < 0 || fstat(fd_, &info) != 0)
            throw BuildError(SystemError("cannot read", path));
        size_ = static_cast<size_t>(info.st_size);
        if (size_ == 0)
            return;
        void* view = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
        if (view == MAP_FAILED)
            throw BuildError(SystemError("cannot map", path));
        data_ = static_cast<const char*>(view);
    }
    ~MappedFile() {
        if (data_)
            munmap(const_cast<char*>(data_), size_);
        if (fd_ >= 0)
            close(fd_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The zero-terminated string at `offset`, without its zero byte.
    std::string_view StringAt(int64_t offset) const {
        if (offset < 0 || static_cast<size_t>(offset) >= size_) {
            throw BuildError("lost a string of " + path_);  // the writer's own data: a fault
        }
        const char* start = data_ + offset;
        const void* zero = memchr(start, 0, size_ - static_cast<size_t>(offset));
        if (!zero)
            throw BuildError("lost a string of " + path_);
        return std::string_view(start, static_cast<size_t>(static_cast<const char*>(zero) - start));
    }

  private:
    std::string path_;
    int fd_ = -1;
    const char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

DictWriter::DictWriter(std::string outDir, std::string stem, bool tree, FormatLimits limits)
    : outDir_(std::move(outDir)), stem_(std::move(stem)), tree_(tree), limits_(limits) {
    // The folders that are missing, deepest first, so that a failed build can take away the
    // ones it made.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(outDir_).lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();  // "out/" names the folder "out"
    while (!folder.empty() && !std::filesystem::exists(folder, error)) {
        madeFolders_.push_back(folder.string());
        folder = folder.parent_path();
    }
    // Tracked before they exist, so that an interrupt while they are made takes them away.
    TrackMadeFolders(madeFolders_);
    std::filesystem::create_directories(outDir_, error);
    if (error) {
        RemoveWhatWasMade();
        throw BuildError("cannot make the folder " + outDir_ + ": " + error.message());
    }
    // What a build killed outright left here goes first.
    RemoveStaleTemporaries(outDir_);
    try {
        OpenPart(titles_, stem_ + kTitleSuffix);
        OpenPart(contents_, stem_ + kContentSuffix);
    } catch (...) {
        RemoveWhatWasMade();
        throw;
    }
}

DictWriter::~DictWriter() {
    if (!finished_)
        RemoveWhatWasMade();
    ClosePart(titles_);
    ClosePart(contents_);
}

void DictWriter::RemoveWhatWasMade() {
    ClosePart(titles_);
    ClosePart(contents_);
    std::vector<std::string> temporaries = {
        outDir_ + "/" + stem_ + kIndexSuffix + ".part",
        outDir_ + "/" + stem_ + kKeysSuffix + ".part",
        outDir_ + "/" + stem_ + ".ini.part",
        outDir_ + "/" + stem_ + kTitleSuffix + kWalkSuffix,
        outDir_ + "/" + stem_ + kContentSuffix + kWalkSuffix,
    };
    for (const std::string& part : {titles_.partPath, contents_.partPath}) {
        if (!part.empty())
            temporaries.push_back(part);
    }
    for (const std::string& path : temporaries) {
        std::remove(path.c_str());
        ForgetTemporary(path);
    }
    // Only folders this writer made, and only while they are empty: whatever someone else
    // put there meanwhile stays.
    for (const std::string& folder : madeFolders_) {
        std::error_code ignored;
        std::filesystem::remove(folder, ignored);
    }
    ForgetMadeFolders();
}

FILE* DictWriter::CreateTemporary(const std::string& path) {
    if (!TrackTemporary(path))
        throw BuildError("cannot create " + path + ": too many temporary files");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        ForgetTemporary(path);
        throw BuildError(SystemError("cannot create", path));
    }
    HoldTemporary(path);
    return file;
}

void DictWriter::OpenPart(PartFile& part, const std::string& fileName) {
    part.finalPath = outDir_ + "/" + fileName;
    part.partPath = part.finalPath + ".part";
    part.file = CreateTemporary(part.partPath);
}

void DictWriter::ClosePart(PartFile& part) {
    if (part.file)
        fclose(part.file);
    part.file = nullptr;
}

// Appends a zero-terminated string; returns its offset.
int32_t DictWriter::Append(PartFile& part, std::string_view bytes, const char* what) {
    if (part.size > limits_.maxOffset) {
        throw BuildError(std::string("the ") + what + " file would pass " +
                         std::to_string(limits_.maxOffset) +
                         " bytes, beyond the 32-bit offsets of the format");
    }
    int32_t offset = static_cast<int32_t>(part.size);
    if (fwrite(bytes.data(), 1, bytes.size() + 1, part.file) != bytes.size() + 1) {
        throw BuildError(SystemError("cannot write", part.partPath));
    }
    part.size += static_cast<int64_t>(bytes.size()) + 1;
    return offset;
}

void DictWriter::Add(const SourceEntry& entry) {
    size_t titleUnmappable = 0;
    std::string title = EncodeGbk(entry.title, titleUnmappable);
    if (titleUnmappable) {
        ++stats_.leftOut;
        return;
    }
    if (!tree_ && static_cast<int64_t>(title.size()) > limits_.maxFlatTitleLength) {
        throw BuildError("a title of " + std::to_string(title.size()) +
                         " bytes is longer than the flat format's " +
                         std::to_string(limits_.maxFlatTitleLength) + " (use --tree)");
    }
    if (static_cast<int64_t>(title.size()) > limits_.maxOffset) {
        throw BuildError("a title of " + std::to_string(title.size()) + " bytes is too long");
    }
    auto shared = entry.sharedText >= 0 ? sharedTexts_.find(entry.sharedText) : sharedTexts_.end();
    bool ownText = shared == sharedTexts_.end();
    std::string text = ownText ? EncodeGbk(entry.text, stats_.replaced) : std::string();

    EntryRecord record;
    std::vector<std::string> forms;
    for (const std::u16string& alternate : entry.alternates) {
        size_t unmappable = 0;
        std::string form = EncodeGbk(alternate, unmappable);
        if (!unmappable && !form.empty() && form != title)
            forms.push_back(std::move(form));
    }
    if (!forms.empty()) {
        record.alternates = static_cast<int32_t>(alternates_.size());
        alternates_.push_back(std::move(forms));
    }
    record.titleLength = static_cast<int32_t>(title.size());
    record.titleOffset = Append(titles_, title, "title");
    if (ownText) {
        record.contentOffset = text.empty() ? -1 : Append(contents_, text, "content");
        if (entry.sharedText >= 0)
            sharedTexts_.emplace(entry.sharedText, record.contentOffset);
    } else {
        record.contentOffset = shared->second;
    }
    if (tree_) {
        groupTree_.Add(record, entry.groups);
    } else {
        flat_.push_back(record);
    }
    ++stats_.entries;
}

void DictWriter::ClosePartChecked(PartFile& part) {
    if (!part.file)
        return;
    bool flushed = fflush(part.file) == 0 && !ferror(part.file);
    bool closed = fclose(part.file) == 0;
    part.file = nullptr;
    if (!flushed || !closed)
        throw BuildError(SystemError("cannot write", part.partPath));
}

// Entries went to the data files in input order, but the walk (searching, browsing) visits
// them group by group. Rewriting both files in the walk's order lets a walk read them front
// to back instead of jumping about, which matters once they no longer fit in the caches.
// The group titles follow the entries' titles. A shared text is written where the walk first
// meets it.
void DictWriter::WriteInWalkOrder() {
    ClosePartChecked(titles_);
    ClosePartChecked(contents_);
    PartFile titles{titles_.finalPath, titles_.finalPath + kWalkSuffix};
    PartFile contents{contents_.finalPath, contents_.finalPath + kWalkSuffix};
    try {
        MappedFile oldTitles(titles_.partPath);
        MappedFile oldContents(contents_.partPath);
        for (PartFile* part : {&titles, &contents})
            part->file = CreateTemporary(part->partPath);
        std::unordered_map<int32_t, int32_t> moved;  // old offset -> new, for shared texts only
        groupTree_.ForEachEntry([&](EntryRecord& entry) {
            entry.titleOffset = Append(titles, oldTitles.StringAt(entry.titleOffset), "title");
            if (entry.contentOffset < 0)
                return;
            if (sharedTexts_.empty()) {
                entry.contentOffset =
                    Append(contents, oldContents.StringAt(entry.contentOffset), "content");
                return;
            }
            auto [place, added] = moved.try_emplace(entry.contentOffset, 0);
            if (added)
                place->second =
                    Append(contents, oldContents.StringAt(entry.contentOffset), "content");
            entry.contentOffset = place->second;
        });
        groupTree_.ForEachGroup([&](GroupNode& group) {
            size_t unmappable = 0;  // group titles come from titles that have a GBK form
            std::string title = EncodeGbk(group.title, unmappable);
            group.titleLength = static_cast<int32_t>(title.size());
            group.titleOffset = Append(titles, title, "title");
        });
        ClosePartChecked(titles);
        ClosePartChecked(contents);
    } catch (...) {
        ClosePart(titles);
        ClosePart(contents);
        throw;
    }
    for (PartFile* part : {&titles, &contents}) {
        const std::string& target = part == &titles ? titles_.partPath : contents_.partPath;
        if (std::rename(part->partPath.c_str(), target.c_str()) != 0) {
            throw BuildError(SystemError("cannot rename", part->partPath));
        }
        // The file at `target` is a new one now: the hold goes over to it.
        ForgetTemporary(part->partPath);
        ForgetTemporary(target);
        TrackTemporary(target);
        HoldTemporary(target);
    }
    titles_.size = titles.size;
    contents_.size = contents.size;
}

void DictWriter::WriteWhole(const std::string& path, const std::string& bytes) {
    FILE* file = CreateTemporary(path);
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        ForgetTemporary(path);
        throw BuildError(SystemError("cannot write", path));
    }
}

namespace {

// A host path as the device path the dictionary code opens.
std::u16string DevicePath(const std::string& hostPath) {
    std::u16string path = Utf16FromUtf8(std::filesystem::absolute(hostPath).string());
    for (char16_t& unit : path) {
        if (unit == u'/')
            unit = u'\\';
    }
    return path;
}

}  // namespace

bool DictWriter::WriteKeys(const std::string& indexPath, const std::string& path) {
    CDict dict;
    dict.indexPath = DevicePath(indexPath);
    dict.titlePath = DevicePath(titles_.partPath);
    dict.contentPath = DevicePath(contents_.partPath);
    dict.Open();
    KeySources sources;
    if (!dict.opened || !ReadKeySources(dict, sources))
        throw BuildError("cannot read back the dictionary written to " + outDir_);
    AlternateHeadwords alternates;
    auto note = [&](const EntryRecord& entry) {
        if (entry.alternates >= 0)
            alternates[entry.titleOffset] = alternates_[static_cast<size_t>(entry.alternates)];
    };
    if (tree_) {
        groupTree_.ForEachEntry(note);
    } else {
        for (const EntryRecord& entry : flat_)
            note(entry);
    }
    const std::string bytes = MakeKeyFile(dict, sources, &alternates);
    if (bytes.empty())
        return false;
    WriteWhole(path, bytes);
    return true;
}

void DictWriter::RequireEntries(const std::string& source) const {
    if (stats_.entries == 0) {
        throw BuildError(source + ": the input holds no entries to write (" +
                         std::to_string(stats_.leftOut) +
                         " left out: their title has no GBK form)");
    }
}

std::string DictWriter::Finish(const std::u16string& name) {
    for (char16_t unit : name) {
        if (unit == u'\r' || unit == u'\n' || unit == 0) {
            throw BuildError("the name holds a line break or a zero character");
        }
    }
    // A dictionary without titles could not be opened: its empty title file cannot be mapped.
    if (stats_.entries == 0) {
        throw BuildError("the input holds no entries to write (" + std::to_string(stats_.leftOut) +
                         " left out: their title has no GBK form)");
    }
    std::string index;
    if (tree_) {
        groupTree_.Sort();
        WriteInWalkOrder();
        stats_.groups = groupTree_.GroupCount();
        index = groupTree_.Serialize({limits_.maxOffset, limits_.maxNodeCount});
    } else {
        index = SerializeFlat(flat_);
    }
    // (A flat index never begins with the tree marker: its first title offset is 0.)
    ClosePartChecked(titles_);
    ClosePartChecked(contents_);
    std::string indexFinal = outDir_ + "/" + stem_ + kIndexSuffix;
    WriteWhole(indexFinal + ".part", index);

    size_t nameUnmappable = 0;
    std::string descriptor = "[Tobrim]\r\nNAME=" + EncodeGbk(name, nameUnmappable) +
                             "\r\nINDEXFILE=" + stem_ + kIndexSuffix + "\r\nTITLEFILE=" + stem_ +
                             kTitleSuffix + "\r\nNRFILE=" + stem_ + kContentSuffix +
                             "\r\nSELECTED=1\r\n";
    std::string descriptorPath = outDir_ + "/" + stem_ + ".ini";
    std::string descriptorPart = descriptorPath + ".part";
    WriteWhole(descriptorPart, descriptor);

    // The key file is made from the new files before any of them is renamed, so that a build
    // that fails here leaves the old set whole; the renames keep the stamps it records.
    const std::string keysFinal = outDir_ + "/" + stem_ + kKeysSuffix;
    const bool keys = WriteKeys(indexFinal + ".part", keysFinal + ".part");

    // An interrupt waits until the renames are made: a dictionary is replaced whole.
    InterruptBlocker blocker;
    for (const auto& [from, to] : {std::pair{titles_.partPath, titles_.finalPath},
                                   std::pair{contents_.partPath, contents_.finalPath},
                                   std::pair{indexFinal + ".part", indexFinal},
                                   std::pair{keys ? keysFinal + ".part" : std::string(), keysFinal},
                                   std::pair{descriptorPart, descriptorPath}}) {
        if (from.empty())
            continue;
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            std::remove(descriptorPart.c_str());
            throw BuildError(SystemError("cannot rename", from));
        }
        ForgetTemporary(from);
    }
    if (!keys)
        std::remove(keysFinal.c_str());  // a key file of the old set names other files
    ForgetMadeFolders();
    finished_ = true;
    return descriptorPath;
}
