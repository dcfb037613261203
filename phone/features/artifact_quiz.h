#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "services/data/artifact_model.h"

namespace ovl {

using OVLArtifactList = std::vector<std::shared_ptr<OVLArtifactModel>>;

// Where a first visit opens: the first question not yet answered, or the
// first question when all are answered (0 for none).
std::size_t ovlFirstUnansweredArtifactIndex(const OVLArtifactList& artifacts);

// What the result overlay shows after an answer.
struct OVLArtifactAnswerResult {
    bool correct = false;
    std::string resultText;         // "CORRECT!" or "WRONG."
    std::string correctAnswerText;  // the correct answer, upper-cased; empty when the feed names none
};

// Marks the question answered for good and tells whether the tapped
// option (as the question gives it) is its correct answer.
OVLArtifactAnswerResult ovlAnswerArtifact(OVLArtifactModel& artifact, const std::string& tappedAnswer);

// "LEARN MORE" for a question linking to a show, "WATCH VIDEO" for one
// linking to a video, empty without a linked object.
std::string ovlArtifactLinkTitle(const OVLArtifactModel& artifact);

// "3 of 12".
std::string ovlArtifactCounterText(std::size_t index, std::size_t count);

}  // namespace ovl
