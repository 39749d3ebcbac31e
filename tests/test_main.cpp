#include <QApplication>
#include <gmock/gmock.h>

// Every test program owns one QApplication; windows are tested offscreen unless a test
// runs under a real X server (label xvfb).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
