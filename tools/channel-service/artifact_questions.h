#pragma once

#include <string>
#include <vector>

namespace channel_service {

// One question of the channel's artifacts quiz about a thing a film crew
// brought back: the thing (one the key art draws, and the right answer),
// the question, the wrong answers offered beside it and the explanation
// shown after an answer.
struct ArtifactQuestion {
    std::string object;
    std::string question;
    std::vector<std::string> wrongAnswers;
    std::string explanation;
};

const std::vector<ArtifactQuestion>& artifactQuestions();

}  // namespace channel_service
