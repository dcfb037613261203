/*
 * Fills a Find a Show tile with its texts and counts. Construction runs makeText, which lets the
 * base tile build its parts, then stacks title, optional episode line, shortened description and
 * counts row from top to bottom. Each part is placed from the measured height of the one above, so
 * a layout has to come before the next position is taken. Later size changes arrive through
 * setScale, which also fades the counts row.
 */
#include "tablet/browse/find_a_show_item.h"

#include <cmath>

#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/word_cut.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::FindAShow {

std::string videoCountsText(int videos, int fullEpisodes)
{
    // Without videos the text is empty, whatever the full episode count says. Otherwise full
    // episodes are named first and taken off the rest: 5 videos with 2 full episodes give "2 Full
    // Episodes, 3 Videos".
    if (videos == 0) return "";
    std::string text;
    if (fullEpisodes >= 1)
        text = std::to_string(fullEpisodes) + " Full Episode" + (fullEpisodes > 1 ? "s" : "") + ", ";
    const int rest = videos - std::max(fullEpisodes, 0);
    return text + std::to_string(rest) + " Video" + (rest > 1 ? "s" : "");
}

std::string galleryCountText(int galleries)
{
    if (galleries < 1) return "";
    if (galleries == 1) return "1 Gallery";
    return std::to_string(galleries) + " Galleries";
}

Item::Item(Show* itemShow) : ShowScroller::Item(itemShow)
{
    // While the base constructor runs, a virtual call can't reach this class's makeText, so each
    // constructor calls it itself.
    makeText();
}

Item::Item(Series* itemSeries) : ShowScroller::Item(itemSeries)
{
    makeText();
}

int Item::fullEpisodes() const
{
    return isSeries ? series->fullEpisodeCount() : int(show->fullEpisodes.size());
}

std::string Item::sortKey() const
{
    return isSeries ? series->title : show->title;
}

void Item::setScale(float s)
{
    ShowScroller::Item::setScale(s);
    // countsRow is null until makeCounts has run, so a scale set earlier stops here.
    if (countsRow == nullptr) return;
    const float c = bodyAlpha(s);
    countsRow->alpha = c;
    countsRow->visible = c >= 0.0f;
}

void Item::makeText()
{
    const int n = fullEpisodes();
    ShowScroller::Item::makeText();
    if (n >= 1) {
        badge = textGroup->addChild(Browse::makePicture("images/5_Find/full-episode-badge.png"));
        badge->position = lm::Point(float(OVL::margin + textWidth) - badge->getWidth(), float(textTop - 1), 0.0f);
        // The title is narrowed to leave room for the badge before its text is set, so that the
        // line count read below reflects the real wrapping.
        titleText->setSize(int(float(textWidth) - badge->getWidth() - 20.0f), int(titleText->getLayout().size.y));
    }
    titleText->setText(isSeries ? series->presentationTitle : show->displayTitle());
    titleText->doLayout();

    float aboveY = titleText->position.y;
    float aboveHeight = titleText->getHeight();
    if (isSeries && n >= 1) {
        const int episodes = series->episodeCount();
        episodeText = textGroup->addChild(Browse::makeTextBox(
            textWidth, OVL::light20, OVL::white, std::to_string(episodes) + " Episode" + (episodes > 1 ? "s" : "")));
        episodeText->position = lm::Point(0.0f, titleText->position.y + titleText->getHeight() + 3.0f, 0.0f);
        aboveY = episodeText->position.y;
        aboveHeight = episodeText->getHeight();
    }

    // More title lines leave less room for the description. A show gets 200 for one line, 110 for
    // two and 60 otherwise; a series gets 110 for up to one line and 60 beyond that.
    const unsigned lines = titleText->getNumLines();
    int limit = bodyLimitShort;
    if (isSeries) {
        limit = lines <= 1 ? bodyLimitMedium : bodyLimitShort;
    } else if (lines == 1) {
        limit = bodyLimitLong;
    } else if (lines == 2) {
        limit = bodyLimitMedium;
    }
    bodyText->setText(Browse::cutAtWord(isSeries ? series->description : show->description, std::size_t(limit)));
    bodyText->doLayout();
    // A title or episode line ending at 70.6 is floored to 70, which puts the description at 77.
    bodyText->position = lm::Point(0.0f, std::floor(aboveY + aboveHeight) + 10.0f - 3.0f, 0.0f);

    makeCounts();
    countsRow->position = lm::Point(0.0f, bodyText->position.y + bodyText->getHeight() + float(countsGap), 0.0f);
}

void Item::makeCounts()
{
    countsRow = textGroup->addChild(new lm::Object());
    const int n = fullEpisodes();
    const int videos = isSeries ? series->videoCount() : int(show->videos.size());
    // Start of the gallery icon: 18 when there is no video part, otherwise 18 past the floored
    // right edge of the video text.
    float x0 = 18.0f;
    if (videos != 0) {
        lm::RectShape* icon = countsRow->addChild(Browse::makePicture("images/5_Find/video.png"));
        videoCountText = countsRow->addChild(
            Browse::makeTextBox(1000, OVL::book15, OVL::lightGrey, lm::toUpperCase(videoCountsText(videos, n))));
        videoCountText->useTextBounds(true);
        videoCountText->doLayout();
        videoCountText->position = lm::Point(icon->getWidth() + 9.0f, -5.0f, 0.0f);
        x0 = std::floor(videoCountText->position.x + videoCountText->getWidth()) + 18.0f;
    }
    // The namespace is spelled out because the text box member of the same name hides the function
    // here. A show only has a yes or no for galleries, so its count is 0 or 1.
    const std::string galleries =
        FindAShow::galleryCountText(isSeries ? series->galleryCount() : (show->hasGallery ? 1 : 0));
    if (galleries.empty()) return;
    lm::RectShape* icon = countsRow->addChild(Browse::makePicture("images/5_Find/gallery.png"));
    icon->position = lm::Point(x0, -1.0f, 0.0f);
    galleryCountText =
        countsRow->addChild(Browse::makeTextBox(1000, OVL::book15, OVL::lightGrey, lm::toUpperCase(galleries)));
    galleryCountText->useTextBounds(true);
    galleryCountText->doLayout();
    galleryCountText->position = lm::Point(x0 + icon->getWidth() + 9.0f, -6.0f, 0.0f);
}

}  // namespace OVL::FindAShow
