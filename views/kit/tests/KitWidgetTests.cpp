/*
 * Exercises the kit's widgets through what a user of the classes can reach: getters, object names
 * and child labels. Several tests show the widget first, since isVisible() is true only when the
 * parents are visible too. They run inside the QApplication that the test main creates, without
 * which no widget can be built.
 */
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <gtest/gtest.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceLegend.h>

namespace sorvane {
namespace {

TEST(WorkspaceHeaderTests, AnEmptySubtitleTakesNoPlaceAndTheHeaderIs52High) {
    WorkspaceHeader header{QStringLiteral("Junk"), {}};
    header.resize(800, 52);
    header.show();
    // The lookup goes by object name, so renaming the label in the header breaks this test.
    const auto* subtitle = header.findChild<ElidedLabel*>(QStringLiteral("workspaceHeaderSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_FALSE(subtitle->isVisible());
    EXPECT_EQ(header.height(), 52);
    const auto* title = header.findChild<QLabel*>(QStringLiteral("workspaceHeaderTitle"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->font().pixelSize(), 14);
    // The title is the first item in the row, so its left edge is the header's horizontal padding.
    EXPECT_EQ(title->x(), 32);
    header.setSubtitle(QStringLiteral("12 GB"));
    EXPECT_TRUE(subtitle->isVisible());
}

TEST(WorkspaceButtonTests, PaddingAndPressedOpacityFollowTheEmphasis) {
    WorkspaceButton primary{QStringLiteral("Scan"), ButtonEmphasis::primary, QStringLiteral("scan")};
    WorkspaceButton secondary{QStringLiteral("Scan"), ButtonEmphasis::secondary, QStringLiteral("other")};
    // Both buttons carry the same text, so its size cancels out and the difference is what the
    // primary emphasis adds.
    EXPECT_EQ(primary.sizeHint() - secondary.sizeHint(), QSize(14, 10));
    EXPECT_EQ(primary.font().pixelSize(), 12);
    EXPECT_EQ(primary.font().weight(), QFont::DemiBold);
    EXPECT_EQ(primary.accessibleName(), QStringLiteral("Scan"));
    EXPECT_EQ(primary.contentOpacity(), 1.0);
    // setDown gives the pressed state without a mouse event, and releasing must bring back the
    // full opacity.
    primary.setDown(true);
    EXPECT_EQ(primary.contentOpacity(), 0.7);
    primary.setDown(false);
    EXPECT_EQ(primary.contentOpacity(), 1.0);
}

TEST(WorkspaceLegendTests, AnEmptyValueShowsOnlyTheTitle) {
    WorkspaceLegend legend{QStringLiteral("Used"), {}, Qt::red};
    legend.show();
    const auto labels = legend.findChildren<QLabel*>();
    // Only the title and the value are QLabels; the swatch is a plain QWidget. The indexes below
    // rely on the title being added to the layout before the value.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels[0]->isVisible());
    EXPECT_FALSE(labels[1]->isVisible());
    legend.setValue(QStringLiteral("1 GB"));
    EXPECT_TRUE(labels[1]->isVisible());
}

TEST(EmptyStateViewTests, TitleAndDescriptionArePlainText) {
    EmptyStateView view{"folder", QStringLiteral("<b>No scan</b>"),
                        QStringLiteral("Choose a folder & scan it.")};
    for (const auto* label : view.findChildren<QLabel*>()) {
        // The text format has no effect on a label without text, so such labels are left out.
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    EXPECT_EQ(view.title(), QStringLiteral("<b>No scan</b>"));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("<b>No scan</b>"));
}

// An empty description has no height for a width (-1); a resize must not make it a negative minimum,
// which Qt reports as a warning in the real window.
TEST(EmptyStateViewTests, AnEmptyDescriptionResizesWithoutANegativeSize) {
    static int warnings = 0;
    // The counter is static because a message handler is a plain function pointer and its lambda
    // cannot capture. It is reset here since a static keeps its value if the test is repeated in
    // one process.
    warnings = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            warnings += message.contains(QStringLiteral("Negative sizes")) ? 1 : 0;
        });
    EmptyStateView view{"folder", QStringLiteral("Your computer is already clean"), QString{}};
    view.resize(700, 400);
    view.show();
    view.resize(800, 500);
    // Delivers the pending layout work while the counting handler is still installed; a warning
    // raised later would be missed.
    QCoreApplication::processEvents();
    // The handler is global to the process, so the earlier one goes back before the check and
    // before other tests run.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}

TEST(TypographyTable, SizesAndWeights) {
    EXPECT_EQ(typeSize(TextStyle::caption2), (TypeSize{11, QFont::Normal}));
    EXPECT_EQ(typeSize(TextStyle::headline), (TypeSize{13, QFont::DemiBold}));
    // These fonts are sized in pixels, so the size is read with pixelSize().
    EXPECT_EQ(workspaceFont(TextStyle::largeTitle).pixelSize(), 26);
    EXPECT_EQ(workspaceFont(14, QFont::Bold).weight(), QFont::Bold);
}

} // namespace
} // namespace sorvane
