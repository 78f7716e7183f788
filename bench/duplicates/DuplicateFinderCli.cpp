// Runs the duplicate finder over the folders named on the command line and prints its sets the way
// fdupes-style tools do: one path a line, a blank line after each set. Totals go to standard error.

#include <sorvane/services/DuplicateFinderService.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> roots(argv + 1, argv + argc);
    sorvane::DuplicateFinderService finder;
    const auto started = std::chrono::steady_clock::now();
    sorvane::DuplicateScanProgress last;
    const auto result =
        finder.scan(roots, [&](const sorvane::DuplicateScanProgress& progress) { last = progress; }, {});
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const auto& group : result.groups) {
        for (const auto& file : group.files) {
            std::fputs(file.path.c_str(), stdout);
            std::fputc('\n', stdout);
        }
        std::fputc('\n', stdout);
    }
    std::fprintf(stderr,
                 "%zu sets, %lld files, %llu bytes wasted; %lld candidates, %lld fully hashed; %.3f s\n",
                 result.groups.size(), static_cast<long long>(result.totalFiles()),
                 static_cast<unsigned long long>(result.totalWasted()), static_cast<long long>(last.files),
                 static_cast<long long>(last.toHash), elapsed);
    return 0;
}
