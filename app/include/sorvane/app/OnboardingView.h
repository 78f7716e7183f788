#pragma once
// The first-run guide: four pages with progress marks, Back, Continue and Get Started, and on the
// last page the button that approves the home folder. Get Started stores the completion and shows the
// Overview.

#include <QWidget>
#include <array>
#include <string_view>

class QLabel;
class QPushButton;

namespace sorvane {

class ProgressMarks;
class ScanStore;
class WorkspaceButton;

class OnboardingView final : public QWidget {
    Q_OBJECT

public:
    struct Page {
        std::string_view title;
        std::string_view symbol;
        std::string_view text; // as the design words it; shown in its Linux form
    };
    static const std::array<Page, 4> pages;
    static constexpr int lastStep = static_cast<int>(pages.size()) - 1;
    static constexpr QSize minimumViewSize{860, 600};

    // Non-owning: the application owns the store.
    explicit OnboardingView(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] int step() const noexcept { return step_; }

private:
    void showStep();
    void goForward();

    ScanStore& store_;
    int step_ = 0;
    QLabel* symbol_;
    QLabel* title_;
    QLabel* text_;
    QPushButton* homeFolder_;
    ProgressMarks* marks_;
    QPushButton* back_;
    WorkspaceButton* forward_;
};

} // namespace sorvane
