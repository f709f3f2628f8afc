// Runs a test binary's GoogleTest cases inside the program's QApplication, on
// Qt's offscreen platform unless another one is asked for.
#include "toolkit/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    lumetra::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
