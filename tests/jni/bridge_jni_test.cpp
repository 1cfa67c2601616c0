// Runs the Java bridge test program on this machine's JVM and checks what it reports.
#include <gtest/gtest.h>

#include "tests/support/run_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

#ifndef MARIGOLD_JNI_SKIP
mg::test::CommandResult runJava() {
    std::string command = std::string("\"") + MARIGOLD_JAVA + "\" -Djava.library.path=\"" +
                          MARIGOLD_JNI_LIBDIR + "\" -cp \"" + MARIGOLD_JNI_CLASSES + "\" BridgeJniTest 2>&1";
    return mg::test::runCommand(command);
}
#endif

TEST(BridgeJni, BothDirectionsOnARealJvm) {
#ifdef MARIGOLD_JNI_SKIP
    GTEST_SKIP() << MARIGOLD_JNI_SKIP;
#else
    mg::test::CommandResult run = runJava();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("bridge jni: ok"), std::string::npos) << run.output;
    // The broken input's error lines, as the bridge writes them.
    EXPECT_NE(run.output.find("error: on line 1: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bridge: message dropped: CPPNativeCallHandler was given null"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("bridge: message dropped: not a JSON object"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bridge (jni): RecieveCppMessage threw"), std::string::npos) << run.output;
    // A text one byte over the limit once converted, and one whose length alone is over it.
    size_t overLimit = 0;
    for (size_t at = 0; (at = run.output.find("UTF-16 units is over the limit of 1048576 bytes", at)) != std::string::npos;
         ++at)
        ++overLimit;
    EXPECT_EQ(overLimit, 2u) << run.output;
    EXPECT_NE(run.output.find("bridge: message dropped: a text of 100000000 UTF-16 units"), std::string::npos)
        << run.output;
#endif
}

}  // namespace
