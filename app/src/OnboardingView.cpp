#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <sorvane/app/OnboardingView.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

const std::array<OnboardingView::Page, 4> OnboardingView::pages{{
    {"Welcome to Sorvane", "internaldrive",
     "See exactly where your storage goes with interactive charts, fast scans, and clear file metadata."},
    {"Private by design", "hand.raised.fill",
     "Everything runs locally on your Mac. File names, hashes, and scan results never leave your device."},
    {"Safe cleanup", "trash.slash",
     "Sorvane is read-only by default. Cleanup requires review and confirmation, and files move to the macOS "
     "Trash."},
    {"Choose what to scan", "folder.badge.plus",
     "Mac App Store apps are sandboxed. You stay in control by approving the folders and disks the app may "
     "access."},
}};

// One capsule per page: the current one long and in the accent colour, the others short and faint.
class ProgressMarks final : public QWidget {
public:
    static constexpr int height = 7;
    static constexpr int currentWidth = 22;
    static constexpr int otherWidth = 7;
    static constexpr int spacing = 7;

    explicit ProgressMarks(int count)
        : count_(count) {
        setObjectName(QStringLiteral("onboardingMarks"));
        setFixedSize(currentWidth + (count - 1) * (otherWidth + spacing), height);
    }
    void setCurrent(int current) {
        current_ = current;
        setAccessibleName(QStringLiteral("Page %1 of %2").arg(current + 1).arg(count_));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor faint = palette().color(QPalette::WindowText);
        faint.setAlphaF(0.24F);
        int x = 0;
        for (int i = 0; i < count_; ++i) {
            const int width = i == current_ ? currentWidth : otherWidth;
            painter.setBrush(i == current_ ? palette().color(QPalette::Highlight) : faint);
            painter.drawRoundedRect(QRectF(x, 0, width, height), height / 2.0, height / 2.0);
            x += width + spacing;
        }
    }

private:
    int count_;
    int current_ = 0;
};

namespace {

// The page's symbol in a faint blue rounded square.
class SymbolTile final : public QLabel {
public:
    static constexpr int side = 112;
    static constexpr int radius = 26;
    static constexpr int symbolSize = 58;

    SymbolTile() {
        setFixedSize(side, side);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = WorkspaceStyle::blue();
        fill.setAlphaF(0.11F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), radius, radius);
        QLabel::paintEvent(event);
    }
};

QLabel* plainLabel(TextStyle style) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(workspaceFont(style));
    return label;
}

} // namespace

OnboardingView::OnboardingView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , symbol_(new SymbolTile)
    , title_(plainLabel(TextStyle::largeTitle))
    , text_(plainLabel(TextStyle::title3))
    , homeFolder_(new QPushButton)
    , marks_(new ProgressMarks(static_cast<int>(pages.size())))
    , back_(new QPushButton(QStringLiteral("Back")))
    , forward_(new WorkspaceButton(QStringLiteral("Continue"), ButtonEmphasis::primary,
                                   QStringLiteral("onboardingForward"))) {
    setObjectName(QStringLiteral("onboardingView"));
    setMinimumSize(minimumViewSize);
    title_->setObjectName(QStringLiteral("onboardingTitle"));
    text_->setObjectName(QStringLiteral("onboardingText"));
    text_->setWordWrap(true);
    text_->setFixedWidth(590);
    text_->setForegroundRole(QPalette::PlaceholderText);
    homeFolder_->setObjectName(QStringLiteral("onboardingHomeFolder"));
    homeFolder_->setMinimumHeight(32);
    homeFolder_->setIconSize({16, 16});
    back_->setObjectName(QStringLiteral("onboardingBack"));
    back_->setAccessibleName(back_->text());
    back_->setMinimumHeight(32);

    auto* page = new QVBoxLayout;
    page->setSpacing(24);
    page->addWidget(symbol_, 0, Qt::AlignHCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(10);
    words->addWidget(title_, 0, Qt::AlignHCenter);
    // Centred by stretches, not by an alignment, so that the wrapped text gets the height it needs.
    auto* textRow = new QHBoxLayout;
    textRow->addStretch(1);
    textRow->addWidget(text_);
    textRow->addStretch(1);
    words->addLayout(textRow);
    page->addLayout(words);
    page->addWidget(homeFolder_, 0, Qt::AlignHCenter);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(28, 28, 28, 28);
    bar->addWidget(marks_, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addWidget(back_);
    bar->addWidget(forward_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addLayout(page);
    column->addStretch(1);
    column->addLayout(bar);

    connect(back_, &QPushButton::clicked, this, [this] {
        if (step_ > 0) {
            --step_;
            showStep();
        }
    });
    connect(forward_, &QPushButton::clicked, this, &OnboardingView::goForward);
    connect(homeFolder_, &QPushButton::clicked, this, [this] {
        store_.grantHomeFolderAccess();
        showStep();
    });
    showStep();
}

void OnboardingView::goForward() {
    if (step_ < lastStep) {
        ++step_;
        showStep();
        return;
    }
    // The root replaces this guide when the setting changes; it deletes it only later.
    AppSettings::shared().setHasCompletedOnboarding(true);
    store_.navigate(AppSection::home);
}

void OnboardingView::showStep() {
    const Page& page = pages[static_cast<std::size_t>(step_)];
    symbol_->setPixmap(SymbolIcons::tinted(page.symbol, SymbolTile::symbolSize, WorkspaceStyle::blue()));
    title_->setText(qtText(page.title));
    text_->setText(qtText(LinuxWording::onLinux(page.text)));
    marks_->setCurrent(step_);
    back_->setVisible(step_ >= 1);
    const bool isLast = step_ == lastStep;
    forward_->setText(isLast ? QStringLiteral("Get Started") : QStringLiteral("Continue"));
    forward_->setAccessibleName(forward_->text());
    homeFolder_->setVisible(isLast);
    const bool approved = store_.hasHomeFolderAccess();
    homeFolder_->setText(approved ? QStringLiteral("Home Folder Approved")
                                  : QStringLiteral("Choose Home Folder"));
    homeFolder_->setIcon(SymbolIcons::icon(approved ? "checkmark.circle.fill" : "folder"));
    homeFolder_->setAccessibleName(homeFolder_->text());
    homeFolder_->setEnabled(!approved);
}

} // namespace sorvane
