#pragma once

#include <cstddef>
#include <memory>

#include "phone/features/artifact_collection_view_cell.h"
#include "phone/features/artifact_quiz.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"

namespace ovl {

inline constexpr const char* kOVLArtifactsViewControllerScene = "OVLArtifactsViewController";

// The artifacts quiz: one question card per page. The first visit opens on
// the first unanswered question. An answer is stored at once, the result
// overlay shows "CORRECT!" or "WRONG." with the correct answer, and then
// the card turns to its explanation, whose link opens the show page or the
// player. Answers wait while a result shows.
class OVLArtifactsViewController : public OVLViewController {
public:
    static constexpr double kOverlayFade = 0.3;
    static constexpr double kOverlayHold = 1.0;

    ~OVLArtifactsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const OVLArtifactList& artifacts() const { return artifacts_; }
    std::size_t currentPage() const { return currentPage_; }
    const std::shared_ptr<ui::CollectionView>& questionCollectionView() const { return pager_; }
    const std::shared_ptr<ui::View>& resultOverlayView() const { return overlay_; }
    const std::shared_ptr<ui::Label>& resultLabel() const { return resultLabel_; }
    const std::shared_ptr<ui::Label>& correctAnswerLabel() const { return correctAnswerLabel_; }
    bool isResultOverlayShown() const { return overlayShown_; }

    void reloadData();
    void answerQuestion(std::size_t index, std::size_t option);
    void displayLinkedContentForArtifact(const OVLArtifactModel& artifact);
    void hideResultsOverlay();
    std::string pageNameForQuestion(std::size_t index) const;

private:
    std::weak_ptr<OVLArtifactsViewController> weakSelf();
    void configureCell(OVLArtifactCollectionViewCell& cell, std::size_t index);
    void updateCurrentPage();
    void showResultsOverlay(const OVLArtifactAnswerResult& result);
    void scrollToPage(std::size_t index);

    OVLArtifactList artifacts_;
    std::size_t currentPage_ = 0;
    bool initialPresentation_ = true;
    bool overlayShown_ = false;
    std::shared_ptr<ui::CollectionView> pager_;
    std::shared_ptr<ui::View> overlay_;
    std::shared_ptr<ui::Label> resultLabel_;
    std::shared_ptr<ui::Label> correctAnswerLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<int> overlayCallTarget_ = std::make_shared<int>(0);
    foundation::KeyValueObserver observer_;
};

}  // namespace ovl
