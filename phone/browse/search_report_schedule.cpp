/*
 * Delays a search report and drops it if the last term has changed by then. The queued check
 * captures this, so the destructor has to cancel it through target_.
 */
#include "phone/browse/search_report_schedule.h"

#include "platform/foundation/run_loop.h"

namespace ovl {

namespace {

constexpr const char* kSearchReportKind = "delayedTrackSearchTerm";

}  // namespace

OVLSearchReportSchedule::~OVLSearchReportSchedule() { foundation::RunLoop::main().cancelPerforms(target_.get()); }

void OVLSearchReportSchedule::initiateDelayedSearchTracking(const std::string& term)
{
    lastSearchTerm_ = term;
    foundation::RunLoop::main().perform(target_, kSearchReportKind, kDelay, [this, term] {
        if (lastSearchTerm_ == term && report_) report_(term);
    });
}

}  // namespace ovl
