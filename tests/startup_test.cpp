// The launch: policy defaults whatever was stored, the splash, the promotion window and the menu's timing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/services/http/http_client.h"
#include "engine/services/store/store.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// Returns -1 when nothing matches. Game time starts at zero, so a missing event fails the
// EXPECT_NEAR checks instead of passing for one at launch.
double firstTime(const TraceRecorder& trace, const std::string& name, const std::string& key, const std::string& value) {
    for (const TraceEvent& e : trace.find(name))
        if (e.fieldText(key) == value) return e.time;
    return -1;
}

TEST(Startup, PolicyWritesLaunchDefaultsWhateverWasStored) {
    char pattern[] = "/tmp/startup_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    {
        // Each value stored here differs from the one expected after launch, for instance useCase
        // 3 against 2 and load 9 against 5, so a value that survives the launch makes the test
        // fail.
        KeyValueStore& store = engine().store();
        store.open(joinPath(folder, "settings.json"));
        store.setBool("soundState", false);
        store.setBool("effectState", false);
        store.setBool("touchState", false);
        store.setBool("scaleY", true);
        store.setInt("adData", 120);
        store.setBool("bannerAllowed", true);
        store.setInt("useCase", 3);
        store.setInt("load", 9);
        store.setInt("show", 7);
        store.setBool("firstStart", false);
        // Closed before the host boots on the same folder, so the launch meets these settings as
        // ones left by an earlier run.
        store.close();
    }
    HeadlessHost host;
    HeadlessOptions o;
    o.writable = folder;
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    // Three ticks, which stays within the Policy scene; the splash starts only at 0.4 s.
    host.advance(0.1);
    KeyValueStore& store = engine().store();
    EXPECT_TRUE(store.getBool("soundState"));
    EXPECT_TRUE(store.getBool("effectState"));
    EXPECT_TRUE(store.getBool("touchState"));
    EXPECT_TRUE(store.getBool("firstStart"));
    // The fallback passed in is the opposite of the expected value, so a key that was never
    // written fails as well. The -1 for adData works the same way.
    EXPECT_FALSE(store.getBool("scaleY", true));
    EXPECT_FALSE(store.getBool("bannerAllowed", true));
    EXPECT_EQ(store.getInt("adData", -1), 0);
    EXPECT_EQ(store.getInt("useCase"), 2);
    EXPECT_EQ(store.getInt("load"), 5);
    EXPECT_EQ(store.getInt("show"), 1);
    (void)std::system(("rm -rf '" + folder + "'").c_str());
}

// A game killed while it wrote the photo left a temporary file of it; the next launch removes it and
// keeps the last whole photo.
TEST(Startup, TheUnfinishedPhotoOfAKilledGameIsRemovedAtLaunch) {
    char pattern[] = "/tmp/startup_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Yields a process number that belonged to a real process which is now gone. The child leaves
    // through _exit so that it does not run the exit handlers or flush the buffers it shares with
    // the test.
    pid_t killed = fork();
    if (killed == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its number still counts as in
    // use.
    waitpid(killed, nullptr, 0);
    const std::string photo = joinPath(folder, "GalleryImageName.png");
    const std::string unfinished = photo + ".tmp" + std::to_string(killed);
    std::ofstream(photo) << "the last photo";
    std::ofstream(unfinished) << "half a photo";
    // Sets both file times back by a minute, so the file looks left over and not like one still
    // being written.
    struct timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, unfinished.c_str(), old, 0), 0);
    {
        HeadlessHost host;
        HeadlessOptions o;
        o.writable = folder;
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
        EXPECT_NE(access(photo.c_str(), F_OK), -1);
        EXPECT_EQ(access(unfinished.c_str(), F_OK), -1);
    }
    (void)std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(Startup, PolicyThenSplashThenMenuOnTheirOwn) {
    HeadlessHost host;
    HeadlessOptions o;
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    // The waits land inside each scene: 1.0 s is past the splash's start at 0.4 s, and 7.0 s is
    // past the menu's at 6.4 s.
    EXPECT_EQ(host.runScript("expect scene Policy\nwait 1.0\nexpect scene Splash\nwait 6.0\nexpect scene MainMenu\n"), 0);
    const TraceRecorder& trace = host.trace();
    EXPECT_NEAR(firstTime(trace, "scene", "class", "Policy"), 0.0, 1e-6);
    EXPECT_NEAR(firstTime(trace, "scene", "class", "Splash"), 0.4, 1e-6);
    // Five seconds after the splash began at 0.4 s; the menu follows one second later.
    EXPECT_NEAR(firstTime(trace, "log", "text", "load next scene crash"), 5.4, 1e-6);
    EXPECT_NEAR(firstTime(trace, "scene", "class", "MainMenu"), 6.4, 1e-6);
    // Exactly one of each: the splash must not set off the change to the menu twice.
    EXPECT_EQ(trace.count("log", "text", "load next scene crash"), 1u);
    EXPECT_EQ(trace.count("scene", "class", "MainMenu"), 1u);
    // The splash resets the promotion state and plays the maker's logo with its sound.
    EXPECT_EQ(engine().store().getString("rulesMetaResponce"), "NULL");
    EXPECT_FALSE(engine().store().getBool("downloadAdImageComplete", true));
    // The sound comes 1.5 s into the splash; the tolerance is a little more than one tick of 1/30
    // s.
    EXPECT_NEAR(firstTime(trace, "sound", "path", "allPubSounds/brindlewox.mp3"), 1.9, 0.05);
}

// A server that takes the connection and never answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The system completes connections to a listening socket by itself, up to the backlog, so
        // a client connects although accept is never called and then waits for a reply that does
        // not come.
        listen(fd_, 4);
        socklen_t len = sizeof a;
        // The address was bound with port 0, which lets the system pick a free port; this reads
        // back which one it chose.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rules.txt"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(Startup, PromotionRequestUnansweredAfterFiveSecondsIsDropped) {
    HeadlessHost host;
    HeadlessOptions o;
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    SilentServer server;
    host.advance(0.5);  // on the splash
    bool answered = false;
    HttpRequest request;
    request.url = server.url();
    // The request's own limits are zeroed so that the splash, and not one of these timeouts, is
    // what ends it.
    request.connectTimeout = 0;
    request.totalTimeout = 0;
    request.stallTimeout = 0;
    engine().http().send(request, [&](const HttpResponse&) { answered = true; });
    // The headless host would wait for the transfer before each tick; the director's ticks alone
    // show the splash's own limit on a request that never ends.
    auto gameTime = [](double seconds) {
        // Thirty ticks make a second. Adding 0.5 rounds to the nearest tick, so a product that
        // falls just under a whole number, such as 0.2 * 30, does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) engine().director().tick();
    };
    gameTime(4.8);  // 5.3 s: still waiting
    EXPECT_TRUE(engine().hasHttp());
    gameTime(0.2);  // 5.5 s: the splash gave up on it
    EXPECT_FALSE(engine().hasHttp());
    // Runs to 7.5 s, past the usual start of the menu at 6.4 s. Dropping the request must neither
    // call the handler nor hold up the menu.
    gameTime(2.0);
    EXPECT_FALSE(answered);
    EXPECT_EQ(host.runScript("expect scene MainMenu\n"), 0);
}

}  // namespace
}  // namespace mg
