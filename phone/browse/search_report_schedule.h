#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ovl {

// The search report of a Find screen: a term is reported 2.0 s after it was
// typed, only if it is still the last term then. A jump menu's close never
// cancels it.
class OVLSearchReportSchedule {
public:
    static constexpr double kDelay = 2.0;

    explicit OVLSearchReportSchedule(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
    ~OVLSearchReportSchedule();

    void initiateDelayedSearchTracking(const std::string& term);
    // After the clear button: no pending term is reported.
    void forgetLastSearchTerm() { lastSearchTerm_.reset(); }
    const std::optional<std::string>& lastSearchTerm() const { return lastSearchTerm_; }

private:
    std::function<void(const std::string&)> report_;
    std::optional<std::string> lastSearchTerm_;
    std::shared_ptr<int> target_ = std::make_shared<int>(0);
};

}  // namespace ovl
