#include <cmath>
#include <sorvane/services/AppSettings.h>
#include <sorvane/services/platform/UserDefaults.h>

namespace sorvane {
namespace {

// A flag as QSettings gives it back: a bool written in this run, the text "true" or "false" from the
// settings file.
std::optional<bool> storedFlag(const char* key) {
    const QVariant value = platform::UserDefaults::value(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString) {
        if (value.toString() == QStringLiteral("true")) {
            return true;
        }
        if (value.toString() == QStringLiteral("false")) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<double> storedNumber(const char* key) {
    const QVariant value = platform::UserDefaults::value(key);
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        number = value.toString().toDouble(&ok);
        break;
    default:
        break;
    }
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

AppSettings& AppSettings::shared() {
    static AppSettings* const settings = new AppSettings;
    return *settings;
}

Appearance AppSettings::appearance() {
    const QVariant value = platform::UserDefaults::value(appearanceKey);
    if (value.typeId() != QMetaType::QString) {
        return Appearance::system;
    }
    return fromRawValue<Appearance>(value.toString().toStdString()).value_or(Appearance::system);
}

bool AppSettings::notificationsEnabled() {
    return storedFlag(notificationsEnabledKey).value_or(true);
}

double AppSettings::lowDiskThresholdGB() {
    const std::optional<double> stored = storedNumber(lowDiskThresholdGBKey);
    return stored && *stored >= 0 ? *stored : defaultLowDiskThresholdGB;
}

bool AppSettings::hasCompletedOnboarding() {
    return storedFlag(hasCompletedOnboardingKey).value_or(false);
}

QStringList AppSettings::ignoredPaths() {
    // Nothing here looks at the disk: a folder of a drive that is not mounted now stays listed, and a
    // read on the GUI thread never waits on a network mount that stopped answering.
    return platform::UserDefaults::stringList(ignoredPathsKey);
}

void AppSettings::setAppearance(Appearance appearance) {
    const std::string_view raw = rawValue(appearance);
    platform::UserDefaults::setValue(appearanceKey,
                                     QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    emit appearanceChanged();
}

void AppSettings::setNotificationsEnabled(bool enabled) {
    platform::UserDefaults::setValue(notificationsEnabledKey, enabled);
    emit notificationsEnabledChanged();
}

void AppSettings::setLowDiskThresholdGB(double gigabytes) {
    platform::UserDefaults::setValue(lowDiskThresholdGBKey, gigabytes);
    emit lowDiskThresholdGBChanged();
}

void AppSettings::setHasCompletedOnboarding(bool completed) {
    platform::UserDefaults::setValue(hasCompletedOnboardingKey, completed);
    emit hasCompletedOnboardingChanged();
}

void AppSettings::setIgnoredPaths(const QStringList& paths) {
    platform::UserDefaults::setValue(ignoredPathsKey, paths);
    emit ignoredPathsChanged();
}

} // namespace sorvane
