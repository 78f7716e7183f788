// What the crumbs show for a chain of nodes.

#include "BrowserSamples.h"

#include <sorvane/views/browser/BreadcrumbCrumbs.h>

namespace sorvane {
namespace {

using namespace browsertests;

TEST(BreadcrumbCrumbs, MarksTheRootAndTheCurrentCrumb) {
    const TreeNode root = dir("/t", {});
    TreeNode slash = dir("/", {});
    slash.name = "/";
    TreeNode disk = dir("/media/usb", {});
    disk.name = "USB";
    const TreeNode a = dir("/t/a", {});
    const TreeNode b = dir("/t/a/b", {});

    EXPECT_EQ(BreadcrumbCrumbs::crumbs({&root}), (std::vector<Crumb>{{"externaldrive", "t", false, true}}));
    EXPECT_EQ(BreadcrumbCrumbs::crumbs({&slash})[0].title, "/");
    EXPECT_EQ(BreadcrumbCrumbs::crumbs({&disk})[0].title, "USB");
    EXPECT_EQ(BreadcrumbCrumbs::crumbs({&root, &a, &b}),
              (std::vector<Crumb>{{"externaldrive", "t", false, false},
                                  {"folder", "a", true, false},
                                  {"folder", "b", true, true}}));
    EXPECT_TRUE(BreadcrumbCrumbs::crumbs({}).empty());
}

TEST(BreadcrumbCrumbs, GoesBackToTheSecondToLastNode) {
    const TreeNode root = dir("/t", {});
    const TreeNode a = dir("/t/a", {});
    const TreeNode b = dir("/t/a/b", {});
    EXPECT_EQ(BreadcrumbCrumbs::parentOfCurrent({}), nullptr);
    EXPECT_EQ(BreadcrumbCrumbs::parentOfCurrent({&root}), nullptr);
    EXPECT_EQ(BreadcrumbCrumbs::parentOfCurrent({&root, &a, &b}), &a);
}

} // namespace
} // namespace sorvane
