#include "support/display.h"
#include "support/temporary_home.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

void registerDisplayBenchmarks();

namespace {

// Set in the second process, which runs the benchmarks that need a real display.
constexpr auto kDisplayRole = "KVELKA_BENCH_ON_DISPLAY";
constexpr auto kFilterOption = "--benchmark_filter=";
const char* const kDisplayBenchmarks = "popupReopen";

std::string userFilter(const std::vector<std::string>& arguments)
{
    std::string filter = ".";
    for (const std::string& argument : arguments)
        if (argument.starts_with(kFilterOption))
            filter = argument.substr(std::strlen(kFilterOption));
    return filter;
}

/// Runs this program again on its own X server for the benchmarks that need one, when the filter asks for them.
void runDisplayBenchmarks(std::vector<std::string> arguments)
{
    const std::string filter = userFilter(arguments);
    if (filter.starts_with('-') || !std::regex_search(kDisplayBenchmarks, std::regex(filter)))
        return;
    std::erase_if(arguments, [](const std::string& argument) { return argument.starts_with(kFilterOption); });
    arguments.push_back(kFilterOption + std::string(kDisplayBenchmarks));
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv(kDisplayRole, "1", 1);
        execv("/proc/self/exe", pointers.data());
        _exit(EXIT_FAILURE);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

// The work-area benchmarks run offscreen, as the add-on's figures are measured; the popup's web view needs a real
// display, so its benchmark runs in a second process of its own.
int main(int argc, char** argv)
{
    const bool onDisplay = getenv(kDisplayRole) != nullptr;
    // Taken before Google Benchmark removes the options that it knows.
    const std::vector<std::string> arguments(argv, argv + argc);
    enterTemporaryHome();
    if (onDisplay) {
        useRealDisplay();
        registerDisplayBenchmarks();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    if (!onDisplay) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        std::fflush(nullptr);
        runDisplayBenchmarks(arguments);
        return EXIT_SUCCESS;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
