/*
 * Fills the window with either the onboarding guide or the main content and swaps them when the
 * onboarding setting changes. A swap hides the old view at once and leaves its deletion to the
 * event loop. Both settings signals end in applyColorScheme().
 */
#include <QVBoxLayout>
#include <sorvane/app/AppRootView.h>
#include <sorvane/app/AppearancePalette.h>
#include <sorvane/app/ContentView.h>
#include <sorvane/app/OnboardingView.h>

namespace sorvane {
namespace {

// Later, not now: the change may come from a control of the widget, still on the stack.
void retire(QWidget* widget) {
    if (widget != nullptr) {
        widget->hide();
        widget->deleteLater();
    }
}

} // namespace

AppRootView::AppRootView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("appRootView"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    AppSettings& settings = AppSettings::shared();
    connect(&settings, &AppSettings::hasCompletedOnboardingChanged, this, &AppRootView::showChoice);
    connect(&settings, &AppSettings::appearanceChanged, this, &AppRootView::applyColorScheme);
    showChoice();
}

ContentView* AppRootView::content() const {
    return content_;
}

OnboardingView* AppRootView::onboarding() const {
    return onboarding_;
}

Appearance AppRootView::colorScheme(bool hasCompletedOnboarding, Appearance appearance) {
    // The chosen appearance counts during onboarding; the main content is dark whatever the
    // setting.
    return hasCompletedOnboarding ? Appearance::dark : appearance;
}

void AppRootView::showChoice() {
    const bool completed = AppSettings::hasCompletedOnboarding();
    // Testing for the missing view too makes a repeated signal harmless: the view on show is kept.
    if (completed && !content_) {
        retire(onboarding_);
        // Cleared now, because the retired widget lives on until the event loop deletes it.
        onboarding_ = nullptr;
        content_ = new ContentView(store_);
        layout_->addWidget(content_);
        // Shown explicitly, as a layout shows a child added to a visible parent only later.
        content_->show();
    } else if (!completed && !onboarding_) {
        retire(content_);
        content_ = nullptr;
        onboarding_ = new OnboardingView(store_);
        layout_->addWidget(onboarding_);
        onboarding_->show();
    }
    applyColorScheme();
}

void AppRootView::applyColorScheme() {
    const Appearance scheme = colorScheme(AppSettings::hasCompletedOnboarding(), AppSettings::appearance());
    setPalette(AppearancePalette::palette(scheme));
    setAutoFillBackground(true);
}

} // namespace sorvane
