#pragma once
// What the benchmarks that run a real store over the real scanner helper share: a 300,000-entry tree
// built once (SORVANE_BENCH_TREE names a folder to keep it in) and the helper check; the store's
// dependencies are `bench::quietDependencies`.

#include "../BenchSmoke.h"
#include "QuietDependencies.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/ScannerProcessController.h>
#include <sorvane/store/AppDependencies.h>
#include <sorvane/store/ScanStore.h>
#include <stdexcept>
#include <unistd.h>

namespace sorvane {

inline const int folderCount = bench::sized(1000, 5);
// Measured: with the folders, 300,000 entries plus the root.
inline const int filesPerFolder = bench::sized(299, 5);

inline std::filesystem::path makeTree() {
    std::filesystem::path root;
    if (const char* reuse = std::getenv("SORVANE_BENCH_TREE"); reuse != nullptr && *reuse != '\0') {
        root = reuse;
    } else {
        root = std::filesystem::temp_directory_path() / ("sorvane-bench-store-" + std::to_string(::getpid()));
    }
    if (std::filesystem::exists(root / "complete")) {
        return root;
    }
    for (int d = 0; d < folderCount; ++d) {
        const auto folder = root / ("folder " + std::to_string(d));
        std::filesystem::create_directories(folder);
        for (int f = 0; f < filesPerFolder; ++f) {
            const std::string path = (folder / ("file " + std::to_string(f) + ".dat")).string();
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                throw std::runtime_error("cannot create " + path);
            }
            // A few bytes each, so sizes are not all zero.
            const std::string content(static_cast<std::size_t>(f % 7 + 1), 'x');
            (void)::write(fd, content.data(), content.size());
            ::close(fd);
        }
    }
    ::close(::open((root / "complete").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    return root;
}

// Removes a temporary tree when the program ends; a reused one stays for the next run.
struct TreeOwner {
    std::filesystem::path root = makeTree();
    bool temporary = std::getenv("SORVANE_BENCH_TREE") == nullptr;
    ~TreeOwner() {
        if (temporary) {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    }
};

inline const std::filesystem::path& tree() {
    static const TreeOwner owner;
    return owner.root;
}

inline bool helperAvailable(benchmark::State& state) {
    if (const char* helper = std::getenv("DISK_SCANNER_RUST_BIN");
        helper != nullptr && ::access(helper, X_OK) == 0) {
        return true;
    }
    state.SkipWithError("set DISK_SCANNER_RUST_BIN to the sorvane-scanner helper");
    return false;
}

} // namespace sorvane
