/*
 * Checks the progress object's fraction, change reports and texts, and the wording given to HTTP
 * status codes. No network or run loop takes part, so the observer has to be called within the
 * setters themselves.
 */
#include "platform/net/progress.h"

#include <gtest/gtest.h>

#include "platform/net/http_status_text.h"

namespace {

TEST(Progress, ByteCountsAreObservableAndDescribed)
{
    auto progress = std::make_shared<net::Progress>();
    EXPECT_TRUE(progress->isIndeterminate());
    std::vector<double> fractions;
    auto observation = progress->observe("fractionCompleted", foundation::ObservingOptions::New,
                                         [&](const foundation::Change& change) {
                                             fractions.push_back(change.newValue.getDouble().value_or(-1));
                                         });
    // The completed count is still 0 here, so this reports 0 / 4096 = 0.0; the next call reports
    // 1024 / 4096 = 0.25.
    progress->setTotalUnitCount(4096);
    progress->setCompletedUnitCount(1024);
    EXPECT_EQ(fractions, (std::vector<double>{0.0, 0.25}));
    EXPECT_EQ(progress->localizedAdditionalDescription(), "1,024 of 4,096 bytes");
    progress->setKind(net::kProgressKindFile);
    progress->setUserInfoObject(net::kProgressFileOperationKindKey, net::kProgressFileOperationKindDownloading);
    EXPECT_EQ(progress->localizedDescription(), "Downloading files…");
    // A negative total means the length is unknown, so the text drops its "of" part.
    progress->setTotalUnitCount(-1);
    EXPECT_EQ(progress->localizedAdditionalDescription(), "1,024 bytes");
}

TEST(HttpStatusText, KnownCodesAndClasses)
{
    EXPECT_EQ(net::localizedStringForStatusCode(404), "not found");
    EXPECT_EQ(net::localizedStringForStatusCode(500), "internal server error");
    // 299 and 599 are expected to get the text of their class, 2xx and 5xx.
    EXPECT_EQ(net::localizedStringForStatusCode(299), "success");
    EXPECT_EQ(net::localizedStringForStatusCode(599), "server error");
}

}  // namespace
