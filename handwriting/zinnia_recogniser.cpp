// The recogniser on the zinnia library. Only this file knows the library.
#include <platform/kernel.h>
#include <zinnia.h>

#include <memory>

#include "handwriting/model_file.h"
#include "handwriting/recogniser.h"

namespace {

struct RecognizerCloser {
    void operator()(zinnia_recognizer_t* r) const { zinnia_recognizer_destroy(r); }
};
struct CharacterCloser {
    void operator()(zinnia_character_t* c) const { zinnia_character_destroy(c); }
};
struct ResultCloser {
    void operator()(zinnia_result_t* r) const { zinnia_result_destroy(r); }
};

// A candidate's UTF-8 text as UTF-16; empty when it is empty or not UTF-8.
std::u16string CandidateText(const char* utf8) {
    if (!utf8 || !*utf8)
        return {};
    WCHAR buffer[kModelValueBytes + 1] = {};
    // Values are at most 15 bytes (the model check saw their zero byte), so never more units.
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, buffer, kModelValueBytes + 1);
    // With a length of -1 the count includes the closing zero: 0 is a failed conversion, 1 an
    // empty text, and a text of one unit gives 2.
    if (units <= 1)
        return {};
    std::u16string text(buffer, static_cast<size_t>(units - 1));
    // Without MB_ERR_INVALID_CHARS malformed UTF-8 is turned into U+FFFD rather than refused, so
    // that character marks bytes that were no valid text.
    if (text.find(u'\uFFFD') != std::u16string::npos)
        return {};
    return text;
}

// Open must have returned None before Classify is called, since Classify uses the handles
// unchecked. Calls share one character object, so two must not run at once on the same recogniser.
class ZinniaRecogniser final : public HandwritingRecogniser {
  public:
    ModelProblem Open(const std::string& path) {
        ModelProblem problem = model_.Open(path);
        if (problem != ModelProblem::None)
            return problem;
        // Created once the model has passed its check, so a bad file costs no library objects.
        // After Refused the mapping stays until this object is destroyed.
        recognizer_.reset(zinnia_recognizer_new());
        character_.reset(zinnia_character_new());
        if (!recognizer_ || !character_ ||
            !zinnia_recognizer_open_from_ptr(recognizer_.get(), model_.data(), model_.size())) {
            return ModelProblem::Refused;
        }
        return ModelProblem::None;
    }

    std::vector<std::u16string> Classify(const std::vector<InkStroke>& strokes, int side,
                                         size_t count) override {
        std::vector<std::u16string> candidates;
        std::vector<InkStroke> prepared = PrepareForRecognition(strokes);
        if (prepared.empty() || count == 0 || side <= 0)
            return candidates;
        zinnia_character_t* character = character_.get();
        // The character object is reused, so the strokes of the previous call have to go first or
        // they would be mixed into this one.
        zinnia_character_clear(character);
        zinnia_character_set_width(character, static_cast<size_t>(side));
        zinnia_character_set_height(character, static_cast<size_t>(side));
        // Empty strokes are already gone, so the ids run from 0 without gaps.
        for (size_t id = 0; id < prepared.size(); ++id) {
            for (const InkPoint& p : prepared[id])
                zinnia_character_add(character, id, p.x, p.y);
        }
        std::unique_ptr<zinnia_result_t, ResultCloser> result(
            zinnia_recognizer_classify(recognizer_.get(), character, count));
        if (!result)
            return candidates;
        const size_t found = zinnia_result_size(result.get());
        // A candidate without usable text is skipped, so fewer than `count` can come back.
        for (size_t i = 0; i < found && candidates.size() < count; ++i) {
            std::u16string text = CandidateText(zinnia_result_value(result.get(), i));
            if (!text.empty())
                candidates.push_back(std::move(text));
        }
        return candidates;
    }

  private:
    // Declared first so that it is unmapped last: the library reads the model in place, and
    // the candidates' texts point into it.
    MappedModel model_;
    std::unique_ptr<zinnia_recognizer_t, RecognizerCloser> recognizer_;
    std::unique_ptr<zinnia_character_t, CharacterCloser> character_;
};

}  // namespace

RecogniserOpening OpenZinniaRecogniser(const std::string& path) {
    RecogniserOpening opening;
    opening.modelPath = path;
    auto recogniser = std::make_unique<ZinniaRecogniser>();
    opening.problem = recogniser->Open(path);
    // Otherwise the local object is destroyed on return and takes its mapping with it; the caller
    // still gets the path and the problem.
    if (opening.problem == ModelProblem::None)
        opening.recogniser = std::move(recogniser);
    return opening;
}
