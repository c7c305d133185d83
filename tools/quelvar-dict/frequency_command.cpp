// frequency: makes the word frequency file that ranks hits, from a word list with counts,
// Unihan's kHanyuPinlu readings and Unihan's simplified and traditional variants.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "builder/build_entry.h"
#include "builder/frequency_sources.h"
#include "frequency/frequency_file.h"
#include "frequency/frequency_writer.h"
#include "tools/quelvar-dict/commands.h"

namespace {

int Usage() {
    fputs("usage: quelvar-dict frequency [--notice TEXT] WORDS READINGS VARIANTS OUTPUT\n", stderr);
    return 2;
}

// Writes `bytes` to `path` through a file beside it that is renamed into place, so that a
// reader never sees half a file; false (with nothing left behind) when that fails.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& why) {
    // The part file lies in the same folder as the target, so the rename stays within one file
    // system. A leftover part file of that name is overwritten.
    const std::string part = path + ".part";
    FILE* file = fopen(part.c_str(), "wb");
    if (!file) {
        why = part + ": " + strerror(errno);
        return false;
    }
    // The file is closed even after a short write, and the result of fclose counts as well,
    // because buffered bytes may fail to reach the disk only then.
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = fclose(file) == 0;
    std::error_code error;
    // The old file at the path is replaced only once the new one is complete. When the rename is
    // skipped, the error stays clear and the general message below is used.
    if (written && closed)
        std::filesystem::rename(part, path, error);
    if (!written || !closed || error) {
        // The message must be built before the removal, which overwrites the error code.
        why = path + ": " + (error ? error.message() : std::string("cannot be written"));
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}

}  // namespace

int RunFrequency(int argc, char** argv) {
    std::string notice;
    int i = 0;
    for (; i < argc && !strncmp(argv[i], "--", 2); ++i) {
        // A --notice without a following argument falls through to the unknown option message.
        if (!strcmp(argv[i], "--notice") && i + 1 < argc) {
            notice = argv[++i];
        } else {
            fprintf(stderr, "quelvar-dict: unknown option '%s'\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 4)
        return Usage();
    const std::string words = argv[i], readings = argv[i + 1], variants = argv[i + 2],
                      output = argv[i + 3];
    // The range also refuses tabs, line breaks and the bytes of UTF-8 characters beyond ASCII.
    for (unsigned char c : notice) {
        if (c < 0x20 || c > 0x7E) {
            fputs("quelvar-dict: the notice may hold only printable ASCII\n", stderr);
            return 2;
        }
    }
    // An empty --notice counts as none. The default names the sources without their folders:
    // "lists/words.txt" appears as "words.txt".
    if (notice.empty())
        notice = "Word counts from " + std::filesystem::path(words).filename().string() +
                 ", reading counts from " + std::filesystem::path(readings).filename().string() +
                 " (kHanyuPinlu), scripts from " +
                 std::filesystem::path(variants).filename().string() +
                 " (kSimplifiedVariant, kTraditionalVariant).";
    // All three lists feed this one writer, and nothing is written to the output until they have
    // been read, so a bad list leaves an existing output file as it was.
    FrequencyWriter writer;
    FrequencyListReport wordReport, readingReport, variantReport;
    try {
        wordReport = ReadWordCounts(words, writer);
        readingReport = ReadHanyuPinlu(readings, writer);
        variantReport = ReadScriptVariants(variants, writer);
    } catch (const BuildError& error) {
        fprintf(stderr, "quelvar-dict: %s\n", error.what());
        return 2;
    }
    // Readings and variants alone do not make a file; without a word the run stops here.
    if (writer.WordCount() == 0) {
        fprintf(stderr, "quelvar-dict: %s: no word to write\n", words.c_str());
        return 2;
    }
    std::string bytes = writer.Finish(notice);
    std::string why;
    // The finished bytes are parsed back with the file's own reader before they reach the disk, so
    // a file that FromBytes refuses never replaces a good one. The reader's reason is not shown,
    // and WriteWhole sets the string anew when it fails.
    if (bytes.empty() || !FrequencyFile::FromBytes(bytes, why)) {
        fprintf(stderr, "quelvar-dict: %s: the lists do not fit the frequency file's format\n",
                output.c_str());
        return 2;
    }
    if (!WriteWhole(output, bytes, why)) {
        fprintf(stderr, "quelvar-dict: %s\n", why.c_str());
        return 2;
    }
    // Reached only after the rename, so this line on standard output means that the file is in
    // place.
    printf("wrote %zu words and the readings of %zu characters: %s\n", writer.WordCount(),
           writer.CharacterCount(), output.c_str());
    printf("left out %zu words and %zu characters (not in GBK), %zu readings (no syllable)\n",
           wordReport.leftOut, readingReport.leftOut, readingReport.unreadable);
    printf(
        "took %zu characters as written only in traditional script and %zu only in simplified "
        "(%zu more not in GBK)\n",
        writer.ScriptCount(CharacterScript::kTraditionalOnly),
        writer.ScriptCount(CharacterScript::kSimplifiedOnly), variantReport.leftOut);
    return 0;
}
