// The lazy folder tree: rows made on opening, aggregates as rows of their own, and the load marks.

#include "BrowserSamples.h"

#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/views/browser/BrowserDerivation.h>
#include <sorvane/views/browser/FolderTreeModel.h>

namespace sorvane {
namespace {

using namespace browsertests;

BrowserDerivation derivationOf(const TreeNode& root, std::optional<std::string> focus = std::nullopt) {
    const ScanResult result = testsupport::resultOf(root);
    return derive(std::make_shared<const FilteredScanResult>(
                      ScanSearchIndex::filter(result, ScanFilter{}, std::chrono::system_clock::now())),
                  std::move(focus));
}

TEST(FolderTreeModel, MakesAFoldersRowsOnlyWhenItIsOpened) {
    testsupport::application();
    const BrowserDerivation derived = derivationOf(sampleTree());
    FolderTreeModel model;
    model.setDerivation(&derived);

    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(model.node(top), derived.focus);
    EXPECT_TRUE(model.hasChildren(top));
    EXPECT_EQ(model.rowCount(top), 0);
    ASSERT_TRUE(model.canFetchMore(top));
    model.fetchMore(top);
    EXPECT_FALSE(model.canFetchMore(top));
    ASSERT_EQ(model.rowCount(top), 3);

    const QModelIndex a = model.index(0, 0, top);
    EXPECT_EQ(model.parent(a), top);
    EXPECT_EQ(model.data(a, Qt::DisplayRole).toString(), QStringLiteral("a"));
    EXPECT_EQ(model.data(a, FolderTreeModel::symbolRole).toString(), QStringLiteral("folder"));
    model.fetchMore(a);
    ASSERT_EQ(model.rowCount(a), 2);
    const QModelIndex gathered = model.index(1, 0, a);
    EXPECT_TRUE(model.node(gathered)->isGathered());
    EXPECT_EQ(model.data(gathered, Qt::DisplayRole).toString(), QStringLiteral("Smaller items"));
    EXPECT_TRUE(model.flags(gathered).testFlag(Qt::ItemNeverHasChildren));
    EXPECT_EQ(model.parent(model.index(0, 0, a)), a);

    // A name that is not UTF-8 shows as its escaped text.
    EXPECT_EQ(model.data(model.index(2, 0, top), Qt::DisplayRole).toString(), QStringLiteral("caf\\xE9.txt"));
    EXPECT_FALSE(model.index(3, 0, top).isValid());
}

TEST(FolderTreeModel, NamesShowTheirInvisibleCharactersButRowsKeepTheStoredPath) {
    testsupport::application();
    const std::vector<std::pair<std::string, QString>> cases{
        {"abc\u202EFDP.exe", QStringLiteral("abc<U+202E>FDP.exe")},
        {"\u202Atxt.doc", QStringLiteral("<U+202A>txt.doc")},
        {"a\u2068b\u2069", QStringLiteral("a<U+2068>b<U+2069>")},
        {"zero\u200Bwidth", QStringLiteral("zero<U+200B>width")},
        {"\uFEFFbom.txt", QStringLiteral("<U+FEFF>bom.txt")},
        {"\u05E9\u05DC\u05D5\u05DD.txt", QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD.txt")},
        {"caf\\xE9.txt", QStringLiteral("caf\\xE9.txt")}, // a name that is not UTF-8, as the scan reports it
    };
    for (const auto& [name, shown] : cases) {
        const std::string path = "/t/" + name;
        const BrowserDerivation derived = derivationOf(dir("/t", {file(path, 10)}));
        FolderTreeModel model;
        model.setDerivation(&derived);
        const QModelIndex top = model.index(0, 0);
        model.fetchMore(top);
        ASSERT_EQ(model.rowCount(top), 1) << name;
        const QModelIndex row = model.index(0, 0, top);
        EXPECT_EQ(model.data(row, Qt::DisplayRole).toString(), shown) << name;
        EXPECT_EQ(model.data(row, FolderTreeModel::pathRole).toString().toStdString(), path) << name;
        EXPECT_EQ(model.node(row)->path, path) << name;
    }
}

TEST(FolderTreeModel, ItsTopRowIsTheFocus) {
    testsupport::application();
    const BrowserDerivation derived = derivationOf(sampleTree(), "/t/b/c");
    FolderTreeModel model;
    model.setDerivation(&derived);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0), FolderTreeModel::pathRole).toString(), QStringLiteral("/t/b/c"));
    model.setDerivation(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(LoadMarkState, MarksOnlyIncompleteFoldersTheFirstRuleThatApplies) {
    const TreeNode incomplete = dir("/t/big", {}, false, true);
    const TreeNode complete = dir("/t/done", {});
    const TreeNode aFile = file("/t/big.bin", 1);
    struct Case {
        const char* what;
        LoadMarkState state;
        LoadMark big;
    };
    const std::vector<Case> cases{
        {"idle", {}, LoadMark::loadable},
        {"scanning", {true, {"/t/big"}, {}, {}}, LoadMark::scanning},
        {"loading", {false, {"/t/big"}, {}, {}}, LoadMark::loading},
        {"loading another", {false, {"/t"}, {}, {}}, LoadMark::loadable},
        {"failed",
         {true, {"/t/big"}, {"/t/big"}, "Could not complete background scan: gone"},
         LoadMark::failed},
        {"failed elsewhere",
         {false, {}, {"/t"}, "Could not complete background scan: gone"},
         LoadMark::loadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.state.mark(incomplete), c.big);
        EXPECT_EQ(c.state.mark(complete), LoadMark::none);
        EXPECT_EQ(c.state.mark(aFile), LoadMark::none);
    }
}

} // namespace
} // namespace sorvane
