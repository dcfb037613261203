/*
 * Lays out the info popup: title, rule, season and episode, body and, once an airing is known, a
 * calendar row. setVideo() shows the texts at once and lays everything out again when the airings
 * lookup answers, with the background and the view growing to fit. A tap on the row asks for the
 * airings afresh and hands a reminder to the calendar callback. Lookup and calendar are passed in,
 * and an answer may come at once or later.
 */
#include "tablet/player/embedded_info_view.h"

#include <algorithm>

#include "services/app/add_to_calendar.h"
#include "platform/ui/font.h"
#include "tablet/data/store.h"
#include "tablet/player/thumbnail_downloads.h"

namespace OVL {

namespace {

constexpr std::uint32_t kRuleColor = 0x353535;
constexpr std::uint32_t kSeasonColor = 0x999999;
constexpr std::uint32_t kBodyColor = 0xCCCCCC;
constexpr double kLabelHeight = 768;

std::shared_ptr<ui::View> rule(double x, double y)
{
    auto line = ui::View::make<ui::View>(ui::Rect::make(x, y, EmbeddedInfoView::kTextWidth, 1));
    line->setBackgroundColor(colorFromHex(kRuleColor));
    return line;
}

}  // namespace

EmbeddedInfoView::AiringsLookup EmbeddedInfoView::scheduleAirings()
{
    return [](const Video& video, std::function<void(std::vector<Data::Airing>)> answer) {
        const Data::Schedule* schedule = Data::Store::instance().schedule();
        // The last branch dereferences the series, so hasAirings() has to be false for a video
        // with neither show nor series. An empty answer is still given, so the caller's callback
        // runs.
        if (schedule == nullptr || !hasAirings(video)) {
            answer({});
        } else if (video.show != nullptr) {
            schedule->requestNextAiringsForShow(*video.show, std::move(answer));
        } else {
            schedule->requestNextAiringsForSeries(*video.series, std::move(answer));
        }
    };
}

EmbeddedInfoView::CalendarRequest EmbeddedInfoView::deviceCalendar()
{
    return [](const AiringReminder& reminder) {
        ovl::OVLAddToCalendar::addToCalendarWithTitle(reminder.title, reminder.startDateText, reminder.runtimeMillis,
                                                      reminder.address);
    };
}

EmbeddedInfoView::EmbeddedInfoView(AiringsLookup airings, CalendarRequest calendar)
    : airings_(std::move(airings)), calendar_(std::move(calendar))
{
    buildSubviews();
}

std::weak_ptr<EmbeddedInfoView> EmbeddedInfoView::weakSelf()
{
    // For lookups that may answer after the popup is gone. It is empty during construction, which
    // is why the calendar tap set up there captures this instead.
    return std::static_pointer_cast<EmbeddedInfoView>(weak_from_this().lock());
}

std::shared_ptr<ui::Label> EmbeddedInfoView::makeLabel(const char* face, double size, ui::Color color)
{
    // The tall frame is only room for sizeToFit(), which place() runs on each new text.
    auto label = ui::View::make<ui::Label>(ui::Rect::make(kMargin, 0, kTextWidth, kLabelHeight));
    if (auto font = ui::Font::named(face, size)) label->setFont(*font);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    addSubview(label);
    return label;
}

void EmbeddedInfoView::buildSubviews()
{
    auto image = ui::Image::named("8_VideoPlayer/popup_left");
    if (image) image = image->resizable({20, 0, 35, 0});
    background_ = std::make_shared<ui::ImageView>(image);
    background_->setFrame(ui::Rect::make(0, 0, image ? image->size().width : 0, image ? image->size().height : 0));
    // Added before the labels so that it lies behind them.
    addSubview(background_);
    setFrame(background_->frame());

    title_ = makeLabel("Gotham-Book", 25, ui::Color::whiteColor());
    title_->setNumberOfLines(0);
    stroke_ = rule(kMargin, 0);
    addSubview(stroke_);
    seasonEpisode_ = makeLabel("Gotham-Book", 16, colorFromHex(kSeasonColor));
    info_ = makeLabel("Gotham-Book", 15, colorFromHex(kBodyColor));
    info_->setNumberOfLines(0);

    calView_ = ui::View::make<ui::View>(ui::Rect::make(40, 0, 360, 30));
    calView_->setHidden(true);
    // Lies 8 points above the row's own top, in the gap that layoutTitle() leaves under the body.
    calView_->addSubview(rule(0, -8));
    auto icon = std::make_shared<ui::ImageView>(ui::Image::named("1_Global/calendar"));
    icon->setFrame(ui::Rect::make(0, 15, icon->image() ? icon->image()->size().width : 0,
                                  icon->image() ? icon->image()->size().height : 0));
    calView_->addSubview(icon);
    calDate_ = ui::View::make<ui::Label>(ui::Rect::make(30, 17, 300, 20));
    if (auto font = ui::Font::named("Gotham-Book", 15)) calDate_->setFont(*font);
    calDate_->setTextColor(colorFromHex(kBodyColor));
    calDate_->setBackgroundColor(ui::Color::clear());
    calDate_->setText("Tuesday, November 20, 4:00pm EST");
    calView_->addSubview(calDate_);
    calGesture_ = std::make_shared<ui::TapGestureRecognizer>(1);
    // The recognizer lives in this view's tree, so it never outlives the view.
    calGesture_->addTarget([this](ui::GestureRecognizer&) { setCalendarReminder(); });
    calView_->addGestureRecognizer(calGesture_);
    addSubview(calView_);
}

void EmbeddedInfoView::setVideo(const Video* video)
{
    // The previous video stays in video_, so its record has to live for as long as the calendar
    // row can be tapped.
    if (video == nullptr) return;
    video_ = video;
    // Numbers this showing. If A is shown as 1 and B as 2, A's late answer still carries 1 and is
    // dropped; the count also tells two showings of the same video apart.
    const unsigned shown = ++shown_;
    const InfoPopupTexts texts = infoPopupTexts(*video);
    // Laid out without an airing first, which also hides a calendar row left by the last video.
    layoutTitle(texts.title, texts.seasonEpisode, texts.body, std::nullopt);
    layoutBackground();
    if (!hasAirings(*video)) return;
    auto weak = weakSelf();
    // The texts are captured by value, so the second layout does not read the video again.
    airings_(*video, [weak, shown, texts](std::vector<Data::Airing> airings) {
        auto self = weak.lock();
        if (!self || self->shown_ != shown) return;
        const auto calendar = airingText(airings);
        if (!calendar) return;
        self->layoutTitle(texts.title, texts.seasonEpisode, texts.body, calendar);
        self->layoutBackground();
    });
}

void EmbeddedInfoView::place(ui::Label& label, double y, const std::string& text)
{
    // Back to full width and height first, or the text would be fitted into the size of the one
    // before it.
    label.setFrame(ui::Rect::make(kMargin, y, kTextWidth, kLabelHeight));
    label.setText(text);
    label.sizeToFit();
}

void EmbeddedInfoView::layoutTitle(const std::string& title, const std::optional<std::string>& episode,
                                   const std::string& body, const std::optional<std::string>& calendar)
{
    place(*title_, 35, title);
    // Worked through: a title 60 high ends at 95, the rule is at 115 and the episode at 135. An
    // episode 20 high puts the body at 175, and a body 100 high the calendar row at 300. Without
    // an episode the body moves up to 135.
    double y = title_->frame().maxY() + 20;
    stroke_->setFrame(ui::Rect::make(kMargin, y, kTextWidth, 1));
    y += 20;
    seasonEpisode_->setHidden(!episode);
    if (episode) {
        place(*seasonEpisode_, y, *episode);
        y += seasonEpisode_->frame().height() + 20;
    }
    place(*info_, y, body);
    const double gap = info_->frame().height() + 25;
    calView_->setHidden(!calendar);
    if (calendar) {
        calView_->setFrame(ui::Rect::make(kMargin, y + gap, calView_->frame().width(), calView_->frame().height()));
        // The row keeps its size and only the date label is fitted again, from a fresh frame like
        // the other texts.
        calDate_->setFrame(ui::Rect::make(calDate_->frame().minX(), calDate_->frame().minY(), kTextWidth, kLabelHeight));
        calDate_->setText(*calendar);
        calDate_->sizeToFit();
    }
}

void EmbeddedInfoView::layoutBackground()
{
    // The union keeps the top edge at 0 although that rectangle has no height.
    const ui::Rect content = calView_->isHidden() ? info_->frame() : calView_->frame();
    // The current width is the lower limit, so the background never gets narrower than its image.
    // The height is worked out anew each time, so a shorter text shrinks the popup again.
    const double width = background_->frame().width();
    const double left = std::min(0.0, content.minX());
    const double top = std::min(0.0, content.minY());
    const ui::Rect frame = ui::Rect::make(left, top, std::max(width, content.maxX()) - left,
                                          std::max(0.0, content.maxY()) - top + kBackgroundExtra);
    background_->setFrame(frame);
    // The popup takes the background's size where it stands: an airing that
    // arrives while it is open does not move it.
    setFrame(ui::Rect::make(this->frame().minX(), this->frame().minY(), frame.width(), frame.height()));
}

void EmbeddedInfoView::setCalendarReminder()
{
    if (video_ == nullptr || !hasAirings(*video_)) return;
    auto weak = weakSelf();
    airings_(*video_, [weak, video = video_](std::vector<Data::Airing> airings) {
        auto self = weak.lock();
        // Compares the video, not the showing number: a tap still counts if the same video has
        // been set again meanwhile, but not once another has replaced it.
        if (!self || self->video_ != video) return;
        // No reminder for these airings means that the tap does nothing.
        if (const auto reminder = airingReminder(*video, airings)) self->calendar_(*reminder);
    });
}

}  // namespace OVL
