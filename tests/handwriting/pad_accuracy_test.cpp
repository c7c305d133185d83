// Real characters written on the pad from their stroke medians: of the 300 characters of
// written_characters.txt, at least 78% must be among the first three candidates. The figure and
// the characters missed are printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/resource_ids.h"
#include "handwriting/recogniser.h"
#include "model_files.h"
#include "pad_fixture.h"

namespace {

using namespace qvprogram;
using namespace padtest;

// Takes one character per line, passing over blank lines and those that start with '#'. A file
// that cannot be opened gives an empty list, which the caller's count check then catches.
std::vector<std::u16string> WrittenCharacters() {
    std::vector<std::u16string> characters;
    std::ifstream in(std::string(QV_FIXTURES_DIR) + "/../handwriting/written_characters.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#')
            characters.push_back(Utf16(line));
    }
    return characters;
}

// One program and one pad serve all the characters, so each round has to leave the pad empty for
// the next.
TEST(PadAccuracy, ThreeHundredCharactersAreMostlyAmongTheFirstThree) {
    if (handwriting_test::InstalledModel().empty()) {
        if (std::getenv("CI"))
            FAIL() << "the handwriting model is not installed (scripts/install-deps.sh)";
        GTEST_SKIP() << "the handwriting model is not installed";
    }
    std::string why;
    std::string data = DataFolder(why);
    if (data.empty()) {
        if (std::getenv("CI"))
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    std::vector<std::u16string> characters = WrittenCharacters();
    ASSERT_EQ(characters.size(), 300u);
    // The variable takes precedence over the default path, so a leftover value would measure some
    // other model than the installed one checked above.
    unsetenv("QV_HANDWRITING_MODEL");
    Program program;
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_PAD));
    ASSERT_NE(Pad(), nullptr);
    ASSERT_NE(Pad()->recogniser, nullptr);
    int first = 0;
    int firstThree = 0;
    std::string misses;
    for (const std::u16string& character : characters) {
        auto medians = Medians(data, character);
        ASSERT_FALSE(medians.empty()) << Utf8(character) << " is missing from " << data;
        ASSERT_TRUE(WriteCharacter(program, medians));
        // The pad classifies at the end of each stroke, so after the last one this holds the
        // result for the whole character. It is a reference into the pad's state, to be used
        // before the tap on clear empties it.
        const std::vector<std::u16string>& candidates = Pad()->candidates;
        size_t rank =
            std::find(candidates.begin(), candidates.end(), character) - candidates.begin();
        if (rank == 0)
            ++first;
        if (rank < 3)
            ++firstThree;
        else
            misses += Utf8(character);
        // Without this the next character's strokes would be added to these and recognised
        // together with them.
        ASSERT_TRUE(program.Tap(kClearX, kClearY));
        ASSERT_TRUE(Pad()->strokes.empty());
    }
    // Dividing a count out of 300 by 3.0 gives its percentage: 234 prints as 78.0%.
    std::printf(
        "handwriting: %d of 300 first (%.1f%%), %d among the first three (%.1f%%); "
        "missed: %s\n",
        first, first / 3.0, firstThree, firstThree / 3.0, misses.c_str());
    EXPECT_GE(firstThree, 234) << "78% of 300";
}

}  // namespace
