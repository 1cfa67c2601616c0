// Runs the game-on-JVM program against libmarigold on this machine's JVM and checks what it reports.
#include <gtest/gtest.h>

#include "tests/support/run_command.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

#ifndef MARIGOLD_JNI_SKIP
// Builds one shell command: the Java class to run, then the resource folder and `writable` as its
// two arguments. Each path sits in its own double quotes, so a space in it does not split it. The
// closing 2>&1 merges the error stream into standard output, which lets the test look for log
// lines and the program's own report in one string.
mg::test::CommandResult runJava(const std::string& writable) {
    // The dummy driver keeps the test off the machine's speakers; the mixer path still runs.
    std::string command = std::string("SDL_AUDIODRIVER=dummy \"") + MARIGOLD_JAVA + "\" -Djava.library.path=\"" +
                          MARIGOLD_JNI_LIBDIR + "\" -cp \"" + MARIGOLD_JNI_CLASSES + "\" GameOnJvmTest \"" +
                          MARIGOLD_JNI_DATA + "\" \"" + writable + "\" 2>&1";
    return mg::test::runCommand(command);
}
#endif

// One JVM run serves the whole test; everything below is read from its exit code and merged
// output.
TEST(GameJni, PlaysTheGameThroughLibmarigold) {
#ifdef MARIGOLD_JNI_SKIP
    // Where MARIGOLD_JNI_SKIP is defined it supplies the reason shown here, and neither the rest
    // of the body nor runJava is compiled, so the other MARIGOLD_ macros are not needed.
    GTEST_SKIP() << MARIGOLD_JNI_SKIP;
#else
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/marigold-jvm-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    mg::test::CommandResult run = runJava(tmpl);
    // Removed before the checks, since run already holds all they need and a failing one then
    // leaves no folder behind.
    std::filesystem::remove_all(tmpl);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("game on jvm: ok"), std::string::npos) << run.output;
    // Each bad call was reported in its own words.
    for (const char* line : {
             "MarigoldNative.tick called while no game runs; ignored",
             "android host: resource folder not found: ",
             "android host: writable folder not found: ",
             "MarigoldNative.start needs a resource folder and a writable folder",
             "android host: unusable frame size 0x480; not started",
             "android host: start called while the game runs; it keeps its state",
             "android host: touch with unknown phase 7; ignored",
             "android host: touch at a point that is not a number; ignored",
             "android host: frame needs an array of 384000 ints (800x480), was given 10",
             "android host: frame was given no array",
             "android host: tick given -1 seconds; ignored",
             "MarigoldNative.tick called from another thread than the game's; ignored",
             "MarigoldNative.frameWidth called from another thread than the game's; ignored",
             "MarigoldNative.drawFrame called while no game runs; ignored",
             "MarigoldNative.surfaceChanged called while no game runs; ignored",
             "android host: a new GL thread; the game's calls belong on it from now on",
             "android host: unusable frame size -1x5; kept 480x800",
         })
        EXPECT_NE(run.output.find(line), std::string::npos) << "missing: " << line << "\n" << run.output;
    // JNI_OnLoad installed the transport, and the app's reply was accepted.
    EXPECT_EQ(run.output.find("the bridge had no JNI transport"), std::string::npos) << run.output;
    // For these two searches npos is the passing result, the reverse of the loop above.
    EXPECT_EQ(run.output.find("bridge: message dropped"), std::string::npos) << run.output;
#endif
}

}  // namespace
