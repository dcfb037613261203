/*
 * Tests the artifact quiz at two levels: its free functions on models built from small JSON lists,
 * and its screen inside the launched phone app on the demo channel service. The screen fixture
 * registers the scenes, launches, and waits for the downloaded questions before a test body runs.
 * Tests then open the quiz through the side menu, tap answer buttons or follow links, and move
 * virtual time forward so that transitions end. The question models live in the shared data store,
 * so a flag set on one before the quiz opens decides the page it opens on.
 */
#include <gtest/gtest.h>

#include "phone/features/artifact_quiz.h"
#include "phone/features/artifacts_view_controller.h"
#include "phone/features/features_scenes.h"
#include "services/data/image_cache_seeder.h"
#include "services/data/user_data_provider.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/stand_in_screen.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/foundation/json.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/renderer.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl::test {
namespace {

// The options text is pasted between two JSON objects, so it must be empty or end with a comma.
// The number goes into the text as it is: 2 makes the value "Option 2", matching the field named
// "option 2", so counting starts at 1.
std::shared_ptr<OVLArtifactModel> artifact(const std::string& options, int correct)
{
    auto model = std::make_shared<OVLArtifactModel>();
    auto content = foundation::parseJson(R"([{"field": "artifact question", "value": "Which?"}, )" + options +
                                         R"({"field": "correct option", "value": "Option )" + std::to_string(correct) + R"("}])");
    model->setContent(*content.value->getArray());
    return model;
}

TEST(ArtifactQuiz, AnswersAreFinalAndJudgedByTheCorrectOption)
{
    const std::string three = R"({"field": "option 1", "value": "a brass compass"}, {"field": "option 2", "value": "a painted oar"}, {"field": "option 3", "value": "a clay lantern"}, )";
    auto question = artifact(three, 2);
    ASSERT_EQ(question->possibleAnswers().size(), 3u);
    ASSERT_TRUE(question->correctAnswer());
    const std::string right = *question->correctAnswer();
    // The right answer is read from the model instead of being assumed by position, and the wrong
    // one is chosen to differ from it: the oar if the compass is right, otherwise the compass.
    const std::string wrong = right == "a brass compass" ? "a painted oar" : "a brass compass";
    auto result = ovlAnswerArtifact(*question, wrong);
    EXPECT_FALSE(result.correct);
    EXPECT_EQ(result.resultText, "WRONG.");
    EXPECT_EQ(result.correctAnswerText, foundation::uppercased(right));
    // A wrong answer also marks the question as answered. The function itself still judges
    // whatever text it is given, so the right answer passed afterwards comes back as correct;
    // holding back a second tap is checked on the screen further down.
    EXPECT_TRUE(question->hasBeenAnswered());
    EXPECT_TRUE(ovlAnswerArtifact(*question, right).correct);
    EXPECT_EQ(ovlAnswerArtifact(*question, right).resultText, "CORRECT!");

    // The data names option 1 as correct but has no options, so there is no answer to match. The
    // result must then be wrong with an empty text, and without link fields the link title is
    // empty too.
    auto empty = artifact("", 1);
    EXPECT_TRUE(empty->possibleAnswers().empty());
    auto none = ovlAnswerArtifact(*empty, "anything");
    EXPECT_FALSE(none.correct);
    EXPECT_EQ(none.correctAnswerText, "");
    EXPECT_EQ(ovlArtifactLinkTitle(*empty), "");
    // The first argument is an index from 0 and the text counts from 1, so index 2 of 12 reads as
    // the third.
    EXPECT_EQ(ovlArtifactCounterText(2, 12), "3 of 12");
}

TEST(ArtifactQuiz, FirstVisitOpensOnTheFirstUnansweredQuestion)
{
    OVLArtifactList list{artifact("", 1), artifact("", 1), artifact("", 1)};
    EXPECT_EQ(ovlFirstUnansweredArtifactIndex(list), 0u);
    list[0]->setHasBeenAnswered(true);
    EXPECT_EQ(ovlFirstUnansweredArtifactIndex(list), 1u);
    list[1]->setHasBeenAnswered(true);
    list[2]->setHasBeenAnswered(true);
    // Index 0 has three meanings here: the first question is open, all are answered, or the list
    // is empty. A caller must check for an empty list itself before using the index.
    EXPECT_EQ(ovlFirstUnansweredArtifactIndex(list), 0u);
    EXPECT_EQ(ovlFirstUnansweredArtifactIndex({}), 0u);
}

// The phone on the demo channel service with the quiz registered.
class ArtifactsScreenTest : public MainRoadTest {
protected:
    // The scenes are registered before the launch so that the side menu can find the quiz when
    // openQuiz selects its row.
    void SetUp() override
    {
        registerOVLFeaturesScenes();
        launchToContainer();
        // The downloaded questions, whose pictures this service draws.
        ASSERT_TRUE(advanceUntil([&] {
            // A filled list alone does not end the wait. The first question's picture address must
            // also start with the service's own address, so questions that came from elsewhere do
            // not count.
            auto artifacts = OVLDataStore::sharedDataStore()->artifactModels();
            return !artifacts.empty() && artifacts[0]->questionImageURLString().starts_with(service->baseURL());
        }));
        environment.time.advance(1);
    }
    // Cancelling does not by itself bring the operation count to 0, so time is moved on until the
    // queue has drained. The scene registry is shared by the process, which is why the quiz is
    // taken out again.
    void TearDown() override
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        seeder.cancelAllOperations();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 10);
        unregisterOVLStoryboardIPhoneScene(kOVLArtifactsViewControllerScene);
    }
    std::shared_ptr<ui::NavigationController> navigation() const { return container()->primaryNavigationController(); }
    // Goes through the menu's row 3 of section 2, as a tap would, and gives the navigation a
    // second to finish. The result is null if some other screen is on top.
    std::shared_ptr<OVLArtifactsViewController> openQuiz()
    {
        container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(3, 2));
        environment.time.advance(1);
        return std::dynamic_pointer_cast<OVLArtifactsViewController>(navigation()->topViewController());
    }
    // Layout has to run first because the collection view's visible cells come from it. A
    // neighbouring card may be visible too, so the cell's row is compared with the current page;
    // null means that no cell fits.
    std::shared_ptr<OVLArtifactCollectionViewCell> card(OVLArtifactsViewController& quiz)
    {
        quiz.view()->layoutIfNeeded();
        for (const auto& cell : quiz.questionCollectionView()->visibleCells())
            if (auto found = std::dynamic_pointer_cast<OVLArtifactCollectionViewCell>(cell);
                found && quiz.questionCollectionView()->indexPathForCell(cell.get())->row == static_cast<int>(quiz.currentPage()))
                return found;
        return nullptr;
    }
    // Lets the picture downloads drain before rendering at scale 2. A failed ASSERT in here ends
    // just this helper and marks the test as failed, while the calling test body goes on.
    void screenshot(const std::string& name)
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 20);
        environment.time.advance(0.5);
        delegate->window()->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(ui::Renderer::renderImage(*delegate->window()->layer(), 2)->writePng(folder / name));
    }
};

TEST_F(ArtifactsScreenTest, AnAnswerShowsItsResultTurnsTheCardAndSurvivesARelaunch)
{
    auto store = OVLDataStore::sharedDataStore();
    // This must happen before the quiz opens: with question 0 answered it starts on index 1, which
    // the card shows as "2 of" the total.
    store->artifactModels()[0]->setHasBeenAnswered(true);
    auto quiz = openQuiz();
    ASSERT_TRUE(quiz);
    ASSERT_GT(quiz->artifacts().size(), 2u);
    EXPECT_EQ(quiz->currentPage(), 1u);
    auto shown = card(*quiz);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->questionCountLabel->text(), "2 of " + std::to_string(quiz->artifacts().size()));
    EXPECT_FALSE(shown->showsCorrectAnswerView());
    screenshot("artifacts_question.png");

    const auto question = quiz->artifacts()[1];
    const auto answers = question->possibleAnswers();
    // Chooses between the first two answers: 1 if answers[0] is right, otherwise 0. The later 1 -
    // wrong is then the other button of that pair.
    const std::size_t wrong = *question->correctAnswer() == answers[0] ? 1 : 0;
    shown->answerButtons[wrong]->buttonTapped();
    EXPECT_TRUE(quiz->isResultOverlayShown());
    EXPECT_EQ(quiz->resultLabel()->text(), "WRONG.");
    EXPECT_EQ(quiz->correctAnswerLabel()->text(), foundation::uppercased(*question->correctAnswer()));
    EXPECT_TRUE(question->hasBeenAnswered());
    environment.time.advance(0.5);
    screenshot("artifacts_result.png");
    shown->answerButtons[1 - wrong]->buttonTapped();  // waits while the result shows
    EXPECT_EQ(quiz->resultLabel()->text(), "WRONG.");
    environment.time.advance(1.0 + 0.3 + 0.5);
    EXPECT_FALSE(quiz->isResultOverlayShown());
    EXPECT_TRUE(shown->showsCorrectAnswerView());
    screenshot("artifacts_answered.png");

    // A relaunch reads the answer back from the viewer's data file.
    OVLUserDataProvider::resetSharedUserDataProvider();
    const auto answered = OVLUserDataProvider::sharedUserDataProvider()->artifactsUserData()->answeredArtifactIDSet();
    EXPECT_TRUE(answered.count(question->artifactID()));
    // The third question was left alone, so a data file that simply listed all questions would
    // fail here.
    EXPECT_FALSE(answered.count(quiz->artifacts()[2]->artifactID()));
}

TEST_F(ArtifactsScreenTest, LinksOpenTheShowPageOrThePlayer)
{
    auto quiz = openQuiz();
    ASSERT_TRUE(quiz);
    // Takes the first question of each link kind whose linked object has been found. The demo data
    // must hold one of both kinds, or the assert below stops the test.
    std::shared_ptr<OVLArtifactModel> toShow, toVideo;
    for (const auto& a : quiz->artifacts()) {
        if (a->linkType() == OVLArtifactModel::LinkTypeShow && a->linkedModelObject() && !toShow) toShow = a;
        if (a->linkType() == OVLArtifactModel::LinkTypeVideo && a->linkedModelObject() && !toVideo) toVideo = a;
    }
    ASSERT_TRUE(toShow && toVideo);
    EXPECT_EQ(ovlArtifactLinkTitle(*toShow), "LEARN MORE");
    EXPECT_EQ(ovlArtifactLinkTitle(*toVideo), "WATCH VIDEO");
    // A show is pushed on the navigation stack, so it is read from the top and popped before the
    // next step. A video is presented over the quiz instead and is read from there.
    quiz->displayLinkedContentForArtifact(*toShow);
    environment.time.advance(1);
    auto page = std::dynamic_pointer_cast<OVLStandInScreen>(navigation()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contentItem, toShow->linkedModelObject());
    navigation()->popViewController(false);
    environment.time.advance(1);
    quiz->displayLinkedContentForArtifact(*toVideo);
    environment.time.advance(1);
    auto player = std::dynamic_pointer_cast<OVLStandInScreen>(quiz->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->video, toVideo->linkedModelObject());
    EXPECT_EQ(player->backButtonTitle, "ARTIFACTS");
}

}  // namespace
}  // namespace ovl::test
