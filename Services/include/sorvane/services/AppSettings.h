#pragma once
// The user's settings, typed: each key with its type and its default, read at the moment of use and
// written so that it reads back as the same type (the settings file keeps flags, numbers and one-item
// lists as plain text). A stored value of the wrong shape reads as the key's default. The settings
// window, the store and the scanner client all go through here, so no two of them parse a key
// differently.
//
// Reads are safe on any thread (the scanner client reads on its worker); writes and the change
// signals belong to the GUI thread.

#include <QObject>
#include <QStringList>
#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

// The "appearance" setting: the colour scheme of the onboarding pages.
enum class Appearance { system, light, dark };

template <> struct RawValues<Appearance> {
    static constexpr std::array<std::pair<Appearance, std::string_view>, 3> table{{
        {Appearance::system, "system"},
        {Appearance::light, "light"},
        {Appearance::dark, "dark"},
    }};
};

class AppSettings final : public QObject {
    Q_OBJECT

public:
    // The keys, exactly as stored.
    static constexpr const char* appearanceKey = "appearance";
    static constexpr const char* notificationsEnabledKey = "notificationsEnabled";
    static constexpr const char* lowDiskThresholdGBKey = "lowDiskThresholdGB";
    static constexpr const char* hasCompletedOnboardingKey = "hasCompletedOnboarding";
    static constexpr const char* ignoredPathsKey = "ignoredPaths";

    static constexpr double defaultLowDiskThresholdGB = 10;

    // The one instance that announces changes; it lives on the GUI thread.
    [[nodiscard]] static AppSettings& shared();

    // Any stored text other than "light" or "dark" follows the system.
    [[nodiscard]] static Appearance appearance();
    // On unless stored as false.
    [[nodiscard]] static bool notificationsEnabled();
    // A negative or non-finite number reads as the default.
    [[nodiscard]] static double lowDiskThresholdGB();
    [[nodiscard]] static bool hasCompletedOnboarding();
    // Exactly as stored, in the stored order, whether or not each folder exists now; a value that is
    // not a list of texts reads as the empty list.
    [[nodiscard]] static QStringList ignoredPaths();

    void setAppearance(Appearance appearance);
    void setNotificationsEnabled(bool enabled);
    void setLowDiskThresholdGB(double gigabytes);
    void setHasCompletedOnboarding(bool completed);
    void setIgnoredPaths(const QStringList& paths);

signals:
    void appearanceChanged();
    void notificationsEnabledChanged();
    void lowDiskThresholdGBChanged();
    void hasCompletedOnboardingChanged();
    void ignoredPathsChanged();

private:
    AppSettings() = default;
};

} // namespace sorvane
