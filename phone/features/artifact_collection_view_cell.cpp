/*
 * Builds and runs a quiz card whose lower area is shared by two stacked views, the answer buttons
 * and the explanation. The constructor lays everything out once with fixed frames; the controller
 * then fills in texts and handlers, and the display methods pick the visible half. A picture loads
 * asynchronously and is matched to the card's present use by a generation number, which both a new
 * load and reuse advance.
 */
#include "phone/features/artifact_collection_view_cell.h"

#include "services/data/image_cache_seeder.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/ui/image.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr double kWidth = 320;
constexpr double kMargin = 20;

// An unset font leaves the label with the one it already has.
void setFont(ui::Label& label, const std::optional<ui::Font>& font)
{
    if (font) label.setFont(*font);
}

}  // namespace

OVLArtifactCollectionViewCell::OVLArtifactCollectionViewCell()
{
    const double textWidth = kWidth - 2 * kMargin;
    questionImageView = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, kWidth, kImageHeight));
    questionImageView->setBackgroundColor(ui::Color::rgba(0.16, 0.16, 0.16));
    questionImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    questionImageView->setClipsToBounds(true);
    questionCountLabel = ui::View::make<ui::Label>(ui::Rect::make(kMargin, kImageHeight + 18, textWidth, 26));
    setFont(*questionCountLabel, ovlArtifactsQuestionCountFont());
    questionCountLabel->setTextColor(ovlMenuItemSelectedTextColor());
    questionTextLabel = ui::View::make<ui::Label>(ui::Rect::make(kMargin, kImageHeight + 48, textWidth, 66));
    questionTextLabel->setNumberOfLines(3);
    questionTextLabel->setPreferredMaxLayoutWidth(textWidth);
    setFont(*questionTextLabel, ovlArtifactsQuestionTextFont());
    questionTextLabel->setTextColor(ovlTitleColor());
    // Frames run downwards from the picture: that is 168 high, the counter starts at 186 and the
    // question fills 216 to 282, so the lower area starts at 290.
    const double lowerTop = kImageHeight + 122;
    possibleAnswersView = ui::View::make(ui::Rect::make(0, lowerTop, kWidth, kAnswersHeight));
    for (std::size_t i = 0; i < answerButtons.size(); ++i) {
        // Buttons are 38 high in steps of 44, so the four tops are 6, 50, 94 and 138 and the last
        // ends at 176, inside the 216 of the area.
        auto button = ui::View::make<OVLButton>(ui::Rect::make(kMargin, 6 + 44.0 * static_cast<double>(i), textWidth, 38));
        if (auto font = ovlArtifactsPossibleAnswerFont()) button->titleLabel()->setFont(*font);
        button->setTitleColor(ovlArtifactsAnswersNormalButtonColor());
        button->setTitleColor(ovlArtifactsAnswersSelectedButtonColor(), ui::ControlStateHighlighted);
        button->setTitleColor(ovlArtifactsAnswersSelectedButtonColor(), ui::ControlStateSelected);
        button->setBackgroundColor(ui::Color::rgba(1, 1, 1, 0.08));
        possibleAnswersView->addSubview(button);
        answerButtons[i] = button;
    }
    // Has the same frame as possibleAnswersView, so one of the two must be hidden.
    correctAnswerView = ui::View::make(ui::Rect::make(0, lowerTop, kWidth, kAnswersHeight));
    correctAnswerDescriptionLabel = ui::View::make<ui::Label>(ui::Rect::make(kMargin, 0, textWidth, 150));
    correctAnswerDescriptionLabel->setNumberOfLines(7);
    correctAnswerDescriptionLabel->setPreferredMaxLayoutWidth(textWidth);
    setFont(*correctAnswerDescriptionLabel, ovlArtifactsCorrectAnswerDescriptionFont());
    correctAnswerDescriptionLabel->setTextColor(ovlDescriptionColor());
    learnMoreButton = ui::View::make<OVLButton>(ui::Rect::make(kMargin, 160, 160, 36));
    if (auto font = ovlArtifactsCorrectAnswerLinkFont()) learnMoreButton->titleLabel()->setFont(*font);
    learnMoreButton->setTitleColor(ovlArtifactsAnswersNormalButtonColor());
    learnMoreButton->setTitleColor(ovlMoreMenuItemTextColor(), ui::ControlStateHighlighted);
    correctAnswerView->addSubview(correctAnswerDescriptionLabel);
    correctAnswerView->addSubview(learnMoreButton);
    for (const auto& view : std::initializer_list<ui::ViewRef>{questionImageView, questionCountLabel, questionTextLabel,
                                                               correctAnswerView, possibleAnswersView})
        contentView()->addSubview(view);
    displayPossibleAnswerView();
}

void OVLArtifactCollectionViewCell::displayPossibleAnswerView()
{
    possibleAnswersView->setHidden(false);
    possibleAnswersView->setAlpha(1);
    correctAnswerView->setHidden(true);
    correctAnswerView->setAlpha(0);
}

void OVLArtifactCollectionViewCell::displayCorrectAnswerViewAnimated(bool animated)
{
    correctAnswerView->setHidden(false);
    if (!animated) {
        correctAnswerView->setAlpha(1);
        possibleAnswersView->setAlpha(0);
        possibleAnswersView->setHidden(true);
        return;
    }
    // Starts transparent though already unhidden, because a hidden view would not show the fade.
    correctAnswerView->setAlpha(0);
    std::weak_ptr<ui::View> outgoing = possibleAnswersView;
    auto incoming = correctAnswerView;
    ui::ViewAnimation::animate(
        kFadeDuration,
        [incoming, outgoing] {
            incoming->setAlpha(1);
            if (auto view = outgoing.lock()) view->setAlpha(0);
        },
        [outgoing](bool) {
            // Hiding waits for the end of the fade, or the answers would vanish at once.
            if (auto view = outgoing.lock()) view->setHidden(true);
        });
}

void OVLArtifactCollectionViewCell::loadQuestionImage(const std::optional<foundation::Url>& url,
                                                      std::function<void(const foundation::Error&)> failed)
{
    // Each call takes a new number, so a slower reply to an earlier call no longer matches and is
    // dropped.
    const std::uint64_t generation = ++imageGeneration_;
    // The placeholder goes in before the URL check, so a question without a picture, a failed load
    // or undecodable data leaves it showing.
    questionImageView->setImage(ui::Image::named("loading_640x336"));
    if (!url) return;
    // shared_from_this needs the cell to be owned by a shared_ptr; the weak copy lets the cell go
    // away while a request runs.
    std::weak_ptr<OVLArtifactCollectionViewCell> weak =
        std::static_pointer_cast<OVLArtifactCollectionViewCell>(shared_from_this());
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
        *url, OVLImageCacheSeeder::kDefaultTimeoutInterval,
        [weak, generation](const net::ImageRef& picture) {
            auto cell = weak.lock();
            if (!cell || cell->imageGeneration_ != generation || !picture) return;
            if (auto image = ui::Image::fromData(picture->data())) cell->questionImageView->setImage(image);
        },
        [weak, generation, failed](const foundation::Error& error) {
            auto cell = weak.lock();
            if (cell && cell->imageGeneration_ == generation && failed) failed(error);
        });
}

void OVLArtifactCollectionViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    // Makes requests still running for the former question miss their match.
    ++imageGeneration_;
    for (const auto& button : answerButtons) {
        // The handlers hold the former question's index. configureCell skips buttons without an
        // answer and does not clear the selected state, so both are reset here.
        button->setButtonHandler(nullptr);
        button->setTitle("");
        button->setSelected(false);
    }
    learnMoreButton->setButtonHandler(nullptr);
    displayPossibleAnswerView();
}

}  // namespace ovl
