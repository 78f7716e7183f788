// The Duplicates screen's derived values: states, texts, badges, the set tests and the freed figures,
// which count only bytes that really go when copies have other names.

#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <optional>
#include <string>
#include <vector>

namespace sorvane {
namespace {

namespace model = DuplicateFinderModel;

DuplicateFile copy(const std::string& path, bool keeper = false, std::vector<std::string> otherNames = {},
                   std::uint32_t linkCount = 0) {
    DuplicateFile file;
    file.path = path;
    file.isKeeper = keeper;
    file.linkCount = linkCount == 0 ? static_cast<std::uint32_t>(1 + otherNames.size()) : linkCount;
    file.otherNames = std::move(otherNames);
    return file;
}

DuplicateGroup set(const std::string& id, std::uint64_t size, std::vector<DuplicateFile> files) {
    for (auto& file : files) {
        file.size = size;
        file.allocated = size;
    }
    return DuplicateGroup{id, size, std::move(files)};
}

// The same set of sparse files: each copy after the first takes `copyOnDisk` bytes on disk.
DuplicateGroup sparse(DuplicateGroup group, std::uint64_t copyOnDisk) {
    for (std::size_t index = 1; index < group.files.size(); ++index) {
        group.files[index].allocated = copyOnDisk;
    }
    return group;
}

// Copies of `count` files each, the first the keeper.
DuplicateScanResult resultOf(std::vector<std::size_t> counts, std::uint64_t size = 1000) {
    DuplicateScanResult result;
    for (std::size_t g = 0; g < counts.size(); ++g) {
        std::vector<DuplicateFile> files;
        for (std::size_t f = 0; f < counts[g]; ++f) {
            files.push_back(copy("/d/" + std::to_string(g) + "/" + std::to_string(f), f == 0));
        }
        result.groups.push_back(set("g" + std::to_string(g), size, std::move(files)));
    }
    return result;
}

TEST(DuplicateFinderModel, ContentFollowsProgressThenResult) {
    const DuplicateScanProgress running{};
    const DuplicateScanResult empty{};
    const DuplicateScanResult one = resultOf({2});
    EXPECT_EQ(model::content(running, one), model::Content::searching);
    EXPECT_EQ(model::content(std::nullopt, one), model::Content::sets);
    EXPECT_EQ(model::content(std::nullopt, empty), model::Content::noDuplicates);
    EXPECT_EQ(model::content(std::nullopt, std::nullopt), model::Content::noResult);
}

TEST(DuplicateFinderModel, SubtitleListsShortRootsAndCounts) {
    DuplicateScanResult result = resultOf({2, 3});
    result.roots = {"/home/ann/Downloads", "/home/ann", "/srv/share"};
    EXPECT_EQ(model::subtitle(result, "/home/ann"),
              "~/Downloads, ~, /srv/share \u00B7 2 sets \u00B7 5 files \u00B7 verified by content (SHA-256)");
    EXPECT_EQ(model::subtitle(std::nullopt, "/home/ann"), "Verified by file content, not names");
}

TEST(DuplicateFinderModel, ProgressShowsHashedFilesOnlyOnceThereAreFilesToHash) {
    struct Case {
        DuplicateScanProgress progress;
        bool bar;
        std::string count;
        std::string title;
    };
    const std::vector<Case> cases{
        {{DuplicateScanPhase::walking, 12, 0, 0, "/x"},
         false,
         "12 files inspected",
         "Finding candidates\u2026"},
        {{DuplicateScanPhase::hashing, 12, 0, 0, "/x"},
         false,
         "12 files inspected",
         "Confirming matches\u2026"},
        {{DuplicateScanPhase::hashing, 12, 3, 1, "/x"},
         true,
         "3 of 1 file hashed",
         "Confirming matches\u2026"},
        {{DuplicateScanPhase::hashing, 12, 3, 5, "/x"},
         true,
         "3 of 5 files hashed",
         "Confirming matches\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::showsHashProgress(c.progress), c.bar) << c.count;
        EXPECT_EQ(model::progressCountText(c.progress), c.count);
        EXPECT_EQ(model::phaseTitle(c.progress.phase), c.title);
    }
}

TEST(DuplicateFinderModel, StartStateAndPresets) {
    EXPECT_EQ(model::startTitle(std::nullopt), "Choose a location");
    EXPECT_EQ(model::startMessage(std::nullopt),
              "Start with Downloads. Matching files are verified with SHA-256; one copy always stays.");
    EXPECT_EQ(model::startTitle(std::string{"Disk gone"}), "Duplicate scan failed");
    EXPECT_EQ(model::startMessage(std::string{"Disk gone"}), "Disk gone");
    EXPECT_EQ(model::noDuplicatesDescription(std::nullopt),
              "No byte-for-byte duplicates were found in this location.");
    EXPECT_EQ(model::noDuplicatesDescription(std::string{"Moved 2 duplicate files to Trash."}),
              "Moved 2 duplicate files to Trash.");
}

TEST(DuplicateFinderModel, PresetsAreTheUserFolders) {
    const std::vector<model::Preset> defaults{
        {"Downloads", "/home/ann/Downloads"}, {"Desktop", "/home/ann/Desktop"},
        {"Documents", "/home/ann/Documents"}, {"Pictures", "/home/ann/Pictures"},
        {"Videos", "/home/ann/Videos"},       {"Music", "/home/ann/Music"}};
    EXPECT_EQ(model::presets("/home/ann", "/nonexistent-config"), defaults);

    const std::filesystem::path config = std::filesystem::temp_directory_path() / "sorvane-presets-config";
    std::filesystem::create_directories(config);
    std::ofstream{config / "user-dirs.dirs"} << "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n"
                                                "XDG_VIDEOS_DIR=\"$HOME/Vid\u00e9os\"\n"
                                                "XDG_MUSIC_DIR=\"/srv/music\"\n";
    const auto french = model::presets("/home/ann", config.string());
    std::filesystem::remove_all(config);
    ASSERT_EQ(french.size(), 6U);
    EXPECT_EQ(french[0], (model::Preset{"Downloads", "/home/ann/T\u00e9l\u00e9chargements"}));
    EXPECT_EQ(french[1], defaults[1]);
    EXPECT_EQ(french[4], (model::Preset{"Videos", "/home/ann/Vid\u00e9os"}));
    EXPECT_EQ(french[5], (model::Preset{"Music", "/srv/music"}));
}

TEST(DuplicateFinderModel, SelectedGroupFallsBackToTheFirstSet) {
    const DuplicateScanResult result = resultOf({2, 2, 2});
    struct Case {
        std::optional<std::string> chosen;
        std::optional<std::size_t> index;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, 0}, {"g2", 2}, {"gone", 0}, {"G2", 0}}) {
        EXPECT_EQ(model::selectedGroupIndex(result, c.chosen), c.index) << c.chosen.value_or("none");
    }
    EXPECT_EQ(model::selectedGroupIndex(DuplicateScanResult{}, std::string{"g1"}), std::nullopt);
    EXPECT_EQ(model::selectedGroupIndex(std::nullopt, std::string{"g1"}), std::nullopt);
}

TEST(DuplicateFinderModel, SummaryCountsCopiesAndOffersJunkOnlyWhenItHoldsMore) {
    const DuplicateScanResult result = resultOf({2, 2, 4});
    EXPECT_EQ(model::extraCopies(result), 5);
    EXPECT_EQ(model::extraCopiesLine(result), "5 copies across 3 sets");
    const auto junk = [](std::uint64_t bytes) {
        return std::vector<QuickCategory>{QuickCategory{"trash", "Trash", "/t", {}, 9'999, 9'999, 0, {}},
                                          QuickCategory{"junk", "Junk", "/c", {}, bytes, bytes, 0, {}}};
    };
    EXPECT_EQ(model::junkCardBytes({}, 10), std::nullopt);
    EXPECT_EQ(model::junkCardBytes(junk(5'000), 5'000), std::nullopt);
    EXPECT_EQ(model::junkCardBytes(junk(5'001), 5'000), 5'001U);
    EXPECT_EQ(model::junkCardBytes(junk(4'000), 5'000), std::nullopt);
    // Sparse caches claim far more than clearing them frees.
    const std::vector<QuickCategory> sparseJunk{
        QuickCategory{"junk", "Junk", "/c", {}, 9'000'000, 4'096, 1, {}}};
    EXPECT_EQ(model::junkCardBytes(sparseJunk, 5'000), std::nullopt);
    EXPECT_EQ(model::junkCardBytes(sparseJunk, 4'000), 4'096U);
    EXPECT_EQ(model::junkCardText(2'500'000'000),
              "Junk holds 2.5 GB. Review app caches for a larger cleanup.");
    EXPECT_EQ(model::policyExplanation(DuplicateSelectionPolicy::shortestPath),
              "Keeps the copy with the shortest full path.");
}

TEST(DuplicateFinderModel, SetFiguresCountOnlyCopiesThatAreTheirFilesOnlyName) {
    struct Case {
        const char* what;
        DuplicateGroup group;
        std::uint64_t freed;
        std::string copies;
    };
    const std::vector<Case> cases{
        {"three copies", set("a", 1'000'000, {copy("/a", true), copy("/b"), copy("/c")}), 2'000'000,
         "3 copies"},
        {"one file", set("a", 1'000'000, {copy("/a", true)}), 0, "1 copy"},
        {"no files", set("a", 1'000'000, {}), 0, "0 copies"},
        {"a copy with another name inside",
         set("a", 10, {copy("/a", true), copy("/b", false, {"/b2"}), copy("/c")}), 10, "3 copies"},
        {"a copy with a name outside", set("a", 10, {copy("/a", true), copy("/b", false, {}, 2)}), 0,
         "2 copies"},
        {"sparse copies with nothing on disk",
         sparse(set("a", std::uint64_t{20} << 30U, {copy("/a", true), copy("/b"), copy("/c")}), 0), 0,
         "3 copies"},
        {"a sparse copy with one block on disk",
         sparse(set("a", std::uint64_t{20} << 30U, {copy("/a", true), copy("/b")}), 4096), 4096, "2 copies"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::freedBytes(c.group), c.freed) << c.what;
        EXPECT_EQ(model::copiesText(c.group), c.copies) << c.what;
    }
    EXPECT_EQ(model::detailSubtitle(set("a", 1'500'000, {copy("/a", true), copy("/b"), copy("/c")})),
              "3 identical copies \u00B7 1.5 MB each \u00B7 frees 3 MB");
    EXPECT_EQ(
        model::detailSubtitle(sparse(set("a", std::uint64_t{20} << 30U, {copy("/a", true), copy("/b")}), 0)),
        "2 identical copies \u00B7 21.47 GB each \u00B7 frees Zero KB");
}

TEST(DuplicateFinderModel, FreedBytesSkipKeepersStrangersAndHalfMovedHardLinks) {
    DuplicateScanResult result;
    result.groups = {set("a", 100, {copy("/a/keep", true), copy("/a/1"), copy("/a/2")}),
                     set("b", 7, {copy("/b/keep", true), copy("/b/linked", false, {"/b/other"})})};
    struct Case {
        model::Selection selected;
        std::uint64_t bytes;
    };
    const std::vector<Case> cases{
        {{}, 0},           {{"/a/1"}, 100},    {{"/a/1", "/a/2"}, 200},        {{"/a/keep"}, 0},
        {{"/nowhere"}, 0}, {{"/b/linked"}, 0}, {{"/b/linked", "/b/other"}, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(result.groups[0].freedBytes(c.selected) + result.groups[1].freedBytes(c.selected), c.bytes)
            << c.selected.size();
    }
    EXPECT_EQ(model::selectedLine(0, 0), "0 copies \u00B7 Zero KB selected");
    EXPECT_EQ(model::selectedLine(2, 1'500'000), "2 copies \u00B7 1.5 MB selected");
    EXPECT_EQ(model::moveButtonText(3), "Move 3 copies to Trash");
    EXPECT_EQ(model::captionText(std::nullopt),
              "One copy of every set always stays. Removed copies go to Trash.");
    EXPECT_EQ(model::captionText(std::string{"Moved 1 duplicate file to Trash."}),
              "Moved 1 duplicate file to Trash.");
}

TEST(DuplicateFinderModel, SkippedMeansNoFileOfTheSetIsSelected) {
    const DuplicateGroup group = set("a", 1, {copy("/k", true), copy("/c1"), copy("/c2")});
    struct Case {
        model::Selection selected;
        bool skipped;
    };
    for (const auto& c :
         std::vector<Case>{{{}, true}, {{"/other"}, true}, {{"/c2"}, false}, {{"/k"}, false}}) {
        EXPECT_EQ(model::isSkipped(group, c.selected), c.skipped) << c.selected.size();
    }
    EXPECT_TRUE(model::isSkipped(set("e", 1, {}), {"/k"}));
    EXPECT_EQ(model::skipButtonText(true), "Include this set");
    EXPECT_EQ(model::skipButtonText(false), "Skip this set");
}

TEST(DuplicateFinderModel, NamesDifferCaseSensitivelyUpToCanonicalEquivalence) {
    struct Case {
        std::vector<std::string> paths;
        bool differ;
    };
    const std::vector<Case> cases{
        {{"/p/IMG_1.JPG", "/p/IMG_1 copy.JPG"}, true},
        {{"/p/Report.pdf", "/q/report.pdf"}, true},
        {{"/p/a.txt", "/q/a.txt", "/r/a.txt"}, false},
        {{"/p/a.txt", "/q/a.txt", "/r/b.txt"}, true},
        {{"/p/caf\u00E9.txt", "/q/cafe\u0301.txt"}, false},
        {{"/p/a.txt"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        std::vector<DuplicateFile> files;
        for (const auto& path : c.paths) {
            files.push_back(copy(path));
        }
        EXPECT_EQ(model::namesDiffer(set("s", 1, files)), c.differ)
            << (c.paths.empty() ? "" : c.paths.back());
    }
}

TEST(DuplicateFinderModel, NamesOfEmptySetsAndTheFirstFile) {
    const DuplicateGroup group = set("s", 1, {copy("/p/first.txt"), copy("/p/second.txt", true)});
    EXPECT_EQ(model::setName(group, model::listFallbackName), "first.txt");
    EXPECT_EQ(model::setName(set("s", 1, {}), model::listFallbackName), "Duplicate files");
    EXPECT_EQ(model::setName(set("s", 1, {}), model::detailFallbackName), "Duplicate set");
}

TEST(DuplicateFinderModel, BadgeTakesTheUpperCasedExtension) {
    struct Case {
        const char* name;
        model::Badge badge;
    };
    const std::vector<Case> cases{
        {"IMG_1.JPG", {"JPG", model::BadgeTint::blue}},
        {"README", {"FILE", model::BadgeTint::blue}},
        {"", {"FILE", model::BadgeTint::blue}},
        {".bashrc", {"FILE", model::BadgeTint::blue}},
        {"budget.numbers", {"NUMB", model::BadgeTint::blue}},
        {"song.mp3", {"MP3", model::BadgeTint::purple}},
        {"scan.Pdf", {"PDF", model::BadgeTint::pdf}},
        {"scan.pdfx", {"PDFX", model::BadgeTint::blue}},
        {"word.stra\u00DFe", {"STRA", model::BadgeTint::blue}},
        {"photo.he\u0301ics", {"HE\u0301IC", model::BadgeTint::blue}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::badge(c.name), c.badge) << c.name;
    }
}

TEST(DuplicateFinderModel, CopyRowsShowTheFolderAndOtherNames) {
    EXPECT_EQ(model::folderText("/home/ann/Downloads/a.zip", "/home/ann"), "~/Downloads");
    EXPECT_EQ(model::folderText("/home/ann/a.zip", "/home/ann"), "~");
    EXPECT_EQ(model::folderText("/srv/share/a.zip", "/home/ann"), "/srv/share");
    EXPECT_EQ(model::folderText("/a.zip", "/home/ann"), "/");

    EXPECT_EQ(model::otherNamesText(copy("/home/ann/a"), "/home/ann"), std::nullopt);
    const std::string costs = " \u00B7 moving this copy frees nothing unless all its names go";
    EXPECT_EQ(model::otherNamesText(copy("/home/ann/a", false, {"/home/ann/b", "/srv/c"}), "/home/ann"),
              "Other names: ~/b, /srv/c" + costs);
    EXPECT_EQ(model::otherNamesText(copy("/home/ann/a", false, {}, 2), "/home/ann"),
              "Other names: 1 outside the searched folders" + costs);
    EXPECT_EQ(model::otherNamesText(copy("/home/ann/a", false, {"/home/ann/b"}, 4), "/home/ann"),
              "Other names: ~/b and 2 outside the searched folders" + costs);
}

} // namespace
} // namespace sorvane
