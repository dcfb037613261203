/*
 * Checks the text an Error gives for itself, with and without a description of its own, and that
 * different errors compare unequal.
 */
#include "platform/foundation/error.h"

#include <gtest/gtest.h>

namespace {

TEST(Error, MessageComesFromTheUserInfoOrNamesDomainAndCode)
{
    auto described = foundation::Error::withDescription("com.example.Client", 100, "Invalid HTTP Status Code: 404 - not found");
    EXPECT_EQ(described.localizedDescription(), "Invalid HTTP Status Code: 404 - not found");
    EXPECT_EQ(described.description(),
              "Error Domain=com.example.Client Code=100 \"Invalid HTTP Status Code: 404 - not found\"");
    // With no description supplied, the localized text is composed from the domain and the code.
    foundation::Error bare("com.example.Client", 7);
    EXPECT_EQ(bare.localizedDescription(), "The operation couldn’t be completed. (com.example.Client error 7.)");
    EXPECT_NE(bare, described);
}

}  // namespace
