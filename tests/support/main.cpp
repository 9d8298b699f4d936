// Test entry point: a QApplication on the offscreen platform, so widget tests run
// headless, then every GoogleTest case of the executable.

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // What the host's event loop does after the last call: the deferred deletions of closed
    // layouts and windows, and what they defer in turn. A leak checker then sees only true leaks.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return result;
}
