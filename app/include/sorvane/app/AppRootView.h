#pragma once
// The main window's content: the onboarding guide until it has been completed, then the sections.
// Which one shows follows the "hasCompletedOnboarding" setting at once, also when Settings turns the
// guide back on (it then starts again at its first page).

#include <QPointer>
#include <QWidget>
#include <sorvane/services/AppSettings.h>

class QVBoxLayout;

namespace sorvane {

class ContentView;
class OnboardingView;
class ScanStore;

class AppRootView final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit AppRootView(ScanStore& store, QWidget* parent = nullptr);

    // The colour scheme of the whole: the main window is always dark; the guide follows the
    // "appearance" setting (system: the desktop's own).
    [[nodiscard]] static Appearance colorScheme(bool hasCompletedOnboarding, Appearance appearance);

    // Exactly one of the two is shown.
    [[nodiscard]] ContentView* content() const;
    [[nodiscard]] OnboardingView* onboarding() const;

private:
    void showChoice();
    void applyColorScheme();

    ScanStore& store_;
    QVBoxLayout* layout_;
    QPointer<ContentView> content_;
    QPointer<OnboardingView> onboarding_;
};

} // namespace sorvane
