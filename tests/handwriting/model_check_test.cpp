// The model check that runs before the recogniser library sees a model: a table of damaged
// models, each refused for its own reason by the check and by the opening (no crash inside
// the library), and the installed model and a small valid one accepted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "handwriting/model_check.h"
#include "handwriting/recogniser.h"
#include "model_files.h"
#include "test_files.h"

namespace {

using namespace handwriting_test;

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    ModelProblem expected;
};

// The offsets in SmallModel's bytes: a record is its 16-byte value, the bias and 13 pairs.
constexpr size_t kFirstRecord = 12;
constexpr size_t kRecordBytes = 16 + 4 + 13 * 8;

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> kDamages = {
        {"shorter than the header", [](auto& m) { m.resize(7); }, ModelProblem::TooShort},
        {"wrong magic", [](auto& m) { PutWord(m, 0, 0x12345678u); }, ModelProblem::WrongMagic},
        {"cut short", [](auto& m) { m.resize(m.size() - 100); }, ModelProblem::WrongMagic},
        {"other version", [](auto& m) { PutWord(m, 4, 2); }, ModelProblem::WrongVersion},
        {"no characters", [](auto& m) { PutWord(m, 8, 0); }, ModelProblem::NoCharacters},
        {"more characters than records", [](auto& m) { PutWord(m, 8, 1000); },
         ModelProblem::RecordPastEnd},
        {"huge count", [](auto& m) { PutWord(m, 8, 0xFFFFFFFFu); }, ModelProblem::RecordPastEnd},
        {"value without its zero byte",
         [](auto& m) {
             for (size_t i = 0; i < 16; ++i)
                 m[kFirstRecord + i] = 'A';
         },
         ModelProblem::ValueUnterminated},
        {"wrong last terminator", [](auto& m) { PutWord(m, m.size() - 8, 7); },
         ModelProblem::RecordPastEnd},
        {"last terminator cut off, magic fixed",
         [](auto& m) {
             m.resize(m.size() - 8);
             FixMagic(m);
         },
         ModelProblem::RecordPastEnd},
        // The first record ends at once, and the second starts in the middle of the 0xFF run.
        {"bytes overwritten after the header",
         [](auto& m) {
             for (size_t i = kFirstRecord + 20; i < kFirstRecord + kRecordBytes + 40; ++i)
                 m[i] = 0xFF;
         },
         ModelProblem::ValueUnterminated},
        {"zeros after the header",
         [](auto& m) {
             for (size_t i = kFirstRecord; i < m.size(); ++i)
                 m[i] = 0;
         },
         ModelProblem::RecordPastEnd},
        {"bytes after the last record, magic fixed",
         [](auto& m) {
             m.insert(m.end(), 8, 0);
             FixMagic(m);
         },
         ModelProblem::TrailingBytes},
        {"one record fewer in the count", [](auto& m) { PutWord(m, 8, 2); },
         ModelProblem::TrailingBytes},
    };
    return kDamages;
}

TEST(ModelCheck, SmallModelIsAcceptedAndOpens) {
    std::vector<uint8_t> model = SmallModel({"中", "国", "人"});
    EXPECT_EQ(CheckModel(model.data(), model.size()), ModelProblem::None);
    RecogniserOpening opening = OpenZinniaRecogniser(WriteModelFile("small.model", model));
    ASSERT_EQ(opening.problem, ModelProblem::None);
    ASSERT_NE(opening.recogniser, nullptr);
    // The library reads the model in place: its candidates are the model's own characters.
    std::vector<std::u16string> candidates =
        opening.recogniser->Classify({{{10, 10}, {150, 150}}, {{150, 10}, {10, 150}}}, 200, 10);
    ASSERT_EQ(candidates.size(), 3u);
    for (const std::u16string& c : candidates)
        EXPECT_TRUE(c == u"中" || c == u"国" || c == u"人") << c.size();
    EXPECT_TRUE(opening.recogniser->Classify({}, 200, 10).empty());
}

TEST(ModelCheck, DamagedModelsAreRefusedBeforeTheLibrarySeesThem) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> model = SmallModel({"中", "国", "人"});
        damage.apply(model);
        EXPECT_EQ(CheckModel(model.data(), model.size()), damage.expected);
        RecogniserOpening opening = OpenZinniaRecogniser(WriteModelFile("damaged.model", model));
        EXPECT_EQ(opening.problem, damage.expected);
        EXPECT_EQ(opening.recogniser, nullptr);
    }
}

TEST(ModelCheck, MissingAndEmptyFilesAreRefused) {
    EXPECT_EQ(OpenZinniaRecogniser("/nonexistent/handwriting.model").problem,
              ModelProblem::Missing);
    EXPECT_EQ(OpenZinniaRecogniser("").problem, ModelProblem::Missing);
    EXPECT_EQ(OpenZinniaRecogniser(WriteModelFile("empty.model", {})).problem,
              ModelProblem::TooShort);
    EXPECT_EQ(CheckModel(nullptr, 0), ModelProblem::Missing);
}

// A FIFO, a folder, a device or a socket where the model should be is a missing model, named
// on standard error, and opening it never waits.
TEST(ModelCheck, ASpecialFileAsTheModelIsMissing) {
    for (qvtest::SpecialFile kind : qvtest::kSpecialFiles) {
        SCOPED_TRACE(qvtest::SpecialFileName(kind));
        qvtest::TempDir dir;
        const std::string path = dir.Host("handwriting.model");
        qvtest::MakeSpecialFile(path, kind);
        ModelProblem problem = ModelProblem::None;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(
            qvtest::EndsWithin([&] { problem = OpenZinniaRecogniser(path).problem; }, 5000, path));
        EXPECT_EQ(problem, ModelProblem::Missing);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
    }
}

TEST(ModelCheck, TheModelPathComesFromTheEnvironmentFirst) {
    unsetenv("QV_HANDWRITING_MODEL");
    EXPECT_EQ(HandwritingModelPath(), kDefaultModelPath);
    setenv("QV_HANDWRITING_MODEL", "", 1);
    EXPECT_EQ(HandwritingModelPath(), kDefaultModelPath);
    setenv("QV_HANDWRITING_MODEL", "/tmp/other.model", 1);
    EXPECT_EQ(HandwritingModelPath(), "/tmp/other.model");
    unsetenv("QV_HANDWRITING_MODEL");
}

TEST(ModelCheck, InstalledModelIsAccepted) {
    std::string path = InstalledModel();
    if (path.empty()) {
        if (std::getenv("CI"))
            FAIL() << "the handwriting model is not installed (scripts/install-deps.sh)";
        GTEST_SKIP() << "the handwriting model is not installed";
    }
    RecogniserOpening opening = OpenZinniaRecogniser(path);
    EXPECT_EQ(opening.problem, ModelProblem::None);
    EXPECT_NE(opening.recogniser, nullptr);
    // A copy whose last terminator is wrong: the library, handed it from a mapping, reads past
    // the end of the file and crashes; the check refuses it first.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    PutWord(bytes, bytes.size() - 8, 7);
    RecogniserOpening damaged =
        OpenZinniaRecogniser(WriteModelFile("installed-damaged.model", bytes));
    EXPECT_EQ(damaged.problem, ModelProblem::RecordPastEnd);
    EXPECT_EQ(damaged.recogniser, nullptr);
}

}  // namespace
