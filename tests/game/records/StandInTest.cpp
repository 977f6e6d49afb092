#include "game/records/StandIn.h"

#include <gtest/gtest.h>

namespace {

// The classes that callers already use and whose own code comes later. An
// issue that builds one of them removes its stand-in and its name here.
TEST(StandInTest, ListsTheStandInsStillPresent)
{
    EXPECT_EQ(StandIn::listNames(), std::vector<std::u16string>{});
}

}  // namespace
