/*
 * Checks that blocks and releases are counted: two blocks need two releases, and an early release
 * acts like a count of -1, which the next block only brings back to 0.
 */
#include "workarea/blocker.h"

#include <gtest/gtest.h>

TEST(Blocker, NestsAndCountsAnUnbalancedRelease)
{
    KVelkaWorkareaBlocker nested;
    nested.block(true);
    nested.block(true);
    nested.block(false);
    EXPECT_TRUE(nested.isBlocked());
    nested.block(false);
    EXPECT_FALSE(nested.isBlocked());

    KVelkaWorkareaBlocker released;
    released.block(false);
    EXPECT_FALSE(released.isBlocked());
    released.block(true);
    EXPECT_FALSE(released.isBlocked()) << "the early release used the block up";
    released.block(true);
    EXPECT_TRUE(released.isBlocked());
}
