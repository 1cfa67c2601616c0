// The child's language: every line and picture with words made in every language and within its
// time, the overlay looked up first with English behind it, the choice from each host's source,
// and a change heard from the next screen on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/io/file_utils.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/recording_backend.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "platform/headless/headless_host.h"
#include "platform/standin/host_session.h"
#ifdef MARIGOLD_TEST_ANDROID_HOST
#include "platform/android/android_host.h"
#endif

namespace mg {
namespace {

namespace fs = std::filesystem;

// Both folders come from MARIGOLD_BINARY_DIR, a string literal set at build time, so the tests
// read the built data wherever they are started from.
const std::string kData = MARIGOLD_BINARY_DIR "/data";
const std::string kData2x = MARIGOLD_BINARY_DIR "/data-2x";
// The languages the game ships besides English.
const std::vector<std::string> kLanguages = {"de", "es", "fr", "it", "nl", "pt"};

// Empty lines are dropped, so a blank line never counts as a name or a row. A file that can't be
// opened gives an empty list, not an error, so both callers check the size before they use the
// result.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Empty cells between two tabs are kept, which keeps the columns in step with the head row. An
// empty cell at the very end is lost: "a", tab, "b", tab gives two cells, not three.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream s(row);
    for (std::string cell; std::getline(s, cell, '\t');) out.push_back(cell);
    return out;
}

// Gaps are collected instead of stopping at the first, so one run tells how many files are
// missing. Sounds are looked for in the 1x data only, pictures in both densities.
TEST(LanguageData, EveryTranslatedLineAndPictureIsInEveryLanguage) {
    const std::vector<std::string> names = lines(kData + "/lang/names.txt");
    ASSERT_FALSE(names.empty()) << "no list of translated names in " << kData << "/lang";
    std::vector<std::string> missing;
    for (const std::string& code : kLanguages)
        for (const std::string& name : names) {
            if (!fs::is_regular_file(kData + "/lang/" + code + "/" + name)) missing.push_back(code + ": " + name);
            // The length is tested first because size() - 4 is unsigned: for a name of three
            // letters it would wrap round and compare() would throw.
            const bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
            if (picture && !fs::is_regular_file(kData2x + "/lang/" + code + "/" + name))
                missing.push_back(code + " (2x): " + name);
        }
    // front() on an empty list would be undefined, but gtest evaluates the streamed message only
    // when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
    // Voice lines and pictures with words both belong to the list.
    EXPECT_TRUE(std::count(names.begin(), names.end(), "sounds/welcome.mp3"));
    EXPECT_TRUE(std::count(names.begin(), names.end(), "misc/LevelUpReward/text.png"));
}

// Compares each language's length in the table with the limit in its row. Column 0 names the line,
// column 2 holds the limit, and the language columns start at column 4.
TEST(LanguageData, NoTranslatedLineOverrunsItsLimit) {
    const std::vector<std::string> rows = lines(kData + "/lang/lengths.tsv");
    ASSERT_GT(rows.size(), 1u);
    const std::vector<std::string> head = cells(rows[0]);
    ASSERT_GE(head.size(), 5u);
    ASSERT_EQ(head[2], "limit");
    std::vector<std::string> over;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> row = cells(rows[r]);
        // Stops at a row of another width, because the cells below are indexed by the head's
        // columns.
        ASSERT_EQ(row.size(), head.size()) << rows[r];
        const double limit = std::atof(row[2].c_str());
        // The last column is left out: with a head of 11 cells, c runs from 4 to 9.
        for (size_t c = 4; c + 1 < head.size(); ++c) {
            // A dash has to be caught before the number is read, since atof turns it into 0, which
            // would pass any limit.
            if (row[c] == "-") {
                over.push_back(row[0] + " " + head[c] + ": not made");
                continue;
            }
            // The small margin lets a line exactly as long as its limit pass despite rounding.
            if (std::atof(row[c].c_str()) > limit + 1e-6)
                over.push_back(row[0] + " " + head[c] + ": " + row[c] + " s over " + row[2] + " s");
        }
    }
    EXPECT_TRUE(over.empty()) << over.size() << " overrun, first " << over.front();
}

// A small data folder: a translated line, a translated line the language lacks, an untranslated
// sound, and a picture in both densities.
class LanguageLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/languages_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The tests compare paths only, so one letter is enough content. German has said.mp3,
        // sign.png and banner.png, Portuguese has said.mp3 alone, and banner.png has a 2x copy
        // only in English.
        for (const char* f : {"data/sounds/said.mp3", "data/sounds/unsaid.mp3", "data/sounds/bell.mp3",
                              "data/misc/sign.png", "data/lang/de/sounds/said.mp3", "data/lang/de/misc/sign.png",
                              "data/lang/pt/sounds/said.mp3", "data-2x/misc/sign.png", "data-2x/misc/banner.png",
                              "data/misc/banner.png", "data/lang/de/misc/banner.png"})
            write(f, "x");
        // The list separates a missing translation from a file that was never meant to have one:
        // unsaid.mp3 is on it with no copy in either language, while bell.mp3 is not on it.
        write("data/lang/names.txt", "sounds/said.mp3\nsounds/unsaid.mp3\nmisc/sign.png\nmisc/banner.png\n");
        write("data-2x/lang/de/misc/sign.png", "x");
        // The engine's file lookup is shared by all tests in this program, so whatever is set here
        // is undone in TearDown. The two search paths let a bare "said.mp3" be found without its
        // folder.
        FileUtils& files = engine().files();
        files.clearSearchPaths();
        files.setResourceRoot(root + "/data");
        files.addSearchPath("sounds");
        files.addSearchPath("misc");
        files.setDensePictures(root + "/data-2x", 2);
        setLogToStderr(false);
    }
    void TearDown() override {
        FileUtils& files = engine().files();
        files.setLanguage({});
        files.clearSearchPaths();
        files.setDensePictures({}, 1);
        files.setResourceRoot(".");
        setLogToStderr(true);
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text) {
        // An ofstream does not create folders, so the parents come first. The stream is a
        // temporary that closes at the end of its statement, so the file is complete when write
        // returns.
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << text;
    }
    // Matches part of the text, so a test can name just the stable words of a message.
    size_t logLines(const std::string& part) const {
        size_t n = 0;
        for (const TraceEvent& e : trace.find("log"))
            if (e.fieldText("text").find(part) != std::string::npos) ++n;
        return n;
    }
    std::string root;
    TraceRecorder trace;
};

// The country, encoding and modifier are cut off and case is ignored, so "DE-at" gives "de".
// English, "C", "POSIX" and an empty string mean no overlay and log nothing. "fr" counts as
// unknown because this small folder has no French, and a code written as a path is refused even
// where it would lead to the German folder.
TEST_F(LanguageLookup, CodesAndLocalesChooseAFolderOrEnglish) {
    struct Case {
        const char* asked;
        const char* chosen;
        bool logged;  // an unknown language is said once
    } cases[] = {
        {"de", "de", false},          {"de_DE.UTF-8", "de", false}, {"DE-at", "de", false},
        {"pt-BR", "pt", false},       {"pt_BR.UTF-8@x", "pt", false}, {"en", "", false},
        {"en_GB.UTF-8", "", false},   {"C", "", false},             {"POSIX", "", false},
        {"", "", false},              {"xx_YY", "", true},          {"fr", "", true},
        {"../de", "", true},          {"de/../../etc", "", true},   {"lang/de", "", true},
    };
    for (const Case& c : cases) {
        // Each case starts from English, and the trace is cleared after that reset so that only
        // the call under test is counted.
        engine().files().setLanguage({});
        trace.clear();
        EXPECT_EQ(engine().files().setLanguage(c.asked), c.chosen) << c.asked;
        EXPECT_EQ(engine().files().language(), c.chosen) << c.asked;
        EXPECT_EQ(logLines("no language"), c.logged ? 1u : 0u) << c.asked;
    }
}

TEST_F(LanguageLookup, TheOverlayFirstAndEnglishWhereALineIsMissing) {
    FileUtils& files = engine().files();
    const std::string base = root + "/data/";
    EXPECT_EQ(files.fullPathForFilename("sounds/said.mp3"), base + "sounds/said.mp3");
    ASSERT_EQ(files.setLanguage("de"), "de");
    // Cleared after the language is chosen, so the totals below count only what the lookups log.
    trace.clear();
    struct Case {
        const char* name;
        std::string found;
    } cases[] = {
        {"sounds/said.mp3", base + "lang/de/sounds/said.mp3"},  // by its path
        {"said.mp3", base + "lang/de/sounds/said.mp3"},         // through a search path
        {"sounds/unsaid.mp3", base + "sounds/unsaid.mp3"},      // translated, but not in German
        {"sounds/bell.mp3", base + "sounds/bell.mp3"},          // an effect: never translated
        {"sounds/none.mp3", ""},
    };
    // The second round repeats all five lookups: the answers must stay the same and the message
    // about unsaid.mp3 must not come again.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) EXPECT_EQ(files.fullPathForFilename(c.name), c.found) << c.name;
    // The missing line is said once however often it is asked for; nothing else is said.
    EXPECT_EQ(logLines("language de has no sounds/unsaid.mp3; using the English one"), 1u);
    // One line in ten lookups also shows that the untranslated bell and the name found nowhere are
    // passed over silently.
    EXPECT_EQ(trace.count("log"), 1u);

    // Back to English: the base data only.
    files.setLanguage("en");
    EXPECT_EQ(files.fullPathForFilename("sounds/said.mp3"), base + "sounds/said.mp3");
}

TEST_F(LanguageLookup, ADenserSetTakesTheLanguagesWordsBeforeEnglishOnes) {
    FileUtils& files = engine().files();
    ASSERT_EQ(files.setLanguage("de"), "de");
    // The German 2x picture; German at 1x rather than English at 2x; English 2x where no language has it.
    EXPECT_EQ(files.fullPathForDensePicture("sign.png"), root + "/data-2x/lang/de/misc/sign.png");
    // An empty result means there is no dense picture to use, although an English 2x banner
    // exists. The plain lookup that follows then finds the German one.
    EXPECT_EQ(files.fullPathForDensePicture("banner.png"), "");
    EXPECT_EQ(files.fullPathForFilename("banner.png"), root + "/data/lang/de/misc/banner.png");
    files.setLanguage("pt");
    // Portuguese has no sign in either density, so here the English 2x picture is right. The
    // message names it by its full relative path although it was asked for as "sign.png".
    EXPECT_EQ(files.fullPathForDensePicture("sign.png"), root + "/data-2x/misc/sign.png");
    EXPECT_EQ(logLines("language pt has no misc/sign.png"), 1u);
}

// The locale comes back as it was written, encoding included; cutting it down to a folder code is
// left to setLanguage. A variable that is set but empty is passed over like an unset one.
TEST(LanguageChoice, TheDesktopTakesLcAllThenLcMessagesThenLang) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    } cases[] = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "de_DE.UTF-8"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "fr_FR.UTF-8"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR.UTF-8"},
        {{{"LC_CTYPE", "it_IT.UTF-8"}}, ""},  // only the message language counts
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, giving null for an unset variable, so the cases don't depend on
        // the environment of the machine. The pointer stays valid because the map in c outlives
        // the call.
        auto get = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(languageFromEnvironment(get), c.language);
    }
}

// The real game on the headless host.
class LanguageGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs, so it has to cope
        // with a host that was never made.
        if (!fs::is_directory(kData + "/lang/de")) GTEST_SKIP() << "no language data in " << kData;
        setLogToStderr(false);
    }
    void TearDown() override {
        host.reset();
        // The chosen language lives in the shared engine and not in the host, so it must be put
        // back for the next test.
        engine().files().setLanguage({});
        setLogToStderr(true);
    }
    // The host is made here and not in SetUp because the language has to be in the options before
    // boot.
    void boot(const std::string& language) {
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions o;
        o.language = language;
        std::string err;
        ASSERT_TRUE(host->boot(o, &err)) << err;
    }
    // Full paths of the effects played whose names end in `name`.
    static std::vector<std::string> played(const std::string& name) {
        std::vector<std::string> out;
        // With any other backend the cast gives null and the list stays empty, which the callers'
        // size checks report as a failure.
        auto* rec = dynamic_cast<RecordingBackend*>(&engine().audio().backend());
        if (!rec) return out;
        for (const RecordedEffect& e : rec->effects())
            if (e.path.size() >= name.size() && e.path.compare(e.path.size() - name.size(), name.size(), name) == 0)
                out.push_back(e.path);
        return out;
    }
    void tap(const std::string& path) {
        // Looked up at the moment of the tap, so the screen that holds the node must already be
        // open; the tests advance the clock first.
        Node* n = host->findNode(path);
        ASSERT_NE(n, nullptr) << path;
        host->tap(host->nodeCentre(n));
    }
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(LanguageGame, TheHeadlessHostsLanguageIsHeardFromTheFirstScreen) {
    boot("de");
    EXPECT_EQ(engine().files().language(), "de");
    host->advance(7.2);  // policy, splash, the menu's welcome
    const std::vector<std::string> welcome = played("sounds/welcome.mp3");
    // Exactly one play: the German line must replace the English one, not sound beside it.
    // Matching by the end of the path lets played() find either.
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_NE(welcome[0].find("/lang/de/sounds/welcome.mp3"), std::string::npos) << welcome[0];
}

TEST_F(LanguageGame, AnUnknownLanguageIsEnglish) {
    boot("tlh");
    EXPECT_EQ(engine().files().language(), "");
    // The code is quoted as it was asked for, and the message must come once in the whole boot.
    EXPECT_EQ(host->trace().count("log", "text", "no language \"tlh\" in the data; using English"), 1u);
    host->advance(7.2);
    const std::vector<std::string> welcome = played("sounds/welcome.mp3");
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].find("/lang/"), std::string::npos) << welcome[0];
}

// Follows one change across three screens: the menu still resolves to English, the hub has
// switched, and the breakfast screen plays the French file.
TEST_F(LanguageGame, AChangeIsHeardFromTheNextScreenOn) {
    boot("");
    host->advance(7.2);
    setGameLanguage("fr");
    // The menu keeps its language to its end.
    EXPECT_EQ(engine().files().language(), "");
    // Checks the lookup as well as the reported code, since a sound started now must still be the
    // English one.
    EXPECT_EQ(engine().files().fullPathForFilename("sounds/welcome.mp3").find("/lang/"), std::string::npos);
    tap("MainMenu/Play");
    host->advance(5.6);  // the hub, until its buttons take taps
    EXPECT_EQ(engine().files().language(), "fr");
    tap("SelectionScene/button0");  // breakfast, which greets the morning
    host->advance(4.0);
    const std::vector<std::string> morning = played("sounds/BreakFaststart.mp3");
    ASSERT_EQ(morning.size(), 1u);
    EXPECT_NE(morning[0].find("/lang/fr/sounds/BreakFaststart.mp3"), std::string::npos) << morning[0];
}

#ifdef MARIGOLD_TEST_ANDROID_HOST
// Uses the fixture for its data check and its clean-up only; host stays null and AndroidHost takes
// its place.
TEST_F(LanguageGame, ThePhoneStartsInTheLanguageItsJavaSideGives) {
    // SDL's dummy audio driver needs no sound device. It must be chosen before the phone starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/languages_android_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    {
        // The inner block ends the phone's life before the folder it was given is deleted.
        AndroidHost phone;
        ASSERT_TRUE(phone.start(kData, pattern, 960, 640, "it-IT"));
        EXPECT_EQ(engine().files().language(), "it");
        phone.setLanguage("es-419");  // a later change waits for the next screen
        EXPECT_EQ(engine().files().language(), "it");
    }
    fs::remove_all(pattern);
}
#endif

}  // namespace
}  // namespace mg
