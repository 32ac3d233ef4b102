#include "support/display.h"
#include "support/temporary_home.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    enterTemporaryHome();
    // The popup's web view needs a real display; the other benchmarks do not mind one.
    useRealDisplay();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
