/*
 * Turns a StarDict book into a dictionary: the book is loaded, a name is settled, the entries go
 * to the writer, and Finish yields the descriptor that the report is made from. A standard
 * exception thrown on the way ends in one message and status 2.
 */
#include "tools/quelvar-dict/stardict_command.h"

#include <cstdio>

#include "builder/build_encoding.h"
#include "builder/build_writer.h"
#include "builder/stardict_import.h"
#include "tools/quelvar-dict/build_report.h"

int RunStarDictBuild(const std::string& ifoPath, const std::string& outDir, const std::string& stem,
                     bool tree, const char* name) {
    try {
        // The whole book is read and checked before the writer makes anything.
        StarDictBook book(ifoPath);
        std::u16string displayName = name ? Utf16FromUtf8(name) : book.Name();
        // Covers both an empty name argument and a book without a name. It comes before the writer
        // is made, so a refusal leaves no output.
        if (displayName.empty()) {
            fputs("quelvar-dict: the name is empty\n", stderr);
            return 2;
        }
        DictWriter writer(outDir, stem, tree);
        book.AddTo(writer);
        writer.RequireEntries(ifoPath);
        std::string descriptor = writer.Finish(displayName);
        PrintBuildReport(descriptor, writer.stats(), displayName);
        printf(
            "read %zu words and %zu synonyms; skipped %zu fields that hold no text "
            "(sounds, pictures, resources, other kinds)\n",
            book.words(), book.synonyms(), book.skippedFields());
    } catch (const std::exception& error) {
        fprintf(stderr, "quelvar-dict: %s\n", error.what());
        return 2;
    }
    return 0;
}
