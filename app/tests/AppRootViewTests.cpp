#include "AppWindowFixture.h"

#include <QPushButton>
#include <QLabel>
#include <QApplication>
#include <QStyle>
#include <sorvane/app/AppRootView.h>
#include <sorvane/app/AppearancePalette.h>
#include <sorvane/app/ContentView.h>
#include <sorvane/app/OnboardingView.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::testsupport {
namespace {

struct SchemeCase {
    std::optional<const char*> completed;  // the stored "hasCompletedOnboarding", absent: not stored
    std::optional<const char*> appearance; // the stored "appearance"
    bool showsOnboarding;
    Appearance scheme;
};

class AppRootViewTests : public StoreFixture {
protected:
    static QPushButton* button(const QWidget& view, const char* name) {
        return view.findChild<QPushButton*>(QLatin1String(name));
    }
    static QString text(const QWidget& view, const char* name) {
        return view.findChild<QLabel*>(QLatin1String(name))->text();
    }
};

TEST_F(AppRootViewTests, TheStoredSettingsChooseTheScreenAndItsColourScheme) {
    makeStore();
    const std::vector<SchemeCase> cases{
        {std::nullopt, std::nullopt, true, Appearance::system},
        {"false", "light", true, Appearance::light},
        {"false", "dark", true, Appearance::dark},
        {"false", "system", true, Appearance::system},
        {"false", "", true, Appearance::system},
        {"false", "Light", true, Appearance::system},
        {"true", "light", false, Appearance::dark},
        {"true", "system", false, Appearance::dark},
        {"yes", "light", true, Appearance::light},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string{testCase.completed.value_or("absent")} + " / " +
                     testCase.appearance.value_or("absent"));
        QSettings settings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")};
        settings.clear();
        if (testCase.completed) {
            settings.setValue("hasCompletedOnboarding", QString::fromUtf8(*testCase.completed));
        }
        if (testCase.appearance) {
            settings.setValue("appearance", QString::fromUtf8(*testCase.appearance));
        }
        AppRootView root{*store};
        EXPECT_EQ(root.onboarding() != nullptr, testCase.showsOnboarding);
        EXPECT_EQ(root.content() != nullptr, !testCase.showsOnboarding);
        EXPECT_EQ(AppRootView::colorScheme(AppSettings::hasCompletedOnboarding(), AppSettings::appearance()),
                  testCase.scheme);
        if (testCase.scheme != Appearance::system) {
            const bool dark = root.palette().color(QPalette::Window).lightnessF() < 0.5F;
            EXPECT_EQ(dark, testCase.scheme == Appearance::dark);
        }
    }
}

// Under a dark desktop "light" still shows light pages with dark text, "dark" dark ones, and
// "system" the desktop's own.
TEST_F(AppRootViewTests, EachAppearanceShowsWhatItNamesUnderADarkDesktop) {
    makeStore();
    const QPalette desktop = WorkspaceStyle::darkPalette();
    AppearancePalette::rememberSystemPalette(desktop);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(desktop);
    struct Case {
        const char* appearance;
        bool dark;
    };
    for (const Case& testCase : {Case{"light", false}, Case{"dark", true}, Case{"system", true}}) {
        SCOPED_TRACE(testCase.appearance);
        QSettings settings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")};
        settings.clear();
        settings.setValue("appearance", QString::fromUtf8(testCase.appearance));
        AppRootView root{*store};
        ASSERT_NE(root.onboarding(), nullptr);
        for (const QWidget* shown : std::initializer_list<const QWidget*>{&root, root.onboarding()}) {
            EXPECT_EQ(shown->palette().color(QPalette::Window).lightnessF() < 0.5F, testCase.dark);
            EXPECT_EQ(shown->palette().color(QPalette::WindowText).lightnessF() > 0.5F, testCase.dark);
            EXPECT_EQ(shown->palette().color(QPalette::Button).lightnessF() < 0.5F, testCase.dark);
        }
    }
    EXPECT_EQ(AppearancePalette::palette(Appearance::system).color(QPalette::Window),
              desktop.color(QPalette::Window));
    QApplication::setPalette(before);
    AppearancePalette::rememberSystemPalette(QApplication::style()->standardPalette());
}

TEST_F(AppRootViewTests, OnboardingMovesPageByPageAndGetStartedOpensTheOverview) {
    makeStore();
    store->setSection(AppSection::analyzer);
    AppRootView root{*store};
    root.show();
    const OnboardingView* guide = root.onboarding();
    ASSERT_NE(guide, nullptr);
    QPushButton* forward = button(*guide, "onboardingForward");
    QPushButton* back = button(*guide, "onboardingBack");

    const std::vector<QString> forwardTexts{"Continue", "Continue", "Continue", "Get Started"};
    for (int step = 0; step <= OnboardingView::lastStep; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(guide->step(), step);
        const auto& page = OnboardingView::pages[static_cast<std::size_t>(step)];
        EXPECT_EQ(text(*guide, "onboardingTitle"), qtText(page.title));
        EXPECT_EQ(text(*guide, "onboardingText"), qtText(LinuxWording::onLinux(page.text)));
        EXPECT_FALSE(text(*guide, "onboardingText").contains(QStringLiteral("Mac")));
        EXPECT_EQ(back->isVisibleTo(guide), step >= 1);
        EXPECT_EQ(forward->text(), forwardTexts[static_cast<std::size_t>(step)]);
        EXPECT_EQ(button(*guide, "onboardingHomeFolder")->isVisibleTo(guide),
                  step == OnboardingView::lastStep);
        if (step < OnboardingView::lastStep) {
            forward->click();
        }
    }
    back->click();
    EXPECT_EQ(guide->step(), 2);
    forward->click();

    // Outside a sandbox the home folder is approved from the start.
    QPushButton* home = button(*guide, "onboardingHomeFolder");
    EXPECT_EQ(home->text(), QStringLiteral("Home Folder Approved"));
    EXPECT_FALSE(home->isEnabled());

    forward->click();
    EXPECT_TRUE(AppSettings::hasCompletedOnboarding());
    EXPECT_EQ(store->section(), AppSection::home);
    ASSERT_NE(root.content(), nullptr);
    EXPECT_LT(root.palette().color(QPalette::Window).lightnessF(), 0.2);
}

TEST_F(AppRootViewTests, TurningOnboardingBackOnShowsTheGuideAgainFromItsFirstPage) {
    makeStore();
    AppSettings::shared().setHasCompletedOnboarding(true);
    AppRootView root{*store};
    ASSERT_NE(root.content(), nullptr);
    AppSettings::shared().setHasCompletedOnboarding(false);
    ASSERT_NE(root.onboarding(), nullptr);
    EXPECT_EQ(root.onboarding()->step(), 0);
    AppSettings::shared().setHasCompletedOnboarding(true);
    EXPECT_NE(root.content(), nullptr);
}

} // namespace
} // namespace sorvane::testsupport
