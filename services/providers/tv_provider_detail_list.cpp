/*
 * Fetches the providers of a ZIP code, then asks for the detail of every listed provider without
 * waiting in between, and gathers the answers into one sorted list. The blocks of a run share one
 * DetailListLookup through a shared pointer, which keeps it alive until the last block is gone.
 * Detail answers go to answer, and failures of the list or of a detail go to fail. The finished
 * flag lets only the first final outcome reach the caller.
 */
#include <algorithm>

#include "services/providers/tv_provider_answers.h"
#include "services/providers/tv_provider_api.h"

namespace ovl {

namespace {

// What the blocks of one fan-out share. Touched on the main queue only.
struct DetailListLookup {
    std::vector<OVLTVProviderAPI::Request> started;
    std::vector<OVLTVExtendedDetailTVProvider> results;
    std::size_t expected = 0;
    std::size_t answered = 0;
    bool finished = false;
    OVLTVProviderAPI::ProviderDetailList success;
    OVLTVProviderAPI::Failure failure;

    void fail(const OVLTVProviderAPI::Request& request, const foundation::Error& error)
    {
        if (finished) return;
        // Set before any task is cancelled, so that a failure block set off by a cancel returns at
        // the check above instead of reporting a second time.
        finished = true;
        auto running = std::move(started);
        started.clear();
        results.clear();
        for (const auto& task : running)
            if (task) task->cancel();
        if (failure) failure(request, error);
    }

    void answer(const OVLTVProviderAPI::Request& request, std::optional<OVLTVExtendedDetailTVProvider> detail)
    {
        if (finished) return;
        std::erase(started, request);
        if (detail && !detail->name.empty()) results.push_back(std::move(*detail));
        // Answers without a usable detail count too. With three providers and one of them dropped,
        // the third answer makes 3 < 3 false and success gets two.
        if (++answered < expected) return;
        finished = true;
        tv_provider_answers::sortByName(results);
        if (success) success(results);
    }
};

}  // namespace

void OVLTVProviderAPI::getAPIProviderExtendedDetailList(std::int64_t identifier, const std::string& zipCode,
                                                        ProviderDetailList success, ProviderList interimList,
                                                        Failure failure)
{
    auto lookup = std::make_shared<DetailListLookup>();
    lookup->success = std::move(success);
    lookup->failure = std::move(failure);
    const auto fail = [lookup](const Request& request, const foundation::Error& error) { lookup->fail(request, error); };
    getAPIProviderList(
        identifier, zipCode,
        [lookup, identifier, interimList = std::move(interimList), fail](const Request&,
                                                                         const std::vector<OVLTVProvider>& list) {
            // Must be known before the first detail request starts, since answer compares its
            // count with it.
            lookup->expected = list.size();
            lookup->results.reserve(list.size());
            if (interimList) interimList(list);
            if (list.empty()) {
                lookup->finished = true;
                if (lookup->success) lookup->success({});
                return;
            }
            for (const auto& provider : list) {
                if (lookup->finished) return;
                auto task = getAPIProviderExtendedDetail(
                    identifier, provider,
                    [lookup, name = provider.name](const Request& request,
                                                   const std::optional<OVLTVExtendedDetailTVProvider>& detail) {
                        auto named = detail;
                        // The list's name replaces the detail's own, so sorting and the empty-name
                        // test in answer both go by the list.
                        if (named) named->name = name;
                        lookup->answer(request, std::move(named));
                    },
                    fail);
                lookup->started.push_back(std::move(task));
            }
        },
        fail);
}

}  // namespace ovl
