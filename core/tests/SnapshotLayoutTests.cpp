/*
 * Encodes a chain of folders 5,000 levels deep as a JSON snapshot and checks that the indentation
 * stops growing at a fixed width. The same text is then decoded and compared with the original
 * result, so the cap may not cost any data.
 */
#include <gtest/gtest.h>
#include <sorvane/core/RecordCodec.h>

namespace sorvane {
namespace {

TEST(SnapshotLayout, IndentationOfDeepTreesStaysBounded) {
    TreeNode node{"leaf",
                  "/d/leaf",
                  NodeKind::file,
                  1,
                  1,
                  FileCategory::other,
                  0,
                  std::nullopt,
                  std::nullopt,
                  0,
                  unknownUid,
                  true,
                  false,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt};
    constexpr std::size_t depth = 5'000;
    // The tree grows from the leaf upwards: each pass moves the chain so far into the child list
    // of a new folder, so no level is copied.
    for (std::size_t level = 0; level < depth; ++level) {
        node = TreeNode{"d",
                        "/d",
                        NodeKind::dir,
                        1,
                        1,
                        FileCategory::other,
                        0,
                        std::nullopt,
                        std::nullopt,
                        0,
                        unknownUid,
                        true,
                        false,
                        1,
                        TreeNodeList{std::vector<TreeNode>{std::move(node)}},
                        std::nullopt,
                        std::nullopt};
    }
    ScanResult result;
    result.root = std::move(node);

    // The size limit below comes to 5,000 * 4,000 = 20,000,000 bytes.
    const std::string snapshot = json::encodeSnapshot(result);
    // Uncapped, the indentation alone would be several hundred megabytes.
    EXPECT_LT(snapshot.size(), depth * 4'000);
    // A quote after a line break and exactly 128 spaces shows that the cap is reached; the next
    // check shows that it is not passed.
    EXPECT_NE(snapshot.find("\n" + std::string(128, ' ') + "\""), std::string::npos);
    EXPECT_EQ(snapshot.find(std::string(129, ' ')), std::string::npos);
    EXPECT_EQ(json::decodeScanResult(snapshot), result);
}

} // namespace
} // namespace sorvane
