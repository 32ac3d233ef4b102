#pragma once

#include <gtest/gtest.h>

/// A test with an application object of type `Application`, made before the test and gone after it.
template<typename Application>
class WithApplication : public testing::Test
{
protected:
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    Application application{argc, argv};
};
