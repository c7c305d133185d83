/*
 * Prints the closing report of a build, with the totals on standard output and the warning about
 * the name on standard error.
 */
#include "tools/quelvar-dict/build_report.h"

#include <cstdio>

#include "builder/build_encoding.h"

void PrintBuildReport(const std::string& descriptor, const BuildStats& stats,
                      const std::u16string& displayName) {
    // This only warns: the build is already finished, and RunBuild still returns 0.
    if (!HasGbkForm(displayName))
        fputs("quelvar-dict: the name has characters without a GBK form; they became ?\n", stderr);
    printf("wrote %zu entries in %zu groups: %s\n", stats.entries, stats.groups,
           descriptor.c_str());
    printf(
        "left out %zu entries (title not in GBK), replaced %zu characters of texts by ? "
        "(not in GBK)\n",
        stats.leftOut, stats.replaced);
}
