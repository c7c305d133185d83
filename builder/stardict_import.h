// A StarDict dictionary as entries for the dictionary builder: NAME.ifo with NAME.idx or
// NAME.idx.gz, NAME.dict or NAME.dict.dz and, when present, NAME.syn.
//
// Every headword of the .idx becomes an entry, in .idx order, repeated headwords included;
// each is followed by the words of the .syn that name it (in .syn order), which share its
// text. Words whose data is the same block of the .dict share one text too. In the tree
// format an entry lies in the group of its title's first character.
//
// The constructor reads and checks every file whole, the fields of every word included, so
// that a damaged or truncated dictionary is refused before anything is written: it throws
// BuildError with a message that names the file at fault. The book owns the files' bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/build_writer.h"
#include "builder/stardict_fields.h"
#include "builder/stardict_reader.h"

class StarDictBook {
  public:
    explicit StarDictBook(const std::string& ifoPath);
    StarDictBook(const StarDictBook&) = delete;
    StarDictBook& operator=(const StarDictBook&) = delete;

    const StarDictInfo& info() const { return info_; }
    std::u16string Name() const;  // the bookname
    size_t words() const { return words_.size(); }
    size_t synonyms() const { return synonyms_.size(); }
    // Fields of the dictionary's texts that hold no text (sounds, pictures, resources, kinds
    // not known), each counted once however many words share it.
    size_t skippedFields() const { return skippedFields_; }

    // Adds every entry to `writer`, in the order described above.
    void AddTo(DictWriter& writer) const;

  private:
    std::string_view Block(size_t word) const;
    // The fields of a word's block; a damaged block throws BuildError naming the .dict file
    // and the word.
    std::vector<StarDictField> Fields(size_t word) const;

    std::string dictName_;
    StarDictInfo info_;
    std::string idxBytes_;
    std::string synBytes_;
    std::string dict_;
    std::vector<StarDictWord> words_;
    std::vector<StarDictSynonym> synonyms_;
    std::vector<uint32_t> sharedText_;  // per word: the first word with the same block
    size_t skippedFields_ = 0;
};
