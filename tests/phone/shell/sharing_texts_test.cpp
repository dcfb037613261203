/*
 * Compares the texts offered for sharing the app, a show, a gallery and a video with their exact
 * wording. The fixture gives the rating prompt a fixed app id, from which the app's link follows,
 * and builds three models from JSON. Short texts are checked by table; mail bodies are put
 * together from an inner part and the blurb about the app, which ends each of them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "phone/shell/sharing_text_content_helper.h"
#include "platform/foundation/json.h"
#include "platform/sdk/rating_prompt.h"

using namespace ovl;

namespace {

// A typing error in the JSON of a model throws with the parser's message, so the test stops there
// and not at a puzzling text difference later.
foundation::Value json(const char* text)
{
    auto parsed = foundation::parseJson(text);
    if (!parsed) throw std::runtime_error(parsed.error);
    return *parsed.value;
}

// Begins in the middle of a tag: the first two characters close the href that blurb() opens. The
// texts are compared character by character, so the odd form of the line breaks and the no-break
// space have to stay exactly as they are.
const std::string kBlurbTail =
    "\">Orvandelyte Channel App</a> in the iTunes App Store.\u00A0<br//><br//> Orvandelyte Channel\u2122 is home to "
    "bold ideas, deep histories and remarkable places. This is the place for gripping stories, rich documentaries and "
    "memorable entertainment.<br//><br//>This is Orvandelyte Channel. It's worth a look.";

class SharingTextsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The prompt is shared by the whole process; the reset drops settings that an earlier test
        // may have left before the id is set.
        sdk::RatingPrompt::resetShared();
        sdk::RatingPrompt::shared().settings.appId = "5821";
    }
    // Keeps the id 5821 from reaching tests that run later.
    void TearDown() override { sdk::RatingPrompt::resetShared(); }

    // Built on each call and not kept in a member: members are initialised before SetUp, when the
    // app id, and with it the link, is not yet set.
    std::string blurb() const { return "Check out the <a href=\"" + texts.appSharingURL() + kBlurbTail; }

    OVLSharingTextContentHelper& texts = OVLSharingTextContentHelper::sharedInstance();
    // This show has a series title and the next one has none, which decides between "Caravans: The
    // Salt Roads" and "A Glacier Year". Its title and presentation title differ, so the expected
    // texts also tell that the latter is used.
    std::shared_ptr<OVLShowModel> episode = OVLObjectModel::initWithDictionary<OVLShowModel>(
        json(R"({"id": 12, "title": "Salt Roads", "presentationTitle": "The Salt Roads", "seriesTitle": "Caravans",
                 "longDescription": "Traders cross the desert with camel trains.",
                 "url": "http://orvandelyte.example/shows/salt-roads"})"));
    std::shared_ptr<OVLShowModel> standalone = OVLObjectModel::initWithDictionary<OVLShowModel>(
        json(R"({"id": 13, "title": "Glacier Year", "presentationTitle": "A Glacier Year",
                 "longDescription": "Twelve months on the ice.", "url": "http://orvandelyte.example/shows/glacier"})"));
    // The description holds markup and an ampersand on purpose, so the mail test can see them
    // escaped.
    std::shared_ptr<OVLVideoModel> video = OVLObjectModel::initWithDictionary<OVLVideoModel>(
        json(R"({"id": 40, "title": "Building the Bridge", "description": "Riveters at work <b>high</b> & dry.",
                 "url": "http://orvandelyte.example/videos/40"})"));
};

}  // namespace

TEST_F(SharingTextsTest, ShortTextsOfEverySubject)
{
    // Holds functions, not finished strings, so that the helper is called inside the trace that
    // names the subject.
    struct Case {
        const char* subject;
        std::function<std::string()> twitter, facebook, subjectLine;
        std::string expectedTwitter, expectedFacebook, expectedSubject;
    };
    // Only the gallery's Facebook text names its show; the other texts are fixed for their kind.
    // For shows and videos the mail subject is the Facebook text without its full stop.
    const std::vector<Case> table = {
        {"application", [&] { return texts.twitterTextContentForAppSharing(); },
         [&] { return texts.facebookTextContentForAppSharing(); },
         [&] { return texts.emailSubjectTextContentForAppSharing(); }, "Exploring the @OrvandelyteTV App!",
         "Orvandelyte Channel App", "Check out the Orvandelyte Channel App in the iTunes App Store"},
        {"show", [&] { return texts.twitterTextContentForShowSharing(*episode); },
         [&] { return texts.facebookTextContentForShowSharing(*episode); },
         [&] { return texts.emailSubjectTextContentForShowSharing(*episode); },
         "Check out this show I just found in the @OrvandelyteTV App!",
         "Check out this show from Orvandelyte Channel.", "Check out this show from Orvandelyte Channel"},
        {"gallery of a series episode", [&] { return texts.twitterTextContentForGallerySharing(*episode); },
         [&] { return texts.facebookTextContentForGallerySharing(*episode); },
         [&] { return texts.emailSubjectTextContentForGallerySharing(*episode); },
         "Check out these photos I just found in the @OrvandelyteTV App!",
         "Check out these photos from Caravans: The Salt Roads on Orvandelyte Channel.",
         "Check out these photos from Orvandelyte Channel"},
        {"gallery of a standalone show", [&] { return texts.twitterTextContentForGallerySharing(*standalone); },
         [&] { return texts.facebookTextContentForGallerySharing(*standalone); },
         [&] { return texts.emailSubjectTextContentForGallerySharing(*standalone); },
         "Check out these photos I just found in the @OrvandelyteTV App!",
         "Check out these photos from A Glacier Year on Orvandelyte Channel.",
         "Check out these photos from Orvandelyte Channel"},
        {"video", [&] { return texts.twitterTextContentForVideoSharing(*video); },
         [&] { return texts.facebookTextContentForVideoSharing(*video); },
         [&] { return texts.emailSubjectTextContentForVideoSharing(*video); },
         "Check out this video I just found in the @OrvandelyteTV App!",
         "Check out this video from Orvandelyte Channel.", "Check out this video from Orvandelyte Channel"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.subject);
        EXPECT_EQ(c.twitter(), c.expectedTwitter);
        EXPECT_EQ(c.facebook(), c.expectedFacebook);
        EXPECT_EQ(c.subjectLine(), c.expectedSubject);
    }
}

TEST_F(SharingTextsTest, MailBodiesCarryTheInnerTextThenTheBlurb)
{
    // The last part of the link is "id" followed by the app id from SetUp.
    EXPECT_EQ(texts.appSharingURL(), "https://apps.orvandelyte.example/app/id5821");
    EXPECT_EQ(texts.appSharingEmailHTML(), blurb());
    // The app's own mail has no inner part, just the blurb in its html element.
    EXPECT_EQ(texts.emailContentTextContentForAppSharing(), "<html>" + blurb() + "</html>");

    struct Case {
        const char* subject;
        std::string body, inner;
    };
    // The heading comes from different places: the caller passes the show's, the gallery makes its
    // own from series and presentation title, and the video uses its title.
    const std::vector<Case> table = {
        {"show", texts.emailContentTextContentForShowSharing(*episode, "Caravans (S1, Ep3)"),
         "Hey, I thought you\u2019d enjoy this show from Orvandelyte Channel: Caravans (S1, Ep3)<br//><br//>Traders "
         "cross the desert with camel trains.<br//><br//>http://orvandelyte.example/shows/salt-roads"},
        {"gallery", texts.emailContentTextContentForGallerySharing(*episode),
         "Hey, I thought you\u2019d enjoy this image gallery from Orvandelyte Channel: Photos from Caravans: The Salt "
         "Roads<br//><br//>Traders cross the desert with camel trains.<br//><br//>"
         "http://orvandelyte.example/shows/salt-roads#images"},
        {"video, its description escaped", texts.emailContentTextContentForVideoSharing(*video),
         "Hey, I thought you\u2019d enjoy this video from Orvandelyte Channel: Building the Bridge<br//><br//>Riveters "
         "at work &lt;b&gt;high&lt;/b&gt; &amp; dry.<br//><br//>http://orvandelyte.example/videos/40"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.subject);
        // Two line breaks part the inner text from the blurb, and a single html element encloses
        // both.
        EXPECT_EQ(c.body, "<html>" + c.inner + "<br//><br//>" + blurb() + "</html>");
    }
}

TEST_F(SharingTextsTest, TheGalleryURLIsTheShowsPageWithTheImagesAnchor)
{
    auto url = texts.gallerySharingURLForShow(*standalone);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "http://orvandelyte.example/shows/glacier#images");
    // The fragment is reported without its "#".
    EXPECT_EQ(url->fragment(), std::optional<std::string>("images"));

    auto body = texts.emailContentTextContentForGallerySharing(*standalone);
    // The searched piece runs from the end of the description to the break after the link, so
    // nothing may stand between them or follow the anchor.
    EXPECT_NE(body.find("Twelve months on the ice.<br//><br//>http://orvandelyte.example/shows/glacier#images<br//>"),
              std::string::npos);
}
