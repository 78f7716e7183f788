// The font database loads fontconfig's configuration once, and fontconfig leaks while parsing it under
// a home that has none: load it under the real home, before the first test moves HOME.

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

class FontConfigurationLoadedFirst final : public ::testing::Environment {
public:
    void SetUp() override { (void)QFontMetrics{QApplication::font()}.height(); }
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new FontConfigurationLoadedFirst);

} // namespace
