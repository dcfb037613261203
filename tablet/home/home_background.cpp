/*
 * Shows featured pictures one after another while a worker loads them. For each visit the worker
 * fetches the files, turns them into textures and broadcasts each result; messageHandler passes
 * these to received, which files them by show id. update starts a picture when the pause is over,
 * and the end messages of the tweens carry it from zoom to fade-out and back to the pause. The
 * picture on screen borrows its texture from the map, so it must let go before that texture is
 * deleted. The visit number and the shared token keep results of an earlier visit out.
 */
#include "tablet/home/home_background.h"

#include <filesystem>
#include <iostream>

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/image.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "lmcode/source/texture.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"
#include "tablet/core/image_shape_upload.h"
#include "tablet/data/records.h"
#include "tablet/core/touch_flags.h"

namespace OVL::HomeScreen {

const std::string Background::textureMessage = "BGDOWNLOADER_FINISHED_DOWNLOADING_TEXTURE_MESSAGE";
const std::string Background::folder = "images/BackgroundImages/";

namespace {

const char* const kArrowImage = "images/1_Global/forward-arrow.png";
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;

// Created on first use and never deleted, so a downloader thread still running at program exit
// finds it intact.
PictureUpload& upload()
{
    static PictureUpload* const instance = new PictureUpload();
    return *instance;
}

float nowMillis() { return float(lm::getElapsedTimeMillis()); }

// Resets the tween and runs it from the current value to the end.
template <typename T>
lm::TweenBase& runTween(lm::Tween<T>& tween, const T& end, float duration, float delay, lm::TweenFunction function)
{
    tween.reset();
    tween.startValue = *tween.target;
    tween.endValue = end;
    tween.setTweenFunction(function).setDuration(duration).setDelay(delay);
    // Drops the message of the tween's previous run; without this the next fade-in would end with
    // animateOutMessage. The tween is returned unstarted, so the caller can add a message and must
    // then call start().
    tween.setNotification(nullptr, "");
    return tween;
}

}  // namespace

// The worker owns its list and lookup and shares the token, so it can finish without touching a
// Background that has been cleared or destroyed.
Background::BGDownloader::BGDownloader(std::shared_ptr<DownloadToken> downloadToken,
                                       std::vector<Data::HomeBackground> list, int visitNumber,
                                       std::function<Show*(int)> shows)
    : token(std::move(downloadToken)), entries(std::move(list)), visit(visitNumber), showForId(std::move(shows))
{
}

void Background::BGDownloader::workerFunc()
{
    for (const Data::HomeBackground& entry : entries) {
        // Cancelling takes effect between entries here; the atomic flag can be set from another
        // thread at any moment.
        if (token->cancelled) {
            return;
        }
        const Show* show = showForId(entry.showId);
        // Skipped without a message, since showNext makes the same lookup and passes over the
        // entry too.
        if (show == nullptr) {
            continue;
        }
        lm::Dictionary result;
        result.set("episodeID", entry.showId).set("visit", visit);
        const std::string fileName = show->imageFileName(kPictureWidth, kPictureHeight);
        const std::string path = lm::getDocumentsDirectory() + folder + fileName;
        std::cout << entry.imageURL << std::endl;
        std::unique_ptr<lm::Image> image;
        // A name that fails the check is not fetched. Then, as after a failed fetch, image stays
        // null and the result goes out without a texture.
        if (isPlainFileName(fileName) && fetchPicture(entry.imageURL, path, false)) {
            image = std::make_unique<lm::Image>(lm::FilePath(path));
        }
        if (image && image->isValid()) {
            // The predicate turns false once the visit is cancelled, so the upload can learn of it
            // while it is under way.
            if (lm::Texture* texture = upload().upload(*image, [this] { return !token->cancelled; })) {
                result.set("tex", static_cast<void*>(texture));
            }
        }
        // Without "tex" the entry is reported as one the rotation passes
        // over; a texture always goes to the background, which deletes one
        // that arrives after its visit.
        if (result.has("tex") || !token->cancelled) {
            lm::MessageCenter::broadcastMessage(textureMessage, this, result);
        }
    }
}

Background::Background() : titleX(float(OVL::margin - 7)), titleY(float(OVL::margin - 4))
{
    upload().prepare();
    // The store is read at each call, not captured here, so a changed list is seen the next time
    // the rotation advances.
    backgroundsSource = [] { return Data::Store::instance().homeBackgrounds(); };
    showSource = [](int id) { return Data::Store::instance().showForId(id); };

    picture = addChild(new lm::RectShape(100, 100, 0));
    picture->alpha = 0.0f;
    picture->fillColor = lm::Color(0.8f, 0.8f, 0.8f, 1.0f);
    picture->setAlignment(lm::LM_ALIGN_CENTER_CENTER);

    titleText = new lm::TextBox();
    titleText->setFont(lm::getFont(OVL::bundlePath(OVL::medium15.file), 0), lm::LM_TEXT_STYLE_REGULAR);
    titleText->setTextSize(OVL::medium15.size);
    titleText->textColor = OVL::white;
    titleText->useTextBounds(true);
    arrow = new lm::RectShape(OVL::bundlePath(kArrowImage), 0, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT);
    arrow->fillColor = OVL::white;
    arrow->position.y = float(arrowY);
    titleContent_ = new lm::Object();
    titleContent_->addChild(titleText);
    titleContent_->addChild(arrow);
    titleButton = new lm::UI::Button();
    titleButton->setImage(titleContent_);
    titleButton->setPadding(float(titlePadding));
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, titleButton);
    titleButton->visible = false;
    titleHolder = addChild(new lm::Object());
    titleHolder->addChild(titleButton);

    std::error_code error;
    // With an error code, a folder that cannot be created does not throw, and the screen is still
    // built.
    std::filesystem::create_directories(lm::getDocumentsDirectory() + folder, error);
    lm::MessageCenter::addSubscriber(textureMessage, this);
}

Background::~Background()
{
    if (downloads) {
        downloads->cancelled = true;
    }
    // The picture only borrows the texture, so it must let go before deleteTextures frees it.
    picture->texture = nullptr;
    deleteTextures();
}

void Background::startDownloads()
{
    titleButton->visible = false;
    if (downloads) {
        downloads->cancelled = true;
    }
    downloads = std::make_shared<DownloadToken>();
    // Raised before the downloader is made, so that it carries the new number; results with an
    // older number are then refused. Clearing failed_ gives each show a fresh chance.
    ++visit_;
    failed_.clear();
    lm::ThreadCenter::addItem(new BGDownloader(downloads, backgroundsSource(), visit_, showSource), this, "");
    loading = true;
}

void Background::startRotation()
{
    rotating = true;
    // Backdates the last change so that only restartDelay remains: with 6000 and 4000 it lies 2000
    // ms in the past, and update shows a picture after 4000 ms more.
    lastChange = nowMillis() - float(pauseTime) + float(restartDelay);
}

void Background::stopRotation() { rotating = false; }

void Background::update()
{
    // The pause counts only while no picture is up; stopping the rotation holds back the next
    // picture but lets the current one finish.
    if (rotating && !pictureOnScreen && nowMillis() - lastChange > float(pauseTime)) {
        showNext();
    }
    // The scene shifts this whole object with the tilt. The opposite offset keeps the title still:
    // a background at (30, 20) puts the holder at (-30, -20).
    titleHolder->position = lm::Point(-position.x, -position.y, -position.z);
}

void Background::showNext()
{
    const std::vector<Data::HomeBackground> list = backgroundsSource();
    // At most one round of the list, so a list with nothing to show ends the loop instead of
    // hanging the frame.
    for (std::size_t tried = 0; tried < list.size(); ++tried) {
        index = index + 1 >= int(list.size()) ? 0 : index + 1;
        showId = list[index].showId;
        imageURL = list[index].imageURL;
        if (showSource(showId) != nullptr && !failed_.contains(showId)) {
            showCurrent();
            return;
        }
    }
}

void Background::showCurrent()
{
    const auto found = textures.find(showId);
    if (found == textures.end()) {
        // The texture has not arrived yet, so the step is undone and the next update tries the
        // same entry again. After a wrap to 0 the index becomes -1, from which showNext returns to
        // 0.
        --index;
        return;
    }
    lm::Texture* texture = found->second;
    picture->reshape(float(texture->getWidth()), float(texture->getHeight()), 0);
    picture->setAlignment(lm::LM_ALIGN_CENTER_CENTER);
    picture->placeTexture(texture, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_CENTER_CENTER);
    setTitle(showSource(showId)->presentationTitle);
    animateIn();
}

void Background::setTitle(const std::string& title)
{
    // The wide box gives the title room on one line before its width is measured; the arrow is
    // then placed 10 past the text.
    titleText->setSize(1000, int(titleText->getHeight()));
    titleText->setText(lm::toUpperCase(title));
    titleText->doLayout();
    arrow->position.x = titleText->getWidth() + 10.0f;
    // The button takes the size of its new content.
    titleButton->setImage(titleContent_);
}

void Background::animateIn()
{
    picture->position = lm::Point(OVL::screenWidth / 2, OVL::screenHeight / 2, 0);
    // Starts halfway to the full zoom: for 1.15 that is 0.15 * 0.5 + 1 = 1.075.
    const float startScale = (zoom - 1.0f) * 0.5f + 1.0f;
    picture->scale = lm::Point(startScale, startScale, 1.0f);
    picture->alpha = 0.0f;
    runTween(picture->alphaTween, 1.0f, fadeTime, 0.0f, lm::quadOutFunc).start();
    runTween(picture->scaleTween, lm::Point(zoom, zoom, 1.0f), fadeTime, 0.0f, lm::quadOutFunc)
        .setNotification(this, animateInMessage);
    picture->scaleTween.start();

    titleButton->visible = true;
    // Starts just beyond the left edge of its holder, a full button width out.
    titleButton->position = lm::Point(-titleButton->getWidth(), titleY, 0);
    runTween(titleButton->positionTween, lm::Point(titleX, titleY, 0), titleTime, titleDelay, lm::backOutFunc).start();
    pictureOnScreen = true;
}

void Background::animateOut()
{
    // The hold is the delay of this tween. With the defaults a picture takes 1.25 in, 3.0 held and
    // 1.25 out, 5.5 in all; the title starts to leave at 2.5 of the hold, before the fade.
    runTween(picture->alphaTween, 0.0f, fadeTime, holdTime, lm::quadOutFunc).setNotification(this, animateOutMessage);
    picture->alphaTween.start();
    runTween(titleButton->positionTween, lm::Point(-titleButton->getWidth(), titleButton->position.y, 0), titleTime,
             holdTime - titleDelay, lm::backOutFunc)
        .start();
}

void Background::clear()
{
    picture->alphaTween.stop(false);
    picture->positionTween.stop(false);
    picture->rotationTween.stop(false);
    picture->alpha = 0.0f;
    // Removed before the stop, so the end of a broken-off zoom cannot start animateOut on a
    // cleared screen.
    picture->scaleTween.setNotification(nullptr, "");
    picture->scaleTween.stop(false);
    titleButton->positionTween.stop(false);
    titleButton->position.x = -titleButton->getWidth();
    pictureOnScreen = false;
    if (downloads) {
        downloads->cancelled = true;
    }
    picture->texture = nullptr;
    deleteTextures();
    // From now on received deletes whatever still arrives, until the next startDownloads.
    loading = false;
}

void Background::deleteTextures()
{
    for (const auto& [id, texture] : textures) {
        delete texture;
    }
    textures.clear();
}

void Background::received(const lm::Dictionary& dictionary)
{
    auto* texture = dictionary.has("tex") ? static_cast<lm::Texture*>(dictionary.getPtr("tex")) : nullptr;
    const int id = dictionary.getInt("episodeID");
    // The message hands over ownership, so a refused texture must be deleted here. The visit
    // number catches a late result even when a new visit is already loading.
    if (!loading || dictionary.getInt("visit") != visit_) {
        delete texture;
        return;
    }
    if (texture == nullptr) {
        // Remembered so that showNext passes over the show instead of waiting for its texture.
        failed_.insert(id);
        return;
    }
    const auto earlier = textures.find(id);
    if (earlier != textures.end()) {
        // A repeated show: its new picture replaces the earlier one, also on screen.
        if (picture->texture == earlier->second) {
            picture->placeTexture(texture, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_CENTER_CENTER);
        }
        // Deleted only after the picture has moved to the new texture.
        delete earlier->second;
    }
    textures[id] = texture;
}

void Background::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == textureMessage) {
        received(dictionary);
    } else if (message == animateInMessage) {
        animateOut();
    } else if (message == animateOutMessage) {
        pictureOnScreen = false;
        // The pause runs from the end of the fade-out, so pauseTime is the empty time between
        // pictures.
        lastChange = nowMillis();
        titleButton->visible = false;
    } else if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE && sender == titleButton) {
        // During the zoom the scale lies below its end value, so the exact comparison refuses taps
        // until the tween has reached it.
        if (OVL::touchIsTap && pictureOnScreen && picture->scale.x == zoom && index >= 0) {
            const std::vector<Data::HomeBackground> list = backgroundsSource();
            // The list is read afresh and may have become shorter since the picture was chosen.
            if (index < int(list.size())) {
                if (Show* show = showSource(list[index].showId)) {
                    lm::Dictionary page;
                    page.set("show", static_cast<void*>(show));
                    lm::MessageCenter::broadcastMessage(OVL::viewShowPageMessage, this, page);
                }
            }
        }
    }
}

}  // namespace OVL::HomeScreen
