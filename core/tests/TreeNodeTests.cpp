#include <sorvane/core/Paths.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/core/Text.h>

#include "TestTrees.h"

#include <gtest/gtest.h>

#include <functional>

namespace sorvane {
namespace {

TreeNode file(const std::string& name, const std::string& parent, std::uint64_t size) {
    return testtrees::fileNode(parent + "/" + name, size);
}

// A folder of size 0 with its children as given (absent, empty or listed).
TreeNode folder(std::string name, std::string path, std::optional<TreeNodeList> children) {
    TreeNode node = testtrees::fileNode(path, 0);
    node.name = std::move(name);
    node.kind = NodeKind::dir;
    node.children = std::move(children);
    return node;
}

// A chain of folders `depth` levels deep with one file at the bottom.
TreeNode chain(std::size_t depth, std::uint64_t leafSize) {
    TreeNode node = file("leaf", "/deep", leafSize);
    for (std::size_t level = 0; level < depth; ++level) {
        node = folder("d", "/deep", TreeNodeList{std::vector<TreeNode>{std::move(node)}});
    }
    return node;
}

TEST(TreeNode, AbsentTimesTakeTheModificationTime) {
    const TreeNode both = file("a", "/x", 1);
    EXPECT_EQ(both.birthtimeMs, 1000U);
    EXPECT_EQ(both.atimeMs, 1000U);

    const TreeNode onlyAccess{
        "a",         "/x/a", NodeKind::file, 1,    1,     FileCategory::other, 1000,         std::nullopt,
        7,           0,      unknownUid,     true, false, std::nullopt,        std::nullopt, std::nullopt,
        std::nullopt};
    EXPECT_EQ(onlyAccess.birthtimeMs, 1000U);
    EXPECT_EQ(onlyAccess.atimeMs, 7U);
}

TEST(TreeNode, IdentityIsPathAndName) {
    TreeNode node = file("a", "/x", 1);
    EXPECT_EQ(node.id(), "/x/a:a");
    TreeNode renamed = node;
    renamed.name = "b";
    EXPECT_NE(renamed.id(), node.id());
    TreeNode resized = node;
    resized.size = 99;
    resized.children = TreeNodeList{};
    EXPECT_EQ(resized.id(), node.id());
}

TEST(TreeNode, AbsentAndEmptyChildrenDiffer) {
    const TreeNode absent = folder("f", "/f", std::nullopt);
    const TreeNode empty = folder("f", "/f", TreeNodeList{});
    EXPECT_NE(absent, empty);
    EXPECT_NE(std::hash<TreeNode>{}(absent), std::hash<TreeNode>{}(empty));
}

TEST(TreeNode, TextComparesByCanonicalEquivalence) {
    TreeNode composed = file("caf\u00e9", "/x", 1);
    TreeNode decomposed = file("cafe\u0301", "/x", 1);
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<TreeNode>{}(composed), std::hash<TreeNode>{}(decomposed));
    EXPECT_NE(file("Cafe", "/x", 1), file("cafe", "/x", 1));
}

TEST(TreeNode, DeepDescendantChangeMakesRootsAndResultsUnequal) {
    const TreeNode a = chain(50, 10);
    const TreeNode b = chain(50, 11);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, chain(50, 10));
    ScanResult first;
    first.root = a;
    ScanResult second = first;
    EXPECT_EQ(first, second);
    second.root = b;
    EXPECT_NE(first, second);
}

TEST(TreeNode, CopiesShareTheirChildren) {
    const TreeNode original = folder("f", "/f", TreeNodeList{file("a", "/f", 1), file("b", "/f", 2)});
    const TreeNode copy = original;
    EXPECT_TRUE(copy.children->sharesStorageWith(*original.children));
    EXPECT_EQ(copy, original);
}

TEST(TreeNode, VeryDeepTreesCompareHashCopyAndFreeWithoutRecursion) {
    constexpr std::size_t depth = 200'000;
    std::optional<TreeNode> a = chain(depth, 1);
    std::optional<TreeNode> b = chain(depth, 1);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(std::hash<TreeNode>{}(*a), std::hash<TreeNode>{}(*b));
    TreeNode copy = *a;
    a.reset();
    EXPECT_EQ(copy, *b);
    b.reset();
}

TEST(FileEntry, SamePathSameIdentityButUnequal) {
    FileEntry a{"a", "/x/a", 1, 1, FileCategory::other, 0, 0, 0, 0, 0};
    FileEntry b = a;
    b.size = 2;
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
}

TEST(ScanProgress, ConstructorLeavesWaitingAbsent) {
    const ScanProgress progress{"id", 1, 2, 3, "/x", false, false};
    EXPECT_FALSE(progress.waiting.has_value());
}

TEST(FileCategory, RawValuesAreExact) {
    EXPECT_EQ(fromRawValue<FileCategory>("diskImages"), FileCategory::diskImages);
    EXPECT_EQ(fromRawValue<FileCategory>("diskimages"), std::nullopt);
    EXPECT_EQ(fromRawValue<FileCategory>("Images"), std::nullopt);
    EXPECT_EQ(rawValue(FileCategory::video), "video");
    EXPECT_EQ(allCases<FileCategory>().size(), 11U);
    EXPECT_EQ(allCases<FileCategory>().front(), FileCategory::images);
    EXPECT_EQ(allCases<FileCategory>().back(), FileCategory::other);
    EXPECT_EQ(fromRawValue<NodeKind>("dir"), NodeKind::dir);
    EXPECT_EQ(fromRawValue<NodeKind>("folder"), std::nullopt);
}

TEST(FileCategory, ExtensionTable) {
    const std::pair<std::string_view, FileCategory> cases[] = {
        {"jpg", FileCategory::images},     {"webm", FileCategory::video},   {"flac", FileCategory::audio},
        {"xlsx", FileCategory::documents}, {"bz2", FileCategory::archives}, {"iso", FileCategory::diskImages},
        {"m", FileCategory::code},         {"app", FileCategory::apps},     {"", FileCategory::other},
        {"JPG", FileCategory::other},      {"plist", FileCategory::other},
    };
    for (const auto& [extension, category] : cases) {
        EXPECT_EQ(categoryForExtension(extension), category) << extension;
    }
}

// Names and paths in any case, lower-cased without ICU: always the table's answer for the
// extension's full Unicode lower case.
TEST(FileCategory, OfPathMatchesTheUnicodeLowerCase) {
    const std::pair<std::string_view, FileCategory> cases[] = {
        {"photo.JPG", FileCategory::images},
        {"/home/a/Movie.Mp4", FileCategory::video},
        {"backup.tar.GZ", FileCategory::archives},
        {"Tool.APP", FileCategory::apps},
        {"setup.P\u212AG", FileCategory::diskImages}, // KELVIN SIGN lower-cases to "k"
        {"disc.\u0130SO", FileCategory::other},       // "İ" lower-cases to "i" and a combining dot
        {"\u00C9t\u00E9.TXT", FileCategory::documents},
        {"x.jp\xFFg", FileCategory::other},
        {"x.JPEGS", FileCategory::other},
        {"x.", FileCategory::other},
        {".bashrc", FileCategory::other},
        {"Makefile", FileCategory::other},
    };
    for (const auto& [path, category] : cases) {
        EXPECT_EQ(categoryOfPath(path), category) << path;
        EXPECT_EQ(categoryOfPath(path), categoryForExtension(text::lowercased(paths::extension(path))))
            << path;
    }
}

// What `categoryOfPath` relies on: outside ASCII, only the Kelvin sign lower-cases into ASCII alone.
TEST(FileCategory, OnlyTheKelvinSignLowerCasesIntoAscii) {
    std::vector<char32_t> intoAscii;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string utf8;
        if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
        if (text::isAscii(text::lowercased(utf8))) {
            intoAscii.push_back(c);
        }
    }
    EXPECT_EQ(intoAscii, std::vector<char32_t>{0x212A});
}

} // namespace
} // namespace sorvane
