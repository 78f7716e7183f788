// The inspector's advice by kind, its allocated line, what it reveals, which primary button it offers,
// and where Docker Desktop is looked for.

#include <sorvane/views/analyzer/AnalyzerInspectorModel.h>

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using Kind = AnalyzerItem::Kind;
using Action = AnalyzerInspectorModel::PrimaryAction;
using namespace AnalyzerInspectorModel;

// Only the path and the two byte counts are set, and the rest of the entry keeps its defaults.
// Size and allocated are separate arguments so that a sum over the wrong one gives a visibly
// different number.
FileEntry fileEntry(const std::string& path, std::uint64_t size, std::uint64_t allocated) {
    FileEntry entry;
    entry.path = path;
    entry.size = size;
    entry.allocated = allocated;
    return entry;
}

TEST(AnalyzerInspectorModel, GuidanceByKind) {
    struct Case {
        Kind kind;
        std::string heading;
        std::string adviceStart;
        bool allocatedLine;
        std::string label;
    };
    const std::vector<Case> cases{
        {Kind::docker, "Clean up inside the app", "This virtual disk holds Docker images", true, "Location"},
        {Kind::android, "Clean up inside the app", "Emulator images and snapshots belong to Android Studio",
         true, "Location"},
        {Kind::developer, "Review before removing", "This may contain project state", false, "Location"},
        {Kind::file, "Review before removing", "Size alone does not make a file safe", false, "Location"},
        {Kind::remainder, "Review before removing", "Explore these folders", false, "Contents"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guidanceHeading(c.kind), c.heading);
        // Only the opening words are compared, so the rest of the advice can be reworded without
        // touching the table. The full text is printed when the check fails.
        EXPECT_TRUE(advice(c.kind).starts_with(c.adviceStart)) << advice(c.kind);
        // The allocated line goes with app data, which in this table is docker and android and no
        // other kind.
        EXPECT_EQ(isAppData(c.kind), c.allocatedLine);
        EXPECT_EQ(sectionLabel(c.kind), c.label);
    }
    // The loop above looks only at the start of the advice, so the menu path further on is
    // searched for here.
    EXPECT_NE(advice(Kind::docker).find("Docker Desktop \u2192 Troubleshoot \u2192 Clean / Purge data."),
              std::string_view::npos);
}

TEST(AnalyzerInspectorModel, AllocatedSumAddsEveryFileAndSaturates) {
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(allocatedSum({}), 0U);
    // The allocated bytes give 4 + 5 + 0 = 9, while the sizes would give 20.
    EXPECT_EQ(allocatedSum({fileEntry("/a", 10, 4), fileEntry("/b", 9, 5), fileEntry("/c", 1, 0)}), 9U);
    // Plain 64-bit addition would wrap here: most - 1 + 5 comes out as 3. The sum must stop at the
    // largest value instead.
    EXPECT_EQ(allocatedSum({fileEntry("/a", 1, most - 1), fileEntry("/b", 1, 5)}), most);
}

TEST(AnalyzerInspectorModel, PrimaryActionAndRevealedPath) {
    // An item without files has no path of its own to reveal, so revealPath falls back to the scan
    // root it is given.
    const AnalyzerItem remainder{"remainder", "Everything else", "", {}, 5, Kind::remainder};
    const AnalyzerItem docker{"docker", "Docker.raw", "", {fileEntry("/d/Docker.raw", 9, 2)},
                              9,        Kind::docker};
    const AnalyzerItem android{"android", "Android emulator", "", {fileEntry("/a/1", 3, 3)},
                               3,         Kind::android};
    // This is a file item with an empty file list: there is nothing to preview, so no primary
    // action is offered.
    const AnalyzerItem bare{"/x", "x", "", {}, 1, Kind::file};
    struct Case {
        const AnalyzerItem* item;
        bool dockerFound;
        Action action;
        std::string revealed;
    };
    // The remainder and android rows pass dockerFound as true to show that the flag leaves their
    // action alone. For docker it decides between opening the app and a preview.
    const std::vector<Case> cases{
        {&remainder, true, Action::browseFolders, "/scan"},
        {&docker, true, Action::openDockerDesktop, "/d/Docker.raw"},
        {&docker, false, Action::preview, "/d/Docker.raw"},
        {&android, true, Action::preview, "/a/1"},
        {&bare, false, Action::none, "/scan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(primaryAction(*c.item, c.dockerFound), c.action) << c.item->id;
        EXPECT_EQ(revealPath(*c.item, "/scan"), c.revealed) << c.item->id;
    }
}

TEST(AnalyzerInspectorModel, DockerDesktopIsLookedForUserEntryFirstThenSystemThenOpt) {
    // The relative folder is dropped, and the trailing slash of the first system folder must not
    // become a double slash in the result.
    const auto candidates =
        dockerDesktopCandidates("/home/u/.local/share", {"/usr/local/share/", "relative", "/usr/share"});
    EXPECT_EQ(candidates, (std::vector<std::string>{
                              "/home/u/.local/share/applications/docker-desktop.desktop",
                              "/usr/local/share/applications/docker-desktop.desktop",
                              "/usr/share/applications/docker-desktop.desktop", "/opt/docker-desktop"}));
    // The order of the candidates decides, not that of the set: "/opt/docker-desktop" sorts before
    // "/usr/share/..." in the set, yet the /usr/share entry is found first.
    const std::vector<std::pair<std::set<std::string>, std::optional<std::string>>> cases{
        {{}, std::nullopt},
        {{"/opt/docker-desktop"}, "/opt/docker-desktop"},
        {{"/opt/docker-desktop", "/usr/share/applications/docker-desktop.desktop"},
         "/usr/share/applications/docker-desktop.desktop"},
        {{"/usr/share/applications/docker-desktop.desktop",
          "/home/u/.local/share/applications/docker-desktop.desktop"},
         "/home/u/.local/share/applications/docker-desktop.desktop"},
    };
    for (const auto& [existing, found] : cases) {
        // The lookup asks this set instead of the disk, so the result does not depend on what is
        // installed on the machine.
        EXPECT_EQ(firstExisting(candidates, [&](const std::string& path) { return existing.contains(path); }),
                  found);
    }
}

} // namespace
} // namespace sorvane
