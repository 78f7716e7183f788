// Runs the duplicate finder over the folders named on the command line and prints its sets the way
// fdupes-style tools do: one path a line, a blank line after each set. Totals go to standard error.

#include <sorvane/services/DuplicateFinderService.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    // Written a block at a time: a call per line would time the stream's locking, not the finder.
    std::string block;
    constexpr std::size_t blockSize = std::size_t{1} << 20U;
    block.reserve(2 * blockSize);
    for (const auto& group : result.groups) {
        for (const auto& file : group.files) {
            block.append(file.path).push_back('\n');
        }
        block.push_back('\n');
        if (block.size() >= blockSize) {
            std::fwrite(block.data(), 1, block.size(), stdout);
            block.clear();
        }
    }
    std::fwrite(block.data(), 1, block.size(), stdout);
    std::fprintf(stderr,
                 "%zu sets, %lld files, %llu bytes wasted; %lld candidates, %lld fully hashed; %.3f s\n",
                 result.groups.size(), static_cast<long long>(result.totalFiles()),
                 static_cast<unsigned long long>(result.totalWasted()), static_cast<long long>(last.files),
                 static_cast<long long>(last.toHash), elapsed);
    // The result is left to the system at exit, as compilers leave their trees: freeing hundreds of
    // thousands of paths one by one would time the allocator, not the finder.
    std::fflush(stdout);
    std::_Exit(0);
}
