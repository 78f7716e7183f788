// The confirmation before a move to the Trash, driven with real keys and clicks: only a press on
// "Move to Trash" moves anything; Return, Enter and Escape leave the files where they are.

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sorvane/views/kit/TrashConfirmation.h>

namespace sorvane {
namespace {

class TrashConfirmationTests : public ::testing::Test {
protected:
    TrashConfirmationTests() {
        parent.resize(600, 400);
        parent.show();
    }

    void open() {
        moves = 0;
        box = confirmMoveToTrash(&parent, QStringLiteral("Move 2 items to Trash?"),
                                 QStringLiteral("/tmp/a\n/tmp/b"), [this] { ++moves; });
        ASSERT_TRUE(box->isVisible());
    }

    // Whether the box went away as it should: hidden, then deleted once deferred deletions run.
    [[nodiscard]] bool closedAndGone() {
        if (box.isNull() || box->isVisible()) {
            return false;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return box.isNull();
    }

    QWidget parent;
    QPointer<QMessageBox> box;
    int moves = 0;
};

TEST_F(TrashConfirmationTests, KeysThatAnswerTheBoxNeverMove) {
    // Keys go where a user's would: to the widget that holds the focus in the box.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence{key}.toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(open());
        QWidget* focused = box->focusWidget();
        QTest::keyClick(focused != nullptr ? focused : box.data(), key);
        EXPECT_EQ(moves, 0);
        EXPECT_TRUE(closedAndGone());
    }
}

TEST_F(TrashConfirmationTests, PressingMoveToTrashMovesOnce) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto* move = box->findChild<QPushButton*>(QStringLiteral("confirmMove"));
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->isVisible());
    QTest::mousePress(move, Qt::LeftButton, {}, move->rect().center());
    EXPECT_EQ(moves, 0); // a press alone is not yet a choice
    QTest::mouseRelease(move, Qt::LeftButton, {}, move->rect().center());
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(closedAndGone());
}

} // namespace
} // namespace sorvane
