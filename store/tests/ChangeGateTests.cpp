/*
 * Checks when an assignment counts as a change that observers hear of. The first test asks
 * shouldNotifyObservers() directly, with one row for each pair of values; the second drives the
 * setters of a real store and counts the signals. An equal value is expected to stay silent, even
 * when it was rebuilt as a separate object, unless the gate is ChangeGate::everyAssignment.
 */
#include "StoreTestSupport.h"

#include <functional>

namespace sorvane {
namespace {

using namespace testsupport;

// One row: a property type, two values, and whether assigning the second over the first is a change.
struct GateCase {
    std::string name;
    // The closure hides the type of the two values, so rows of different types fit in one vector.
    std::function<bool()> notifies;
    bool expected;
};

// T is spelled out in rows whose arguments, such as std::nullopt or a brace list, do not give it;
// both values then convert to the property's type before they are compared.
template <class T>
GateCase gateCase(std::string name, T stored, T assigned, bool expected,
                  ChangeGate gate = ChangeGate::valueEquality) {
    // Captures by value, since the closure runs after gateCase() has returned and its parameters
    // are gone.
    return {std::move(name), [=] { return shouldNotifyObservers(stored, assigned, gate); }, expected};
}

TEST(ChangeGateTests, EachPropertyTypeIsJudgedByItsOwnEquality) {
    const TaskHandle task = TaskHandle::make();
    const TreeNode tree = dir("/t", {dir("/t/a", {file("/t/a/f", 1)})});
    // Differs from `tree` by the size given to the innermost file, 2 instead of 1.
    const TreeNode deepChange = dir("/t", {dir("/t/a", {file("/t/a/f", 2)})});
    const Date now = std::chrono::system_clock::now();
    ScanResult result = resultOf(tree);
    ScanResult otherResult = resultOf(deepChange);
    const ScanProgress progress{"id", 1, 1, 1, "/t", false, false};
    ScanProgress waiting = progress;
    // `progress` leaves this field unset; an explicit false is a different value, and the row
    // below expects a change.
    waiting.waiting = false;

    // Absent and empty differ: std::nullopt to "" is a change. Order counts for a vector, {"a",
    // "b"} to {"b", "a"}, but not for an unordered_set. The last row assigns an equal list and
    // still expects true, because its gate does not ask for equality.
    const std::vector<GateCase> cases{
        gateCase<std::optional<TaskHandle>>("task absent to absent", std::nullopt, std::nullopt, false),
        gateCase<std::optional<TaskHandle>>("task absent to present", std::nullopt, task, true),
        gateCase<std::optional<TaskHandle>>("same task", task, task, false),
        gateCase<std::optional<TaskHandle>>("another task", task, TaskHandle::make(), true),
        gateCase<std::optional<std::string>>("text equal", "a", "a", false),
        gateCase<std::optional<std::string>>("text absent to empty", std::nullopt, "", true),
        gateCase<std::vector<std::string>>("list order", {"a", "b"}, {"b", "a"}, true),
        gateCase<std::vector<std::string>>("list equal", {"a", "b"}, {"a", "b"}, false),
        gateCase<std::unordered_set<std::string>>("set members", {"a", "b"}, {"b", "a"}, false),
        gateCase<std::unordered_set<std::string>>("set differs", {"a"}, {"a", "b"}, true),
        gateCase<std::optional<Date>>("date equal", now, now, false),
        gateCase<std::optional<Date>>("date differs", now, now + std::chrono::milliseconds{1}, true),
        gateCase<bool>("flag", false, true, true),
        gateCase<std::int64_t>("signed", 1, 1, false),
        gateCase<std::uint64_t>("unsigned", 1, 2, true),
        gateCase("failed same message", ScanStore::State::failed("x"), ScanStore::State::failed("x"), false),
        gateCase("failed other message", ScanStore::State::failed("x"), ScanStore::State::failed("y"), true),
        gateCase("idle to scanning", ScanStore::State::idle(), ScanStore::State::scanning(), true),
        gateCase<std::optional<ScanStore::ResultSource>>("source absent to present", std::nullopt,
                                                         ScanStore::ResultSource::recentSnapshot, true),
        gateCase("section", AppSection::junk, AppSection::junk, false),
        gateCase<std::optional<ScanProgress>>("progress waiting absent vs false", progress, waiting, true),
        gateCase<std::optional<ScanProgress>>("progress absent to absent", std::nullopt, std::nullopt, false),
        gateCase<std::optional<TreeNode>>("node equal in every field", tree,
                                          dir("/t", {dir("/t/a", {file("/t/a/f", 1)})}), false),
        gateCase<std::optional<TreeNode>>("node differs deep down", tree, deepChange, true),
        gateCase<std::optional<ScanResult>>("result differs deep down", result, otherResult, true),
        gateCase<std::optional<ScanResult>>("result copy", result, result, false),
        gateCase<std::vector<MountedVolume>>("volume field", {volume("A", "/a", VolumeFileSystem::apfs)},
                                             {volume("B", "/a", VolumeFileSystem::apfs)}, true),
        gateCase("filter equal", ScanFilter{}, ScanFilter{}, false),
        gateCase("filter differs", ScanFilter{}, ScanFilter{"q"}, true),
        gateCase("queue equal", DeletionQueue{}, DeletionQueue{}, false),
        gateCase("types without equality", std::vector<std::string>{"a"}, std::vector<std::string>{"a"}, true,
                 ChangeGate::everyAssignment),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.notifies(), c.expected) << c.name;
    }
}

class StoreChangeGateTests : public StoreFixture {};

TEST_F(StoreChangeGateTests, SettersNotifyExactlyWhenTheGateSaysSo) {
    makeStore();
    ScanStoreTestAccess store_{*store};
    // The counters attach after makeStore(), so signals sent during construction are not counted.
    SignalCounter state{*store, &ScanStore::stateChanged};
    SignalCounter selected{*store, &ScanStore::selectedPathChanged};
    SignalCounter focused{*store, &ScanStore::focusedNodeChanged};
    SignalCounter section{*store, &ScanStore::sectionChanged};
    SignalCounter volumesChanged{*store, &ScanStore::mountedVolumesChanged};

    // The first assignment leaves the idle state, the second repeats it and is silent, the third
    // brings another message: two signals.
    store_.setState(ScanStore::State::failed("x"));
    store_.setState(ScanStore::State::failed("x"));
    store_.setState(ScanStore::State::failed("y"));
    EXPECT_EQ(state.count, 2);

    // Nothing is selected at the start, so nullopt is silent; "/a" signals once and its repeat
    // does not.
    store_.setSelectedPath(std::nullopt);
    store_.setSelectedPath("/a");
    store_.setSelectedPath("/a");
    EXPECT_EQ(selected.count, 1);

    const TreeNode tree = dir("/t", {dir("/t/a", {file("/t/a/f", 1)})});
    store->setFocusedNode(tree);
    // Built anew but equal in every field, so silent; the next tree gives the innermost file size
    // 9 and signals.
    store->setFocusedNode(dir("/t", {dir("/t/a", {file("/t/a/f", 1)})}));
    store->setFocusedNode(dir("/t", {dir("/t/a", {file("/t/a/f", 9)})}));
    EXPECT_EQ(focused.count, 2);

    // A new store already shows home, so the one signal comes from the step to trash.
    store->setSection(AppSection::home);
    store->setSection(AppSection::trash);
    EXPECT_EQ(section.count, 1);

    // The list is empty at this point, so assigning an empty one is silent.
    store->setMountedVolumes({});
    store->setMountedVolumes({volume("A", "/a", VolumeFileSystem::apfs)});
    EXPECT_EQ(volumesChanged.count, 1);
}

} // namespace
} // namespace sorvane
