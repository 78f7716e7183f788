#include <sorvane/testsupport/TemporaryFolder.h>

#include <QIcon>
#include <QImage>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sorvane/views/kit/SymbolIcons.h>

namespace sorvane {
namespace {

// A desktop theme that draws its symbols dark, as a light theme does, with the icon of "house".
void writeDarkInkTheme(const std::filesystem::path& icons) {
    const std::filesystem::path theme = icons / "dark-ink";
    std::filesystem::create_directories(theme / "actions");
    std::ofstream{theme / "index.theme"} << "[Icon Theme]\nName=dark-ink\nDirectories=actions\n\n"
                                            "[actions]\nSize=22\nType=Scalable\nMinSize=8\nMaxSize=512\n";
    std::ofstream{theme / "actions" / "go-home.svg"}
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="22">)"
           R"(<rect x="2" y="2" width="18" height="18" fill="#101010"/></svg>)";
}

// The mean lightness (0-255) of the pixels the icon covers whole.
int coveredLightness(const QIcon& icon) {
    const QImage image = icon.pixmap(32, 32).toImage();
    long total = 0;
    long covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                total += pixel.lightness();
                ++covered;
            }
        }
    }
    return covered == 0 ? -1 : static_cast<int>(total / covered);
}

// The window is always dark: whatever theme the desktop names, its symbols are drawn light.
TEST(SymbolIconTheme, TheDesktopsThemeNeverDrawsTheWindowsSymbols) {
    testfolders::TemporaryFolder folder;
    writeDarkInkTheme(folder.path());
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(searchPaths + QStringList{QString::fromStdString(folder.path().string())});
    QIcon::setThemeName(QStringLiteral("dark-ink"));
    ASSERT_LT(coveredLightness(SymbolIcons::icon("house")), 64) << "the fixture theme is not in use";

    SymbolIcons::installWindowTheme();

    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze-dark"));
    EXPECT_GT(coveredLightness(SymbolIcons::icon("house")), 160);
    QIcon::setThemeSearchPaths(searchPaths);
}

} // namespace
} // namespace sorvane
