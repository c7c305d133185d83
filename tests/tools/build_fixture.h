// Builds a dictionary from given input text into a temporary folder with the builder's own
// steps, and opens it as the program does: through the catalogue of that folder.
#pragma once

#include <platform.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "builder/build_source.h"
#include "builder/build_writer.h"
#include "dict/catalog.h"
#include "test_files.h"

struct BuildOptions {
    bool tree = false;
    InputFormat format = InputFormat::kDetect;
    FormatLimits limits;
    std::u16string name = u"测试词典";
};

struct BuiltDict {
    qvtest::TempDir dir;
    BuildStats stats;
    std::unique_ptr<CDictCatalog> catalog;

    std::string Out() const { return dir.Host("out"); }
    void Build(const std::string& input, const BuildOptions& options = {}) {
        qvtest::WriteFile(dir.Host("words.txt"), input);
        DictWriter writer(Out(), "words", options.tree, options.limits);
        ReadSource(dir.Host("words.txt"), options.format,
                   [&](SourceEntry&& entry) { writer.Add(entry); });
        writer.Finish(options.name);
        stats = writer.stats();
    }
    // The dictionary as the catalogue finds and opens it.
    CDict& Open() {
        catalog = std::make_unique<CDictCatalog>();
        catalog->Scan(dir.Device("out"));
        if (catalog->dicts.size() != 1)
            throw std::runtime_error("no single dictionary found");
        return *catalog->dicts[0];
    }
};

// UTF-16 and GBK as UTF-8, for readable comparisons.
using qvtest::Utf8FromUtf16;

inline std::string Utf8FromGbk(std::string_view gbk) {
    if (gbk.empty())
        return {};
    int units =
        MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), units);
    return Utf8FromUtf16(wide);
}

// Titles (as UTF-8) of the records of a node, groups marked with a trailing "/".
inline std::vector<std::string> NodeTitles(const CDict& dict, const CDictIndex& node) {
    std::vector<std::string> titles;
    for (const IndexEntry& entry : node.entries) {
        titles.push_back(Utf8FromGbk(dict.GetTitle(entry.titleOffset)) +
                         (entry.IsGroup() ? "/" : ""));
    }
    return titles;
}
