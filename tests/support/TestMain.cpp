// Test entry: a Qt application on the offscreen platform (unless a display is asked for),
// the program's own exception handling, and fixed number formats so results do not depend
// on the machine's locale.
#include <gtest/gtest.h>

#include <QFont>
#include <cstdio>

#include "platform/core/Locale.h"
#include "platform/widgets/Application.h"

namespace {

// The tests draw on Qt's offscreen platform. On Linux it finds the system's fonts through
// fontconfig, which serves Arial by Liberation Sans, its metric twin. On Windows it reads
// the fonts of one folder with FreeType, as on Linux: the build's copy of the same fonts
// (VEXILO_TEST_FONT_DIR, tests/CMakeLists.txt), with Arial served by Liberation Sans as
// fontconfig does. (Wine hands no QT_ variable to a Windows program: they are set here.)
void UseTheTestPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VEXILO_TEST_FONT_DIR
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", VEXILO_TEST_FONT_DIR);
#endif
}

void ServeArialAsFontconfigDoes() {
#ifdef VEXILO_TEST_FONT_DIR
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // The first line, at once: a run that says nothing never reached main (under Wine,
    // dist/windows/wine-run.sh.in starts such a run once more).
    std::fputs("Running main() from TestMain.cpp\n", stdout);
    std::fflush(stdout);
    UseTheTestPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application app(argv[0]);
    ServeArialAsFontconfigDoes();
    platform::Formats() = platform::FormatSettings{};
    return RUN_ALL_TESTS();
}
