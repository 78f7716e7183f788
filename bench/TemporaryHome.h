#pragma once
// A home of its own for the benchmarks that fill a real Trash, thrown away with everything in it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace sorvane::bench {

// HOME and XDG_DATA_HOME point into a new temporary folder from the first call on. GIO reads them
// once, so this runs before anything is trashed.
inline const std::filesystem::path& temporaryHome() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-bench-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        ::setenv("HOME", pattern.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (std::filesystem::path{pattern} / "data").c_str(), 1);
        return std::filesystem::path{pattern};
    }();
    return folder;
}

// A benchmark program's main: its benchmarks in the temporary home, which goes afterwards.
inline int runInTemporaryHome(int argc, char** argv) {
    (void)temporaryHome();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(temporaryHome(), ignored);
    return 0;
}

} // namespace sorvane::bench
