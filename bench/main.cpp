#include "support/temporary_home.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    enterTemporaryHome();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
