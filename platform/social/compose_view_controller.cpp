/*
 * Builds the sheet from the text and links set on it, and turns a tap or a scripted result into
 * one outcome. Both buttons and the script end in finish(), which writes the post when the result
 * is Done, settles the final result, and then dismisses the sheet and reports. Text and links are
 * read once for the view and again for the file, so a link added after the view was built is
 * posted though the label does not show it.
 */
#include "platform/social/compose_view_controller.h"

#include <atomic>
#include <filesystem>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/date.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace social {

namespace {

// Shared by the sheets of the process, so two posts written in the same millisecond still get
// different file names.
std::atomic<unsigned> postCount{0};

}  // namespace

std::shared_ptr<ComposeViewController> ComposeViewController::composeViewControllerForServiceType(ServiceType service)
{
    return std::make_shared<ComposeViewController>(service);
}

void ComposeViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto view = ui::View::make(bounds);
    view->setBackgroundColor(ui::Color::whiteColor());
    auto service = ui::View::make<ui::Label>(ui::Rect::make(15, 60, bounds.width() - 30, 30));
    service->setTextAlignment(ui::TextAlignment::Center);
    service->setText(serviceTypeName(service_));
    view->addSubview(service);
    auto text = ui::View::make<ui::Label>(ui::Rect::make(15, 100, bounds.width() - 30, 120));
    text->setNumberOfLines(0);
    std::string body = text_;
    for (const auto& url : urls_) body += "\n" + url;
    text->setText(body);
    view->addSubview(text);
    auto cancelButton = ui::View::make<ui::Button>(ui::Rect::make(10, 25, 80, 30), ui::ButtonType::System);
    cancelButton->setTitle("Cancel");
    cancelButton->addTarget([this](ui::Control&) { cancel(); }, ui::ControlEventTouchUpInside);
    view->addSubview(cancelButton);
    auto postButton =
        ui::View::make<ui::Button>(ui::Rect::make(bounds.width() - 90, 25, 80, 30), ui::ButtonType::System);
    postButton->setTitle("Post");
    postButton->addTarget([this](ui::Control&) { post(); }, ui::ControlEventTouchUpInside);
    view->addSubview(postButton);
    setView(view);
}

void ComposeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (auto scripted = SocialSettings::shared().scriptedResult) finish(*scripted);
}

void ComposeViewController::finish(ComposeResult result)
{
    // The first result wins. A second tap while the sheet is going away, or a tap after the
    // scripted result, would otherwise write another post and call the handler again.
    if (finished_) return;
    finished_ = true;
    if (result == ComposeResult::Done) {
        const std::string folder = SocialSettings::shared().outbox();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const double now = foundation::Date::now().timeIntervalSince1970();
        // The third post of a run, made 12.5 seconds after the epoch, would be named
        // "3-12500.json".
        const std::string file = (std::filesystem::path(folder) /
                                  (std::to_string(++postCount) + "-" +
                                   std::to_string(static_cast<long long>(now * 1000)) + ".json"))
                                     .string();
        foundation::Array links;
        for (const auto& url : urls_) links.push_back(url);
        const auto post = foundation::Value::dictionary(
            {{"service", serviceTypeName(service_)}, {"text", text_}, {"urls", foundation::Value(links)}, {"time", now}});
        foundation::Error error;
        if (foundation::writeFileAtomically(file, foundation::writeJson(post, true), &error)) {
            postedFile_ = file;
        } else {
            // The network never got the post: the viewer hears it did not go.
            foundation::log(foundation::LogLevel::Error, "Post could not be written: " + error.localizedDescription());
            result = ComposeResult::Cancelled;
        }
    }
    // The report holds copies of the handler and the result, so it needs nothing from the sheet by
    // the time the dismissal has ended.
    auto handler = completionHandler;
    auto report = [handler, result] {
        if (handler) foundation::MainQueue::async([handler, result] { handler(result); });
    };
    // A sheet that nobody presented has no dismissal to wait for and reports directly. Either way
    // the handler is queued, not called from within finish().
    if (presentingViewController())
        dismissViewController(true, report);
    else
        report();
}

}  // namespace social
