#include <sorvane/core/Text.h>
#include <sorvane/views/overview/CacheColor.h>

#include <array>
#include <span>

namespace sorvane {
namespace {

struct KeywordColor {
    std::span<const std::string_view> keywords;
    double red;
    double green;
    double blue;
};

// The macOS browsers' folder names, then the folders Linux browsers keep their caches in
// (~/.cache/mozilla, chromium, google-chrome, BraveSoftware, vivaldi), lower-cased.
constexpr std::array<std::string_view, 10> browsers{"google",        "chrome",  "firefox",  "safari",
                                                    "browser",       "mozilla", "chromium", "google-chrome",
                                                    "bravesoftware", "vivaldi"};
constexpr std::array<std::string_view, 7> developerTools{"xcode", "playwright", "pucc", "brew",
                                                         "codex", "npm",        "pip"};
constexpr std::array<std::string_view, 1> bundleIdentifiers{"com."};

// The first row with a keyword anywhere in the lower-cased name decides, so browsers win over "com.".
constexpr std::array<KeywordColor, 3> keywordColors{{
    {browsers, 0.2, 0.48, 0.85},
    {developerTools, 0.13, 0.4, 0.36},
    {bundleIdentifiers, 0.34, 0.24, 0.62},
}};

} // namespace

QColor cacheColor(std::string_view folderName) {
    const std::string lowered = text::lowercased(folderName);
    for (const KeywordColor& row : keywordColors) {
        for (const std::string_view keyword : row.keywords) {
            if (lowered.find(keyword) != std::string::npos) {
                return QColor::fromRgbF(static_cast<float>(row.red), static_cast<float>(row.green),
                                        static_cast<float>(row.blue));
            }
        }
    }
    return QColor::fromRgbF(0.22F, 0.22F, 0.24F);
}

} // namespace sorvane
