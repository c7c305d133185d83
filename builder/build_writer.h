// Writes one dictionary: the descriptor OUTDIR/STEM.ini and its three data files
// STEM_index.dat, STEM_title.dat and STEM_content.dat, all GBK, and its key index
// STEM_keys.dat (keys/key_index.h), made from the index as the program loads it, with the
// entries' alternate headwords.
//
// Entries that name the same shared text (SourceEntry::sharedText) point to one copy of it,
// also in the tree format's walk order.
//
// The writer owns its files. Titles and texts go to the data files as entries are added (to
// names ending in ".part"; for the tree format they are rewritten at the end in the order the
// search walk visits them); Finish writes the index and the descriptor and only then renames
// the data files into place, so a build that fails leaves no half-written dictionary behind
// and does not touch one that was there. A writer destroyed before Finish removes its
// ".part" files, and the folders it made for OUTDIR when they are empty again; so does an
// interrupt (build_cleanup.h). Making the writer first removes the temporary files that a
// build killed outright left in OUTDIR.
//
// Every failure throws BuildError: a file that cannot be written, and anything the format
// cannot hold (no entries at all, a title longer than 65535 bytes in the flat format, an offset
// beyond `maxOffset`, a node with too many records). Nothing is ever written truncated.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "builder/build_entry.h"
#include "builder/build_tree.h"

struct FormatLimits {
    int64_t maxOffset = INT32_MAX;          // title, text and node offsets
    int64_t maxFlatTitleLength = 65535;     // the flat record's 16-bit title length
    int64_t maxNodeCount = INT32_MAX / 17;  // records of one tree node
};

struct BuildStats {
    size_t entries = 0;   // entries written
    size_t groups = 0;    // groups written (tree format)
    size_t leftOut = 0;   // entries left out: their title has no GBK form
    size_t replaced = 0;  // characters of texts without a GBK form, written as "?"
};

class DictWriter {
  public:
    // Makes `outDir` (and its parents) when missing.
    DictWriter(std::string outDir, std::string stem, bool tree, FormatLimits limits = {});
    ~DictWriter();
    DictWriter(const DictWriter&) = delete;
    DictWriter& operator=(const DictWriter&) = delete;

    // Writes the entry's title and, unless it shares a text already written, its text.
    void Add(const SourceEntry& entry);
    // True when an entry naming `sharedText` has been written, so that the text of further
    // such entries is not read (and need not be made).
    bool HasSharedText(int64_t sharedText) const { return sharedTexts_.contains(sharedText); }
    // Throws, naming `source` (the input), when no entry has been written.
    void RequireEntries(const std::string& source) const;
    // Writes the index and the descriptor with the given NAME. Returns the descriptor's path.
    std::string Finish(const std::u16string& name);

    const BuildStats& stats() const { return stats_; }

  private:
    struct PartFile {
        std::string finalPath;
        std::string partPath;
        FILE* file = nullptr;
        int64_t size = 0;
    };

    // Creates a temporary file for writing, tracked for the clean-up of an interrupted build.
    FILE* CreateTemporary(const std::string& path);
    void OpenPart(PartFile& part, const std::string& fileName);
    int32_t Append(PartFile& part, std::string_view bytes, const char* what);
    void ClosePart(PartFile& part);
    void ClosePartChecked(PartFile& part);  // throws when something was not written
    void WriteInWalkOrder();
    void WriteWhole(const std::string& path, const std::string& bytes);
    // Writes the key file of the dictionary in the ".part" files to `path`; false when the
    // keys do not fit the key format.
    bool WriteKeys(const std::string& indexPath, const std::string& path);
    void RemoveWhatWasMade();

    std::string outDir_;
    std::string stem_;
    bool tree_;
    FormatLimits limits_;
    PartFile titles_;
    PartFile contents_;
    std::vector<EntryRecord> flat_;
    GroupTree groupTree_;
    std::unordered_map<int64_t, int32_t> sharedTexts_;  // shared text -> its content offset
    std::vector<std::vector<std::string>> alternates_;  // GBK forms, by EntryRecord::alternates
    BuildStats stats_;
    std::vector<std::string> madeFolders_;  // deepest first
    bool finished_ = false;
};
