// The entry point of the widget tests: a QApplication (offscreen in CTest) around GoogleTest.

#include <QApplication>
#include <gtest/gtest.h>
#include <sorvane/views/kit/SymbolIcons.h>

int main(int argc, char** argv) {
    // Also when CTest lists the tests at build time, where its test environment does not apply.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application{argc, argv};
    QApplication::setStyle(QStringLiteral("Fusion"));
    sorvane::SymbolIcons::installWindowTheme();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
