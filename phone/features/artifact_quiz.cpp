/*
 * Holds the quiz rules apart from any view: where to start, how an answer is judged and which
 * texts follow from it. The functions keep no state of their own; the answered mark lives in the
 * model.
 */
#include "phone/features/artifact_quiz.h"

#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

std::size_t ovlFirstUnansweredArtifactIndex(const OVLArtifactList& artifacts)
{
    // Null entries are skipped rather than taken as unanswered.
    for (std::size_t i = 0; i < artifacts.size(); ++i)
        if (artifacts[i] && !artifacts[i]->hasBeenAnswered()) return i;
    return 0;
}

OVLArtifactAnswerResult ovlAnswerArtifact(OVLArtifactModel& artifact, const std::string& tappedAnswer)
{
    artifact.setHasBeenAnswered(true);
    const auto correct = artifact.correctAnswer();
    OVLArtifactAnswerResult result;
    // Compares exact text, case included, so the caller passes the raw option and not the
    // upper-cased button title. Without a correct answer the result is wrong.
    result.correct = correct && *correct == tappedAnswer;
    result.resultText = foundation::uppercased(result.correct ? "Correct!" : "Wrong.");
    result.correctAnswerText = correct ? foundation::uppercased(*correct) : std::string();
    return result;
}

std::string ovlArtifactLinkTitle(const OVLArtifactModel& artifact)
{
    auto linked = artifact.linkedModelObject();
    if (std::dynamic_pointer_cast<OVLShowModel>(linked)) return foundation::uppercased("Learn More");
    if (std::dynamic_pointer_cast<OVLVideoModel>(linked)) return foundation::uppercased("Watch Video");
    return {};
}

std::string ovlArtifactCounterText(std::size_t index, std::size_t count)
{
    return std::to_string(index + 1) + " of " + std::to_string(count);
}

}  // namespace ovl
