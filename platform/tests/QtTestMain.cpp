// The main() of test programs that need a QApplication: it lives for the whole run and is gone
// before the program exits, as in a real program (a static one outlives Qt's own globals).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // ctest lists the cases without the test environment, and there may be no display then.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
