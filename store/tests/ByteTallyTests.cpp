#include <gtest/gtest.h>
#include <limits>
#include <sorvane/store/ByteTally.h>
#include <vector>

namespace sorvane {
namespace {

constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

// Each step adds (positive) or takes away a size; the tally must read the exact sum while it fits and
// the largest value while it does not, and come back exactly once it fits again.
TEST(ByteTally, ReadsSaturatedPastTheLargestValueAndExactOnceBackBelow) {
    struct Step {
        bool add;
        std::uint64_t bytes;
        std::uint64_t reads;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"small sums", {{true, 100, 100}, {true, 7, 107}, {false, 100, 7}, {false, 7, 0}}},
        {"up to the largest value", {{true, most - 1, most - 1}, {true, 1, most}, {false, 1, most - 1}}},
        {"past it and back",
         {{true, most, most},
          {true, 10, most},
          {true, most, most},
          {false, most, most},
          {false, most, 10},
          {false, 4, 6}}},
    };
    for (const auto& c : cases) {
        ByteTally tally;
        for (std::size_t index = 0; index < c.steps.size(); ++index) {
            const Step& step = c.steps[index];
            step.add ? tally.add(step.bytes) : tally.subtract(step.bytes);
            EXPECT_EQ(tally.saturated(), step.reads) << c.what << ", step " << index;
        }
    }
}

} // namespace
} // namespace sorvane
