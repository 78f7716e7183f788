#pragma once
// Small trees for the browser's tests, built from code.

#include <StoreTestSupport.h>
#include <sorvane/core/ScanResult.h>

namespace sorvane::browsertests {

using testsupport::dir;
using testsupport::file;

// A folder's "Smaller items": under the folder's own path.
inline TreeNode aggregate(const std::string& folderPath, std::uint64_t size, std::uint64_t items) {
    TreeNode node = file(folderPath, size);
    node.name = "Smaller items";
    node.isAggregate = true;
    node.itemCount = items;
    return node;
}

// /t
//   a/            b/ (with "b/c/deep.bin"), a name that is not UTF-8 (escaped), and a's aggregate
inline TreeNode sampleTree() {
    return dir("/t",
               {dir("/t/a", {file("/t/a/one.txt", 10), aggregate("/t/a", 5, 3)}),
                dir("/t/b", {dir("/t/b/c", {file("/t/b/c/deep.bin", 100)})}), file("/t/caf\\xE9.txt", 7)});
}

} // namespace sorvane::browsertests
