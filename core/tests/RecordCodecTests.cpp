/*
 * Tests the JSON codec for scan results and scanner records in both directions. Decoding tests
 * start from a small valid object, change keys through JsonObject, and decode it inside a whole
 * result or record; encoding tests build values in C++ and compare the text, or decode it again
 * and compare values. Two output forms are covered, the indented snapshot and the one-line record,
 * both whole and streamed in chunks. The later tests push size: deep nesting, wide trees, and
 * encoding on several threads, where the text must match that of the plain call.
 */
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/Text.h>
#include <string>
#include <utility>
#include <vector>

#include "TestTrees.h"

namespace sorvane {
namespace {

using ::testing::HasSubstr;

// A JSON object written from raw key/value texts, so each case shows exactly what it changes.
class JsonObject {
public:
    // Values are raw JSON, so text needs its own quotes, as in R"("a")", while null, numbers and
    // nested objects go in bare.
    JsonObject(std::initializer_list<std::pair<std::string, std::string>> fields)
        : fields_(fields) {}

    // Replaces the first field with that key where it stands, or adds the field at the end. The
    // original is left alone, so the shared constants below can be varied freely.
    [[nodiscard]] JsonObject with(const std::string& key, const std::string& rawValue) const {
        JsonObject copy = *this;
        for (auto& field : copy.fields_) {
            if (field.first == key) {
                field.second = rawValue;
                return copy;
            }
        }
        copy.fields_.emplace_back(key, rawValue);
        return copy;
    }

    // After without, a with for the same key puts it at the end, which lets a test move a key
    // behind others.
    [[nodiscard]] JsonObject without(const std::string& key) const {
        JsonObject copy = *this;
        std::erase_if(copy.fields_, [&key](const auto& field) { return field.first == key; });
        return copy;
    }

    // Writes keys as given, without escaping, so a test can pass a key that already holds a JSON
    // escape. The comma test works because the text is longer than the opening brace once a field
    // is in.
    [[nodiscard]] std::string str() const {
        std::string out = "{";
        for (const auto& [key, value] : fields_) {
            if (out.size() > 1) {
                out += ',';
            }
            out += '"' + key + "\":" + value;
        }
        return out + "}";
    }

private:
    // A list rather than a map, since tests depend on the order in which keys are written.
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Holds none of the keys that have a default, so a node decoded from it shows the defaults.
const JsonObject minimalNode{
    {"name", R"("a")"},    {"path", R"("/x/a")"},     {"type", R"("file")"},       {"size", "10"},
    {"allocated", "4096"}, {"category", R"("code")"}, {"mtimeMs", "1700000000000"}};

const JsonObject fileEntry{{"name", R"("big.iso")"},
                           {"path", R"("/x/big.iso")"},
                           {"size", "5"},
                           {"allocated", "8"},
                           {"category", R"("diskImages")"},
                           {"mtimeMs", "1"},
                           {"birthtimeMs", "2"},
                           {"atimeMs", "3"},
                           {"mode", "33188"},
                           {"uid", "501"}};

// Leaves out timings and skippedCloudPaths, which a result may lack, and pastes both arguments in
// unquoted as JSON.
JsonObject resultWith(const std::string& rootJson, const std::string& largestFilesJson = "[]") {
    return JsonObject{{"scanId", R"("S-1")"},
                      {"targetPath", R"("/x")"},
                      {"root", rootJson},
                      {"totalSize", "10"},
                      {"totalAllocated", "4096"},
                      {"totalFiles", "1"},
                      {"totalDirs", "0"},
                      {"largestFiles", largestFilesJson},
                      {"errors", "0"},
                      {"cancelled", "false"},
                      {"durationMs", "12"},
                      {"scannedAt", "1700000000001"}};
}

const JsonObject progressObject{
    {"scanId", R"("S-1")"},       {"files", "3"},      {"dirs", "1"},    {"bytes", "99"},
    {"currentPath", R"("/x/y")"}, {"paused", "false"}, {"done", "false"}};

TreeNode decodeNode(const std::string& nodeJson) {
    return json::decodeScanResult(resultWith(nodeJson).str()).root;
}

TEST(RecordCodec, NodeKeysThatMayBeMissingTakeTheirDefaults) {
    const TreeNode node = decodeNode(minimalNode.str());
    EXPECT_EQ(node.name, "a");
    EXPECT_EQ(node.path, "/x/a");
    EXPECT_EQ(node.kind, NodeKind::file);
    EXPECT_EQ(node.size, 10U);
    EXPECT_EQ(node.allocated, 4096U);
    EXPECT_EQ(node.category, FileCategory::code);
    EXPECT_EQ(node.mtimeMs, 1700000000000U);
    // Both missing times take the modification time, 1700000000000, not zero.
    EXPECT_EQ(node.birthtimeMs, node.mtimeMs);
    EXPECT_EQ(node.atimeMs, node.mtimeMs);
    EXPECT_EQ(node.mode, 0U);
    EXPECT_EQ(node.uid, unknownUid);
    EXPECT_TRUE(node.isComplete);
    EXPECT_FALSE(node.isResumable);
    // Absent values stay absent: no child count is not a count of 0, and no list is not an empty
    // list.
    EXPECT_FALSE(node.childCount);
    EXPECT_FALSE(node.children);
    EXPECT_FALSE(node.isAggregate);
    EXPECT_FALSE(node.itemCount);
}

TEST(RecordCodec, BirthAndAccessTimesFallBackToTheModificationTimeEachOnItsOwn) {
    const TreeNode onlyAccess = decodeNode(minimalNode.with("atimeMs", "5").str());
    EXPECT_EQ(onlyAccess.atimeMs, 5U);
    EXPECT_EQ(onlyAccess.birthtimeMs, onlyAccess.mtimeMs);

    // The modification time may come after the times that fall back to it.
    const TreeNode late =
        decodeNode(minimalNode.without("mtimeMs").with("birthtimeMs", "7").with("mtimeMs", "9").str());
    // The keys arrive as birthtimeMs 7, then mtimeMs 9, so the fallback has to wait until the
    // modification time is known: atimeMs must be 9, and the 7 must not be overwritten.
    EXPECT_EQ(late.birthtimeMs, 7U);
    EXPECT_EQ(late.atimeMs, 9U);
}

TEST(RecordCodec, NullReadsAsAMissingOptionalKey) {
    const JsonObject nulls = minimalNode.with("uid", "null")
                                 .with("isComplete", "null")
                                 .with("birthtimeMs", "null")
                                 .with("isResumable", "null")
                                 .with("mode", "null")
                                 .with("childCount", "null")
                                 .with("children", "null")
                                 .with("isAggregate", "null")
                                 .with("itemCount", "null");
    // Comparing whole nodes shows that null gave the same defaults as leaving the keys out.
    EXPECT_EQ(decodeNode(nulls.str()), decodeNode(minimalNode.str()));

    const ScanResult result = json::decodeScanResult(
        resultWith(minimalNode.str()).with("timings", "null").with("skippedCloudPaths", "null").str());
    EXPECT_FALSE(result.timings);
    EXPECT_FALSE(result.skippedCloudPaths);

    // A record of kind result may still have a null payload; the kind does not call for one.
    const ScannerRecord record =
        json::decodeScannerRecord(R"({"type":"result","progress":null,"result":null})");
    EXPECT_FALSE(record.progress);
    EXPECT_FALSE(record.result);
}

TEST(RecordCodec, OptionalNodeKeysAreRead) {
    const TreeNode node = decodeNode(minimalNode.with("type", R"("dir")")
                                         .with("birthtimeMs", "1")
                                         .with("atimeMs", "2")
                                         .with("mode", "16877")
                                         .with("uid", "0")
                                         .with("isComplete", "false")
                                         .with("isResumable", "true")
                                         .with("childCount", "-1")
                                         .with("children", "[" + minimalNode.str() + "]")
                                         .with("isAggregate", "true")
                                         .with("itemCount", "18446744073709551615")
                                         .str());
    EXPECT_EQ(node.kind, NodeKind::dir);
    EXPECT_EQ(node.birthtimeMs, 1U);
    EXPECT_EQ(node.atimeMs, 2U);
    EXPECT_EQ(node.mode, 16877U);
    EXPECT_EQ(node.uid, 0U);
    EXPECT_FALSE(node.isComplete);
    EXPECT_TRUE(node.isResumable);
    // The child count is signed and is passed through as read, without being checked against the
    // list, which has one child here.
    EXPECT_EQ(node.childCount, -1);
    ASSERT_TRUE(node.children);
    ASSERT_EQ(node.children->size(), 1U);
    EXPECT_EQ((*node.children)[0], decodeNode(minimalNode.str()));
    EXPECT_EQ(node.isAggregate, true);
    // The largest unsigned 64-bit value, which a detour through double or a signed type would
    // lose.
    EXPECT_EQ(node.itemCount, std::numeric_limits<std::uint64_t>::max());
}

TEST(RecordCodec, ValuesAtTheEdgesOfTheirRangesDecode) {
    // Each of these is the last value its type holds. One step past 18446744073709551615 or
    // 4294967295 is among the failure cases below.
    EXPECT_EQ(decodeNode(minimalNode.with("size", "18446744073709551615").str()).size,
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(decodeNode(minimalNode.with("mode", "4294967295").str()).mode, 4294967295U);
    EXPECT_EQ(decodeNode(minimalNode.with("childCount", "-9223372036854775808").str()).childCount,
              std::numeric_limits<std::int64_t>::min());
}

TEST(RecordCodec, ExtraKeysAnywhereAndAnyKeyOrderAreAccepted) {
    // The unknown value mixes nested lists, objects and a fractional number, so skipping it has to
    // find its true end rather than the next bracket.
    const std::string extra = R"({"nested":[1,{"deep":[true,null,"x",-2.5e3]}],"e":{}})";
    const std::string reversedNode =
        R"({"mtimeMs":1700000000000,"category":"code","allocated":4096,"size":10,)"
        R"("type":"file","path":"/x/a","name":"a"})";
    const JsonObject node = minimalNode.with("extra", extra);
    const ScannerRecord record = json::decodeScannerRecord(JsonObject{
        {"zzz", extra},
        {"type", R"("result")"},
        {"progress", progressObject.with("extra", extra).str()},
        {"result", resultWith(minimalNode.with("type", R"("dir")")
                                  .with("children", "[" + node.str() + "," + reversedNode + "]")
                                  .str(),
                              "[" + fileEntry.with("extra", extra).str() + "]")
                       .with("extra", extra)
                       .with("timings", R"({"walkDurationMs":1,"serializeDurationMs":2,"x":3})")
                       .str()}}.str());
    ASSERT_TRUE(record.result);
    ASSERT_TRUE(record.progress);
    const TreeNode& root = record.result->root;
    // One child carries the extra key and the other has its keys in reverse order; both must equal
    // the plain node.
    ASSERT_EQ(root.childSpan().size(), 2U);
    EXPECT_EQ(root.childSpan()[0], root.childSpan()[1]);
    EXPECT_EQ(root.childSpan()[0], decodeNode(minimalNode.str()));
    EXPECT_EQ(record.result->largestFiles.size(), 1U);
}

TEST(RecordCodec, EscapedKeysMeanTheirText) {
    const TreeNode node = decodeNode(minimalNode.without("name").with("n\\u0061me", R"("\u00e9")").str());
    EXPECT_EQ(node.name, "\xC3\xA9");
}

TEST(RecordCodec, FileEntriesHaveNoDefaults) {
    const ScanResult result =
        json::decodeScanResult(resultWith(minimalNode.str(), "[" + fileEntry.str() + "]").str());
    ASSERT_EQ(result.largestFiles.size(), 1U);
    const FileEntry& entry = result.largestFiles[0];
    EXPECT_EQ(entry.name, "big.iso");
    EXPECT_EQ(entry.category, FileCategory::diskImages);
    EXPECT_EQ(entry.birthtimeMs, 2U);
    EXPECT_EQ(entry.atimeMs, 3U);
    EXPECT_EQ(entry.mode, 33188U);
    EXPECT_EQ(entry.uid, 501U);

    // The four keys here have defaults in a tree node, but leaving one out of a file entry fails
    // the whole result.
    for (const char* key : {"uid", "mode", "atimeMs", "birthtimeMs"}) {
        const std::string json =
            resultWith(minimalNode.str(), "[" + fileEntry.without(key).str() + "]").str();
        EXPECT_THROW((void)json::decodeScanResult(json), Error) << key;
    }
}

TEST(RecordCodec, RecordPayloadsDoNotDependOnTheKind) {
    const ScannerRecord bare = json::decodeScannerRecord(R"({"type":"progress"})");
    EXPECT_EQ(bare.type, ScannerRecord::RecordKind::progress);
    EXPECT_FALSE(bare.progress);
    EXPECT_FALSE(bare.result);

    // Both payloads are kept under one kind, here snapshot, so code reading a record must test the
    // payloads themselves and not infer them from the kind.
    const ScannerRecord both = json::decodeScannerRecord(JsonObject{
        {"type", R"("snapshot")"},
        {"progress", progressObject.str()},
        {"result", resultWith(minimalNode.str()).str()}}.str());
    EXPECT_EQ(both.type, ScannerRecord::RecordKind::snapshot);
    EXPECT_TRUE(both.progress);
    EXPECT_TRUE(both.result);
}

TEST(RecordCodec, WaitingIsAbsentUnlessReported) {
    const auto waitingOf = [](const JsonObject& progress) {
        return json::decodeScannerRecord(
                   JsonObject{{"type", R"("progress")"}, {"progress", progress.str()}}.str())
            .progress.value()
            .waiting;
    };
    // Three outcomes are kept apart: not reported, false and true. A null counts as not reported.
    EXPECT_EQ(waitingOf(progressObject), std::nullopt);
    EXPECT_EQ(waitingOf(progressObject.with("waiting", "false")), false);
    EXPECT_EQ(waitingOf(progressObject.with("waiting", "true")), true);
    EXPECT_EQ(waitingOf(progressObject.with("waiting", "null")), std::nullopt);
}

TEST(RecordCodec, AbsentAndEmptyListsSurviveARoundTrip) {
    const ScanResult absent = json::decodeScanResult(resultWith(minimalNode.str()).str());
    EXPECT_FALSE(absent.timings);
    EXPECT_FALSE(absent.skippedCloudPaths);
    // Absent keys are left out of both forms, not written as null, so a search of the whole text
    // for null must find nothing.
    for (const std::string& written :
         {json::encodeSnapshot(absent),
          json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, absent})}) {
        EXPECT_THAT(written, ::testing::Not(HasSubstr("timings")));
        EXPECT_THAT(written, ::testing::Not(HasSubstr("skippedCloudPaths")));
        EXPECT_THAT(written, ::testing::Not(HasSubstr("null")));
    }

    // An empty list is a different value from an absent one and must still be different after
    // writing and reading.
    const ScanResult empty =
        json::decodeScanResult(resultWith(minimalNode.str()).with("skippedCloudPaths", "[]").str());
    ASSERT_TRUE(empty.skippedCloudPaths);
    EXPECT_TRUE(empty.skippedCloudPaths->empty());
    const ScanResult again = json::decodeScanResult(json::encodeSnapshot(empty));
    ASSERT_TRUE(again.skippedCloudPaths);
    EXPECT_TRUE(again.skippedCloudPaths->empty());
    EXPECT_THAT(json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, empty}),
                HasSubstr(R"("skippedCloudPaths":[])"));
}

// Folders at one depth are decoded one after another: each gets its own children and its own defaults,
// whatever the folder before it at that depth held.
TEST(RecordCodec, FoldersAtOneDepthAreDecodedApart) {
    const auto named = [](const std::string& name) {
        return minimalNode.with("name", '"' + name + '"').with("path", "\"/x/" + name + '"');
    };
    // The count of 90 fits none of the lists, so children must come from the list itself and not
    // from childCount.
    const auto folder = [&named](const std::string& name, const std::vector<std::string>& children) {
        std::string list = "[";
        for (const std::string& child : children) {
            list += (list.size() > 1 ? "," : "") + named(child).str();
        }
        return named(name).with("type", R"("dir")").with("childCount", "90").with("children", list + "]");
    };
    // The first folder has more children than the next and times of its own, so anything carried
    // over to the second would show up in its names or times.
    const JsonObject first = folder("first", {"a", "b", "c"}).with("birthtimeMs", "5").with("atimeMs", "6");
    const TreeNode root =
        decodeNode(folder("root", {})
                       .with("children", "[" + first.str() + "," + folder("second", {"d"}).str() + "," +
                                             folder("empty", {}).str() + "," + named("file").str() + "]")
                       .str());

    std::vector<std::vector<std::string>> childNames;
    for (const TreeNode& child : root.childSpan()) {
        std::vector<std::string>& names = childNames.emplace_back();
        for (const TreeNode& grandchild : child.childSpan()) {
            names.push_back(grandchild.name);
        }
    }
    // The empty folder and the file both give an empty row; the checks on children further down
    // tell them apart, a present empty list against none.
    const std::vector<std::vector<std::string>> expected{{"a", "b", "c"}, {"d"}, {}, {}};
    EXPECT_EQ(childNames, expected);
    ASSERT_EQ(root.childSpan().size(), 4U);
    EXPECT_EQ(root.childSpan()[0].birthtimeMs, 5U);
    EXPECT_EQ(root.childSpan()[1].birthtimeMs, root.childSpan()[1].mtimeMs);
    EXPECT_EQ(root.childSpan()[1].atimeMs, root.childSpan()[1].mtimeMs);
    EXPECT_TRUE(root.childSpan()[2].children);
    EXPECT_FALSE(root.childSpan()[3].children);
}

// The text in what labels the case in a failure; a case passes if the error's text contains
// inMessage.
struct FailureCase {
    const char* what;
    std::string json;
    const char* inMessage; // the key or value the message must name
};

// Every case is a scanner record; each breaks one rule, often deep inside the record.
std::vector<FailureCase> failureCases() {
    const auto record = [](const JsonObject& result) {
        return JsonObject{{"type", R"("result")"}, {"result", result.str()}}.str();
    };
    const auto withRoot = [&](const JsonObject& node) { return record(resultWith(node.str())); };
    // Puts a valid sibling before the faulty child, so the fault is met one level down and after a
    // node that decoded well.
    const auto withChild = [&](const JsonObject& child) {
        return withRoot(minimalNode.with("children", "[" + minimalNode.str() + "," + child.str() + "]"));
    };
    const auto withProgress = [](const JsonObject& progress) {
        return JsonObject{{"type", R"("progress")"}, {"progress", progress.str()}}.str();
    };
    // A fault in a known key is reported by naming the key or its value, while a bad list or
    // literal counts as malformed even under an unknown key. The limits sit one step past the last
    // value that fits: 4294967296 for mode and uid, 18446744073709551616 for size,
    // 9223372036854775808 for childCount. Numbers such as 10.0 and 1e3 fail although their value
    // is whole. The node kind goes by the key type in JSON, although the C++ member is called
    // kind.
    return {
        {"kind under its field name", withRoot(minimalNode.without("type").with("kind", R"("file")")),
         "\"type\""},
        {"unknown node kind", withRoot(minimalNode.with("type", R"("folder")")), "\"folder\""},
        {"unknown category", withRoot(minimalNode.with("category", R"("music")")), "\"category\""},
        {"category with a capital", withChild(minimalNode.with("category", R"("Images")")), "\"Images\""},
        {"category in lower case", withChild(minimalNode.with("category", R"("diskimages")")),
         "\"category\""},
        {"file entry without uid",
         record(resultWith(minimalNode.str(), "[" + fileEntry.without("uid").str() + "]")), "\"uid\""},
        {"unknown record kind", R"({"type":"progres"})", "\"progres\""},
        {"record without a kind", R"({"progress":null})", "\"type\""},
        {"negative size", withChild(minimalNode.with("size", "-1")), "\"size\""},
        {"size beyond 64 bits", withRoot(minimalNode.with("size", "18446744073709551616")), "\"size\""},
        {"mode of 2^32", withChild(minimalNode.with("mode", "4294967296")), "\"mode\""},
        {"uid of 2^32", withChild(minimalNode.with("uid", "4294967296")), "\"uid\""},
        {"negative itemCount", withChild(minimalNode.with("itemCount", "-3")), "\"itemCount\""},
        {"childCount beyond 63 bits", withChild(minimalNode.with("childCount", "9223372036854775808")),
         "\"childCount\""},
        {"integer written with a fraction", withRoot(minimalNode.with("size", "10.0")), "\"size\""},
        {"integer written with an exponent", withRoot(minimalNode.with("mtimeMs", "1e3")), "\"mtimeMs\""},
        {"required key null", withChild(minimalNode.with("name", "null")), "\"name\""},
        {"control character in a name", withChild(minimalNode.with("name", "\"a\x01\"")), "malformed"},
        {"ill-formed UTF-8 in a path", withChild(minimalNode.with("path", "\"/x/\xC3\"")), "malformed"},
        {"string as number", withRoot(minimalNode.with("allocated", R"("1")")), "\"allocated\""},
        {"number as boolean", withRoot(minimalNode.with("isComplete", "1")), "\"isComplete\""},
        {"children not a list", withRoot(minimalNode.with("children", "{}")), "\"children\""},
        {"child not an object", withRoot(minimalNode.with("children", "[1]")), "\"children\""},
        {"missing mtimeMs deep down",
         withRoot(minimalNode.with(
             "children",
             "[" + minimalNode.with("children", "[" + minimalNode.without("mtimeMs").str() + "]").str() +
                 "]")),
         "\"mtimeMs\""},
        {"missing size in a later folder at a depth seen before",
         withRoot(minimalNode.with(
             "children",
             "[" + minimalNode.with("children", "[" + minimalNode.str() + "]").str() + "," +
                 minimalNode.with("children", "[" + minimalNode.without("size").str() + "]").str() + "]")),
         "\"size\""},
        {"result without root", record(resultWith("{}").without("root")), "\"root\""},
        {"result without largestFiles", record(resultWith(minimalNode.str()).without("largestFiles")),
         "\"largestFiles\""},
        {"timings missing a key",
         record(resultWith(minimalNode.str()).with("timings", R"({"walkDurationMs":1})")),
         "\"serializeDurationMs\""},
        {"timings as text",
         record(resultWith(minimalNode.str())
                    .with("timings", R"({"walkDurationMs":"1","serializeDurationMs":2})")),
         "\"walkDurationMs\""},
        {"skipped path not text", record(resultWith(minimalNode.str()).with("skippedCloudPaths", "[1]")),
         "\"skippedCloudPaths\""},
        {"progress missing done", withProgress(progressObject.without("done")), "\"done\""},
        {"progress with null paused", withProgress(progressObject.with("paused", "null")), "\"paused\""},
        {"malformed value of an unknown key", R"({"type":"progress","x":[1,,2]})", "malformed"},
        {"bad literal in an unknown key", R"({"type":"progress","x":{"y":nul}})", "malformed"},
        {"missing comma", R"({"type":"progress" "x":1})", "malformed"},
        {"text after the object", R"({"type":"progress"} {"type":"progress"})", "goes on"},
        {"not an object", R"(["type","progress"])", "not an object"},
        {"empty text", "", "scanner record"},
        {"truncated", R"({"type":"progress","progress":{"scanId":"S")", "scanner record"},
        {"invalid UTF-8", "{\"type\":\"progress\",\"x\":\"\xFF\"}", "scanner record"},
        {"lone surrogate", R"({"type":"progress","x":"\udc00"})", "malformed"},
    };
}

TEST(RecordCodec, RecordsFailWholeNamingTheKeyOrValueAtFault) {
    for (const FailureCase& failure : failureCases()) {
        // The message has to be read, so the error is caught by hand; a case that decodes is
        // recorded as a failure and the loop goes on.
        try {
            (void)json::decodeScannerRecord(failure.json);
            ADD_FAILURE() << failure.what << " decoded";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(failure.inMessage)) << failure.what;
        }
    }
}

TEST(RecordCodec, MessagesAreSentences) {
    const std::string json = resultWith(minimalNode.str(), "[" + fileEntry.without("uid").str() + "]").str();
    try {
        (void)json::decodeScanResult(json);
        FAIL();
    } catch (const Error& error) {
        // The full sentence is pinned, down to the quotes and the full stop: it names the key and
        // the kind of object lacking it.
        EXPECT_STREQ(error.what(), "The key \"uid\" is missing from a file entry.");
    }
}

// Builds a result exercising every field, with awkward text.
ScanResult richResult() {
    // Fills the fields by position, so a new or moved field in TreeNode shifts the values after
    // it. The three times differ, so swapping two of them in a writer or reader would break the
    // round trip.
    const auto node = [](std::string name, std::string path, NodeKind kind,
                         std::optional<TreeNodeList> children) {
        return TreeNode{std::move(name),
                        std::move(path),
                        kind,
                        123,
                        4096,
                        FileCategory::images,
                        1700000000000,
                        1600000000000,
                        1650000000000,
                        0100644,
                        501,
                        true,
                        false,
                        std::nullopt,
                        std::move(children),
                        std::nullopt,
                        std::nullopt};
    };
    TreeNode aggregate = node("12 smaller items", "/Users/me/Pictures", NodeKind::file, std::nullopt);
    aggregate.isAggregate = true;
    aggregate.itemCount = 12;
    // The name mixes characters that JSON must escape (quote, backslash, tab, a control byte) with
    // two-byte and four-byte UTF-8, which may pass through as they are.
    TreeNode weird = node("quote \" back\\slash \t tab \x01 ctl \xC3\xA9 \xF0\x9F\x98\x80",
                          "/Users/me/Pictures/x", NodeKind::file, std::nullopt);
    // The zero byte is added apart because a literal turned into a string ends at its first zero
    // byte.
    weird.name.push_back('\0');
    // This folder has a list with nothing in it, and unlisted below has a count of 7 and no list;
    // the two must not merge into one state.
    TreeNode emptyFolder = node("empty", "/Users/me/Pictures/empty", NodeKind::dir, TreeNodeList{});
    emptyFolder.isComplete = false;
    emptyFolder.isResumable = true;
    emptyFolder.childCount = 0;
    TreeNode unlisted = node("unlisted", "/Users/me/Pictures/unlisted", NodeKind::dir, std::nullopt);
    unlisted.childCount = 7;
    TreeNode root = node("Pictures", "/Users/me/Pictures", NodeKind::dir,
                         TreeNodeList{{weird, emptyFolder, unlisted, aggregate}});
    root.childCount = 4;

    ScanResult result;
    result.scanId = "0F3C2B1A-5D4E-4F60-8A7B-9C0D1E2F3A4B";
    result.targetPath = "/Users/me/Pictures";
    result.root = root;
    result.totalSize = std::numeric_limits<std::uint64_t>::max();
    result.totalAllocated = 8192;
    result.totalFiles = 16;
    result.totalDirs = 3;
    result.largestFiles = {
        FileEntry{"big.mov", "/Users/me/Pictures/big.mov", 9, 10, FileCategory::video, 1, 2, 3, 0100600, 0}};
    result.errors = 2;
    result.cancelled = true;
    result.durationMs = 1234;
    result.scannedAt = 1700000000123;
    // 812.25 is exact in binary and 0.1 is not, so the writer must give enough digits for 0.1 to
    // read back as the same double.
    result.timings = ScanTimings{812.25, 0.1};
    result.skippedCloudPaths = std::vector<std::string>{"/Users/me/Library/CloudStorage/Drive", ""};
    return result;
}

TEST(RecordCodec, WhatTheEncodersWriteDecodesToAnEqualValue) {
    const ScanResult result = richResult();
    EXPECT_EQ(json::decodeScanResult(json::encodeSnapshot(result)), result);

    ScanProgress progress{"S-1", 1, 2, 3, "/Users/me/\xE6\x97\xA5\xE6\x9C\xAC", true, false};
    progress.waiting = true;
    const ScannerRecord record{ScannerRecord::RecordKind::snapshot, progress, result};
    const std::string line = json::encodeScannerRecord(record);
    // The record form holds no line break, unlike the snapshot, so records can be separated by
    // newlines.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(json::decodeScannerRecord(line), record);

    const ScannerRecord bare{ScannerRecord::RecordKind::progress, std::nullopt, std::nullopt};
    EXPECT_EQ(json::encodeScannerRecord(bare), R"({"type":"progress"})");

    std::string lines = "earlier\n";
    // Appending keeps what is in the string and adds no newline after the record; the caller has
    // to write it.
    json::appendScannerRecord(bare, lines);
    EXPECT_EQ(lines, "earlier\n{\"type\":\"progress\"}");
}

TEST(RecordCodec, NodesWriteEveryKeyThatHasADefault) {
    const std::string line =
        json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt,
                                   json::decodeScanResult(resultWith(minimalNode.str()).str())});
    // Defaults filled in while reading are written out in full, so the text shows 4294967295 for
    // the missing uid and the modification time again for the birth and access times.
    for (const char* key : {R"("birthtimeMs":1700000000000)", R"("atimeMs":1700000000000)", R"("mode":0)",
                            R"("uid":4294967295)", R"("isComplete":true)", R"("isResumable":false)"}) {
        EXPECT_THAT(line, HasSubstr(key));
    }
    for (const char* key : {"childCount", "children", "isAggregate", "itemCount", "waiting"}) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr(key)));
    }
}

// Checks that within every object of pretty-printed output the keys rise in code-point order: a key
// line is compared with the previous key line of the same indentation, and any shallower line
// (the start or end of an object) resets the deeper levels.
void expectSortedKeys(const std::string& pretty) {
    // Maps an indentation to the last key seen there; entries deeper than the current line belong
    // to objects that have ended.
    std::map<std::size_t, std::string> lastKeyAtIndent;
    std::size_t keyLines = 0;
    std::size_t start = 0;
    while (start < pretty.size()) {
        std::size_t end = pretty.find('\n', start);
        end = end == std::string::npos ? pretty.size() : end;
        const std::string_view line{pretty.data() + start, end - start};
        start = end + 1;
        const std::size_t indent = line.find_first_not_of(' ');
        // upper_bound keeps the entry for this indentation and drops the deeper ones. On a line
        // that is empty or just spaces, indent is npos, the largest value, so nothing is dropped.
        lastKeyAtIndent.erase(lastKeyAtIndent.upper_bound(indent), lastKeyAtIndent.end());
        if (indent == std::string_view::npos || line[indent] != '"') {
            continue;
        }
        // Looks for the quote, colon and space that end a key. In a line with two spaces and then
        // "cancelled": true, indent is 2 and close is 12, so the key is the 9 characters from
        // position 3.
        const std::size_t close = line.find("\": ", indent + 1);
        if (close == std::string_view::npos) {
            continue; // a string element of a list
        }
        const std::string key{line.substr(indent + 1, close - indent - 1)};
        if (const auto previous = lastKeyAtIndent.find(indent); previous != lastKeyAtIndent.end()) {
            // Strictly less, so a key repeated within an object fails too.
            EXPECT_LT(previous->second, key);
        }
        lastKeyAtIndent[indent] = key;
        ++keyLines;
    }
    // Without a least number of key lines, text that was not laid out as expected would pass with
    // nothing compared.
    EXPECT_GT(keyLines, 40U);
}

TEST(RecordCodec, SnapshotsArePrettyWithSortedKeys) {
    const std::string pretty = json::encodeSnapshot(richResult());
    EXPECT_NE(pretty.find("\n  \"cancelled\": true"), std::string::npos);
    expectSortedKeys(pretty);
}

TEST(RecordCodec, SnapshotsStreamInChunks) {
    std::vector<TreeNode> files;
    for (int i = 0; i < 2000; ++i) {
        files.push_back(TreeNode{"file" + std::to_string(i), "/big/file" + std::to_string(i), NodeKind::file,
                                 1, 1, FileCategory::other, 1, std::nullopt, std::nullopt, 0, 0, true, false,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    // Takes the other fields from the rich result but swaps in 2000 files as the root's children,
    // enough text to need several chunks.
    ScanResult result = richResult();
    result.root.children = TreeNodeList{std::move(files)};

    std::vector<std::size_t> chunkSizes;
    std::string joined;
    json::writeSnapshot(result, [&](std::string_view chunk) {
        chunkSizes.push_back(chunk.size());
        joined += chunk;
    });
    EXPECT_GT(chunkSizes.size(), 3U);
    for (const std::size_t size : chunkSizes) {
        // The ceiling is 81,920 bytes per chunk; a writer that gathered the whole text first would
        // go past it.
        EXPECT_LE(size, 80U * 1024U);
    }
    EXPECT_EQ(joined, json::encodeSnapshot(result));
    EXPECT_EQ(json::decodeScanResult(joined), result);
}

TEST(RecordCodec, IllFormedUtf8InTextStillGivesValidJson) {
    ScanResult result = richResult();
    // Three bytes are ill-formed here: FF, FE and the C3 that ends the name without its second
    // byte. Each becomes U+FFFD, the bytes EF BF BD.
    result.root.name = "bad\xFF\xFEname\xC3";
    // An encoded surrogate is ill-formed as well and gives three replacements, one for each of its
    // bytes.
    result.targetPath = "/x/\xED\xA0\x80";
    const std::string snapshot = json::encodeSnapshot(result);
    const std::string line =
        json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, result});
    EXPECT_TRUE(text::isValidUtf8(snapshot));
    EXPECT_TRUE(text::isValidUtf8(line));
    for (const ScanResult& decoded :
         {json::decodeScanResult(snapshot), json::decodeScannerRecord(line).result.value()}) {
        EXPECT_EQ(decoded.root.name, "bad\xEF\xBF\xBD\xEF\xBF\xBDname\xEF\xBF\xBD");
        EXPECT_EQ(decoded.targetPath, "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    }
}

// Every byte value, at offsets that put it inside the writers' 16-byte string scan and in the tail
// after it, in a name and in a path: both writers give JSON that decodes to the same text (ill-formed
// UTF-8 replaced as above).
TEST(RecordCodec, EveryByteInANameOrPathGivesJsonThatDecodesToTheSameText) {
    for (int byte = 0; byte <= 0xFF; ++byte) {
        for (const std::size_t offset : {0U, 7U, 16U, 33U}) {
            // The letters around the byte are ASCII, so a value from hex 80 to FF cannot be part
            // of a full sequence and is replaced, while 00 to 7F must come back unchanged.
            const std::string text =
                std::string(offset, 'a') + static_cast<char>(byte) + std::string(20, 'b');
            SCOPED_TRACE(testing::Message() << "byte " << byte << " at " << offset);
            ScanResult result = richResult();
            result.root.name = text;
            result.targetPath = "/x/" + text;
            const std::string expected = text::replacingIllFormedUtf8(text);
            const ScanResult fromLine =
                json::decodeScannerRecord(
                    json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, result}))
                    .result.value();
            const ScanResult fromSnapshot = json::decodeScanResult(json::encodeSnapshot(result));
            for (const ScanResult* decoded : {&fromLine, &fromSnapshot}) {
                EXPECT_EQ(decoded->root.name, expected);
                EXPECT_EQ(decoded->targetPath, "/x/" + expected);
            }
        }
    }
}

TEST(RecordCodec, NonFiniteTimingsCannotBeWritten) {
    // JSON has no way to write NaN or infinity, so the writers refuse the whole result instead of
    // writing text that could not be read.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        ScanResult result = richResult();
        result.timings = ScanTimings{1, bad};
        EXPECT_THROW((void)json::encodeSnapshot(result), Error);
        std::string out = "kept";
        EXPECT_THROW(
            json::appendScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, result}, out), Error);
        // A failed append must leave the caller's text as it was, so a half-written record can't
        // follow earlier ones.
        EXPECT_EQ(out, "kept");
    }
}

TEST(RecordCodec, PaddedInputDecodesInPlace) {
    std::string json = R"({"type":"progress"})";
    // The size is taken before padding is added: the view covers the record alone, while the bytes
    // behind it must exist and be readable for the padded decoder.
    const std::size_t size = json.size();
    json.append(json::decodePadding, ' ');
    EXPECT_EQ(json::decodeScannerRecordPadded(std::string_view{json.data(), size}).type,
              ScannerRecord::RecordKind::progress);
}

// A chain of folders `depth` levels deep with one file at the bottom.
TreeNode chain(std::size_t depth) {
    TreeNode node{"leaf",
                  "/d/leaf",
                  NodeKind::file,
                  1,
                  1,
                  FileCategory::other,
                  1,
                  std::nullopt,
                  std::nullopt,
                  0,
                  0,
                  true,
                  false,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt};
    // Builds from the bottom up, wrapping the tree so far in one more folder each round. A depth
    // of 0 gives the bare file; a depth of 3 gives three folders with the file at depth 3.
    for (std::size_t level = 0; level < depth; ++level) {
        node = TreeNode{"d",
                        "/d",
                        NodeKind::dir,
                        1,
                        1,
                        FileCategory::other,
                        1,
                        std::nullopt,
                        std::nullopt,
                        0,
                        0,
                        true,
                        false,
                        1,
                        TreeNodeList{std::vector<TreeNode>{std::move(node)}},
                        std::nullopt,
                        std::nullopt};
    }
    return node;
}

// The root is at depth 0, so the result for chain(10'000) is 10'000, the depth of its file.
std::size_t depthOf(const TreeNode& root) {
    std::size_t deepest = 0;
    walkTree(root, [&deepest](const TreeNode&, std::size_t depth) {
        deepest = std::max(deepest, depth);
        return true;
    });
    return deepest;
}

TEST(RecordCodec, DeepTreesAreWrittenAndReadWithoutRecursion) {
    ScanResult result = richResult();
    result.root = chain(10'000);
    const std::string line =
        json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, result});
    const ScannerRecord decoded = json::decodeScannerRecord(line);
    ASSERT_TRUE(decoded.result);
    EXPECT_EQ(decoded.result->root, result.root);
    EXPECT_EQ(depthOf(decoded.result->root), 10'000U);

    // Pretty output drops its layout deep down, so it stays in proportion to the tree, not to the
    // square of its depth, and the shallow levels are still indented.
    const std::string pretty = json::encodeSnapshot(result);
    // Indented in full, each level of folders would add four spaces to its lines, so lines at the
    // bottom would start with some 40,000 spaces.
    EXPECT_LT(pretty.size(), 2 * line.size());
    // Eight spaces are the keys of the root's first child: 2 for the result's keys, 4 for the
    // root's, 6 for the child's brace, 8 for its keys.
    EXPECT_NE(pretty.find("\n        \"children\": [\n"), std::string::npos);
    EXPECT_EQ(json::decodeScanResult(pretty), result);
}

// Large trees are encoded on several threads, in runs of sibling subtrees: the text must be the same
// for any number of threads, whatever the shape (wide folders, nested ones, a deep chain, folders
// with no list or an empty one, names that need escaping).
TEST(RecordCodec, LargeTreesEncodeToTheSameTextOnAnyNumberOfThreads) {
    using testtrees::fileNode;
    using testtrees::folderNode;
    std::vector<TreeNode> top;
    for (std::uint64_t folder = 0; folder < 30; ++folder) {
        const std::string path = "/t/f" + std::to_string(folder);
        std::vector<TreeNode> children;
        // Folder 0 gets no files and folder 29 gets 1740, so subtrees differ widely in size.
        for (std::uint64_t file = 0; file < folder * 60; ++file) {
            // The quote and the control byte 1B grow when escaped, so a text length can't be taken
            // from the path's length.
            children.push_back(fileNode(path + "/\"" + std::to_string(file) + "\x1b", file));
        }
        std::vector<TreeNode> nested;
        for (std::uint64_t inner = 0; inner < folder; ++inner) {
            nested.push_back(folderNode(path + "/n/" + std::to_string(inner),
                                        {fileNode(path + "/n/a"), testtrees::unloadedFolder(path + "/n/u")}));
        }
        children.push_back(folderNode(path + "/n", std::move(nested)));
        children.push_back(folderNode(path + "/empty", {}));
        top.push_back(folderNode(path, std::move(children)));
    }
    // One very deep subtree stands beside the wide ones, so the runs given to threads differ in
    // shape.
    top.push_back(chain(5000));
    ScanResult result = richResult();
    result.root = folderNode("/t", std::move(top));
    const ScannerRecord record{ScannerRecord::RecordKind::result, std::nullopt, result};

    const std::string single = json::encodeScannerRecord(record);
    // 64 is more than the 31 folders directly under the root.
    for (const std::size_t threads : {2U, 3U, 8U, 64U}) {
        // Starts with text in the string, so pieces placed by offset have to allow for what is
        // there.
        std::string line = "earlier\n";
        json::appendScannerRecord(record, line, threads);
        EXPECT_TRUE(line == "earlier\n" + single) << threads << " threads";
        std::string streamed;
        // The callback appends without a lock, so chunks must arrive one at a time and in order,
        // whatever the number of threads.
        json::writeScannerRecord(
            record, [&streamed](std::string_view chunk) { streamed += chunk; }, threads);
        EXPECT_TRUE(streamed == single) << threads << " threads, streamed";
    }
    EXPECT_EQ(json::decodeScannerRecord(single), record);
}

// A folder of `files` files named by number.
TreeNode folderOfFiles(const std::string& path, std::size_t files) {
    std::vector<TreeNode> children;
    for (std::size_t file = 0; file < files; ++file) {
        children.push_back(testtrees::fileNode(path + "/" + std::to_string(file)));
    }
    return testtrees::folderNode(path, std::move(children));
}

// The subtrees' sizes are counted from the first level wide enough to share, below which the
// threads count; each shape takes another way through that, and the text must still be one thread's.
TEST(RecordCodec, TreesOfEveryShapeEncodeToTheSameTextOnAnyNumberOfThreads) {
    std::vector<TreeNode> manySmallAndOneLarge;
    // 2999 folders hold 2 files and folder 1500 holds 6000, so an even split by number of folders
    // would leave one thread with far more work.
    for (std::size_t folder = 0; folder < 3000; ++folder) {
        manySmallAndOneLarge.push_back(
            folderOfFiles("/m/" + std::to_string(folder), folder == 1500 ? 6000 : 2));
    }
    std::vector<TreeNode> wideFarDown{folderOfFiles("/w/a/b/c/d/e", 9000)};
    // Works from the inside out: each round puts the list so far into the folder named and sets a
    // file beside it, so the levels above the 9000 files hold one or two nodes.
    for (const char* path : {"/w/a/b/c/d", "/w/a/b/c", "/w/a/b", "/w/a"}) {
        wideFarDown = {testtrees::folderNode(path, std::move(wideFarDown)),
                       testtrees::fileNode(std::string{path} + "x")};
    }
    const struct {
        const char* shape;
        TreeNode root;
    } cases[] = {
        {"never wide enough to share out the counting", chain(9000)},
        {"one wide folder of files", folderOfFiles("/f", 9000)},
        {"a wide level under a narrow top", testtrees::folderNode("/w", std::move(wideFarDown))},
        {"many small folders and one holding most of the tree",
         testtrees::folderNode("/m", std::move(manySmallAndOneLarge))},
    };
    for (const auto& [shape, root] : cases) {
        ScanResult result = richResult();
        result.root = root;
        const ScannerRecord record{ScannerRecord::RecordKind::result, std::nullopt, result};
        const std::string single = json::encodeScannerRecord(record);
        for (const std::size_t threads : {2U, 3U, 8U, 64U}) {
            std::string line;
            json::appendScannerRecord(record, line, threads);
            EXPECT_TRUE(line == single) << shape << ", " << threads << " threads";
        }
    }
}

TEST(RecordCodec, HundredThousandLevelsLoadAndDeeperNestingFailsCleanly) {
    constexpr std::size_t depth = 100'000;
    // This opening fragment ends inside its children list, so copies written one after another
    // nest by themselves and need just their closing brackets at the end.
    const std::string folder =
        R"({"name":"d","path":"/d","type":"dir","size":0,"allocated":0,"category":"other",)"
        R"("mtimeMs":0,"children":[)";
    std::string json = R"({"type":"result","result":)" + resultWith("ROOT").str();
    // ROOT marks where the node goes; its four characters are swapped for the long text once that
    // is built.
    const std::size_t rootAt = json.find("ROOT");
    std::string root;
    // Per level the text takes the fragment and two closing characters; the 200 are for the file
    // at the bottom.
    root.reserve(depth * (folder.size() + 2) + 200);
    for (std::size_t level = 0; level < depth; ++level) {
        root += folder;
    }
    root += minimalNode.str();
    root.append(2 * depth, ']');
    // Turns every second ] into }, starting with the second, so that each level closes its list
    // and then its object: for two levels ]]]] becomes ]}]}.
    for (std::size_t at = root.size() - 2 * depth + 1; at < root.size(); at += 2) {
        root[at] = '}';
    }
    json.replace(rootAt, 4, root);
    // Closes the record, which was opened by hand; resultWith has closed the result itself.
    json += "}";
    const ScannerRecord record = json::decodeScannerRecord(json);
    ASSERT_TRUE(record.result);
    EXPECT_EQ(depthOf(record.result->root), depth);

    // The 100,000 folders above nest 200,000 brackets, an object and a list for each. 300,000 is
    // past the limit, which holds even in a skipped key: the answer must be an Error, not a stack
    // overflow.
    constexpr std::size_t tooDeep = 300'000;
    const std::string deepList =
        R"({"type":"progress","x":)" + std::string(tooDeep, '[') + std::string(tooDeep, ']') + "}";
    EXPECT_THROW((void)json::decodeScannerRecord(deepList), Error);
}

} // namespace
} // namespace sorvane
