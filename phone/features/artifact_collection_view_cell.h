/*
 * Declares a quiz card whose subviews are public, so the controller sets texts and handlers on
 * them directly, while the methods choose the visible half and match picture loads to the card's
 * present use.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "phone/shell/ovl_button.h"
#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/ui/collection_view_cell.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace ovl {

inline constexpr const char* kOVLArtifactsQuestionCollectionViewCellIdentifier =
    "kOVLArtifactsQuestionCollectionViewCellIdentifier";

// One question card of the quiz: the picture, the counter, the question and
// either the four answer buttons or the explanation with its link.
class OVLArtifactCollectionViewCell : public ui::CollectionViewCell {
public:
    // The positions of the texts and of the lower area are derived from this height.
    static constexpr double kImageHeight = 168;
    static constexpr double kAnswersHeight = 216;
    static constexpr double kFadeDuration = 0.3;

    OVLArtifactCollectionViewCell();

    std::shared_ptr<ui::ImageView> questionImageView;
    std::shared_ptr<ui::Label> questionCountLabel;
    std::shared_ptr<ui::Label> questionTextLabel;
    std::shared_ptr<ui::View> possibleAnswersView;
    // Fixed at four; the controller hides those beyond the number of answers.
    std::array<std::shared_ptr<OVLButton>, 4> answerButtons;
    std::shared_ptr<ui::View> correctAnswerView;
    std::shared_ptr<ui::Label> correctAnswerDescriptionLabel;
    std::shared_ptr<OVLButton> learnMoreButton;

    void displayPossibleAnswerView();
    void displayCorrectAnswerViewAnimated(bool animated);
    // Turns true at the start of the animated change, since the view is unhidden before it fades
    // in.
    bool showsCorrectAnswerView() const { return !correctAnswerView->isHidden(); }
    void loadQuestionImage(const std::optional<foundation::Url>& url, std::function<void(const foundation::Error&)> failed);
    void prepareForReuse() override;

private:
    // Number of the newest picture request; callbacks carrying an older one are ignored.
    std::uint64_t imageGeneration_ = 0;
};

}  // namespace ovl
