// The main() of test programs that need a QApplication: it lives for the whole run and is gone
// before the program exits, as in a real program (a static one outlives Qt's own globals).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
