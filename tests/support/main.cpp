#include "support/temporary_home.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    enterTemporaryHome();
    // A suite named "...Peer" is the second process of another test, which starts it by name: it is no test of
    // its own, so neither a plain run nor the list of tests holds it.
    GTEST_FLAG_SET(filter, "-*Peer.*");
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
