// dump and rows: a dictionary's index records and browse rows, exactly as the program loads
// them.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "dict/catalog.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

// Opens the dictionary of a descriptor whatever its SELECTED says. Returns null after an
// error message that names the file that failed.
std::unique_ptr<CDictCatalog> OpenSingle(const char* hostPath, CDict** dictOut) {
    // Checked first because opening a folder for reading can succeed on Unix systems, and the
    // failure would then show up later as a bad descriptor.
    std::error_code error;
    if (std::filesystem::is_directory(hostPath, error)) {
        fprintf(stderr, "quelvar-dict: cannot open %s: it is a folder\n", hostPath);
        return nullptr;
    }
    // Opened only to learn the system's reason from errno, since ReadDescriptor answers just true
    // or false.
    FILE* probe = fopen(hostPath, "rb");
    if (!probe) {
        fprintf(stderr, "quelvar-dict: cannot open %s: %s\n", hostPath, strerror(errno));
        return nullptr;
    }
    fclose(probe);
    std::u16string path = DevicePathFromHostArgument(hostPath);
    std::u16string name, indexFile, titleFile, contentFile;
    // Filled by ReadDescriptor but not used afterwards; AddDict below gets a plain true instead.
    bool selected = true;
    if (!CDictCatalog::ReadDescriptor(path, name, indexFile, titleFile, contentFile, selected)) {
        fprintf(stderr,
                "quelvar-dict: %s: not a dictionary descriptor (NAME, INDEXFILE, "
                "TITLEFILE and NRFILE are needed in section Tobrim)\n",
                hostPath);
        return nullptr;
    }
    auto catalog = std::make_unique<CDictCatalog>();
    CDict* dict =
        catalog->AddDict(path, DisplayNameOf(name), indexFile, titleFile, contentFile, true);
    if (!dict->opened) {
        // Loads the index a second time to find the culprit: if it loads now, the title file is
        // blamed, otherwise the index file. The tree from this trial is dropped again.
        bool indexLoads = dict->LoadIndex();
        dict->root.Clear();
        const std::u16string& failed = indexLoads ? dict->titlePath : dict->indexPath;
        fprintf(stderr, "quelvar-dict: cannot open %s file %s\n", indexLoads ? "title" : "index",
                ToUtf8(failed).c_str());
        return nullptr;
    }
    *dictOut = dict;
    return catalog;
}

// Walks the tree depth first, so the lines of a group's children directly follow its own, one
// level deeper. A group of three entries at depth 0 prints G with 3 in the sixth column, then its
// three children at depth 1.
void DumpNode(const CDict& dict, const CDictIndex& node, int depth) {
    for (const IndexEntry& entry : node.entries) {
        const CDictIndex* child = node.Child(entry);
        // The column has two meanings: the number of children for a group, with 0 when it has no
        // child node, and the stored field for an entry. The field is read as signed 32 bits, so
        // all bits set print as -1.
        int64_t extra = entry.IsGroup() ? static_cast<int64_t>(child ? child->entries.size() : 0)
                                        : static_cast<int32_t>(entry.extra);
        printf("%d\t%c\t%" PRId32 "\t%" PRId32 "\t%" PRId32 "\t%" PRId64 "\t%s\n", depth,
               entry.IsGroup() ? 'G' : 'E', entry.titleOffset, entry.titleLength,
               entry.contentOffset, extra, EscapeGbk(dict.GetTitle(entry.titleOffset)).c_str());
        if (child)
            DumpNode(dict, *child, depth + 1);
    }
}

// Marks groups at all depths, since expanding a parent alone would leave the groups inside it
// closed.
void ExpandAll(CDictIndex& node) {
    for (IndexEntry& entry : node.entries) {
        if (CDictIndex* child = node.Child(entry)) {
            child->SetExpanded(true);
            ExpandAll(*child);
        }
    }
}

}  // namespace

int RunDump(int argc, char** argv) {
    if (argc != 1) {
        fputs("usage: quelvar-dict dump DESCRIPTOR.ini\n", stderr);
        return 2;
    }
    // The catalogue returned below is held in a local until the end, because the dictionary
    // pointer comes from it.
    CDict* dict = nullptr;
    auto catalog = OpenSingle(argv[0], &dict);
    if (!catalog)
        return 2;
    printf("name\t%s\n", EscapeUtf16(dict->name).c_str());
    DumpNode(*dict, dict->root, 0);
    return 0;
}

int RunRows(int argc, char** argv) {
    bool expandAll = false;
    // Recognised only in front of a descriptor. With any other first argument the count stays 2
    // and the usage text follows.
    if (argc == 2 && !strcmp(argv[0], "--expand-all")) {
        expandAll = true;
        ++argv, --argc;
    }
    if (argc != 1) {
        fputs("usage: quelvar-dict rows [--expand-all] DESCRIPTOR.ini\n", stderr);
        return 2;
    }
    CDict* dict = nullptr;
    auto catalog = OpenSingle(argv[0], &dict);
    if (!catalog)
        return 2;
    // Must happen before the walk below, which prints only visible rows; without the option, the
    // rows are those of the tree as loaded.
    if (expandAll)
        ExpandAll(dict->root);
    // Prints the number, depth, shape code, branch mask, both offsets and the title. The title is
    // UTF-16 here, while dump escapes the GBK bytes.
    dict->ForEachVisibleRow([](int n, const VisibleRow& row) {
        printf("%d\t%d\t%d\t%" PRIu32 "\t%" PRId32 "\t%" PRId32 "\t%s\n", n, row.depth,
               row.ShapeCode(), row.branchMask, row.titleOffset, row.contentOffset,
               EscapeUtf16(row.title).c_str());
    });
    return 0;
}
