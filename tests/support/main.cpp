#include "support/temporary_home.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    enterTemporaryHome();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
