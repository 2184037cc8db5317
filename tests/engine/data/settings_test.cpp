/*
 * Tests the key-value settings file through real files in temporary folders: what a second store
 * on the same path reads back, and what happens to files that are damaged, partly wrong or
 * unreadable. Two tests fork a child as the writer, so that the parent can learn its values only
 * from disk, and one of them kills that child at random moments. A store reads its file when
 * constructed, so a log capture has to exist before the store whose messages it checks.
 */
#include "engine/data/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/data/content.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// Owns one folder for the length of a scope. Tests declare it before their stores, so it is
// destroyed after them and the files stay in place while a store lives.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tapland-settings-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The overload with an error code does not throw on a file system error. An exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The result of the read is dropped, so callers notice a failed read only by comparing the text.
std::string readAll(const fs::path& p) {
    std::string s;
    engine::readTextFile(p, s, nullptr);
    return s;
}

// Replaces the whole file in binary mode, so the bytes on disk are exactly those given, zero bytes
// and line ends included.
void writeAll(const fs::path& p, std::string_view s) {
    std::ofstream(p, std::ios::binary) << s;
}

TEST(SettingsStore, KeysHoldOneKindOfValueAndSurviveAReopen) {
    TempDir dir;
    fs::path file = dir.path / "settings.json";
    {
        // The inner scope ends this store before the file is opened again, so nothing can be
        // passed on in memory.
        SettingsStore s(file);
        EXPECT_FALSE(s.hasKey("LENGUAGE"));
        EXPECT_EQ(s.getInt("LENGUAGE", 5), 5);
        EXPECT_TRUE(s.setInt("LENGUAGE", 1));
        EXPECT_TRUE(s.setFloat("MenuYPos", 0.1f));
        // Six fixed decimals would turn 1e-30 into zero. The exact comparisons below require a
        // text form that brings back the same float.
        EXPECT_TRUE(s.setFloat("tiny", 1e-30f));
        EXPECT_TRUE(s.setString("name", "niño \"q\"\n"));
        EXPECT_TRUE(s.setInt("gone", 3));
        EXPECT_TRUE(s.deleteKey("gone"));
        EXPECT_TRUE(s.setInt("kind", 2));
        EXPECT_TRUE(s.setFloat("kind", 2.5f));  // replaces the integer
        // A name belongs to one kind at a time: storing 2.5 as a float removed the integer 2, so
        // the integer read falls back to its default.
        EXPECT_EQ(s.getInt("kind", -1), -1);
    }
    // A new store on the same file: what a restart of the game sees.
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("LENGUAGE"), 1);
    EXPECT_EQ(s.getFloat("MenuYPos"), 0.1f);
    EXPECT_EQ(s.getFloat("tiny"), 1e-30f);
    EXPECT_EQ(s.getString("name"), "niño \"q\"\n");
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.getFloat("kind"), 2.5f);
    EXPECT_EQ(s.getInt("MenuYPos", 7), 7);  // a float key read as an integer: the default
    EXPECT_NE(readAll(file).find("\"version\": 1"), std::string::npos);
}

TEST(SettingsStore, ValuesSurviveARestartOfTheProcess) {
    TempDir dir;
    fs::path file = dir.path / "settings.json";
    // The child is a process of its own, so what it sets does not appear in the parent's memory.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SettingsStore s(file);
        // The child reports through its exit code. It leaves by _exit so that the test runner's
        // exit handlers and copied output buffers do not run a second time.
        bool ok = s.setInt("whackTuto", 1) && s.setFloat("MenuYPos", -3.25f);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("whackTuto"), 1);
    EXPECT_EQ(s.getFloat("MenuYPos"), -3.25f);
}

TEST(SettingsStore, ABadFileIsSetAsideAndDefaultsAreUsed) {
    const std::string good = R"({"version": 1, "ints": {"a": 1}, "floats": {}, "strings": {}})";
    // The garbage text holds a zero byte, so its length is given; a plain C string would end
    // there. The oversized text is one byte over the limit, the smallest size that must be
    // refused.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "malformed JSON"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff junk", 16), "malformed JSON"},
        {"empty", "", "malformed JSON"},
        {"no version", R"({"ints": {"a": 1}})", "no version"},
        {"newer version", R"({"version": 2, "ints": {}})", "version 2"},
        {"key twice in an object", R"({"version": 1, "ints": {"a": 1, "a": 2}})",
         "ints.a: key given twice"},
        // Limits hold before parsing: a file of brackets must not cost the start.
        {"too large", std::string(SettingsStore::kMaxFileBytes + 1, '['), "bytes, more than"},
        {"too deep", R"({"version": 1, "ints": {"a": [[[[[[[[[[1]]]]]]]]]]}})", "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the plain .bad name free, so the checks below need no
        // numbered suffix.
        TempDir dir;
        fs::path file = dir.path / "settings.json";
        writeAll(file, c.text);
        engine::LogCapture log;
        SettingsStore s(file);
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_EQ(s.getInt("a", 42), 42);
        auto errors = log.errors();
        // Exactly one error is expected, and that one message must name the file, the reason and
        // the copy set aside.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(".bad"), std::string::npos) << errors[0];
        // The file is moved, not copied: the old name is free and the .bad file holds the original
        // bytes.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readAll(fs::path(file.string() + ".bad")), c.text);
        // The store works from there on.
        EXPECT_TRUE(s.setInt("a", 2));
        // A second store on the same path shows that the new value reached the disk.
        EXPECT_EQ(SettingsStore(file).getInt("a"), 2);
    }
}

TEST(SettingsStore, SetAsideCopiesDoNotOverwriteEachOther) {
    TempDir dir;
    fs::path file = dir.path / "settings.json";
    const char* bad[] = {"first", "second", "third"};
    // Building a store is enough to move the bad file. The second round finds .bad taken and uses
    // .bad.1, the third uses .bad.2.
    for (const char* b : bad) {
        writeAll(file, b);
        engine::LogCapture log;
        SettingsStore s(file);
    }
    EXPECT_EQ(readAll(fs::path(file.string() + ".bad")), "first");
    EXPECT_EQ(readAll(fs::path(file.string() + ".bad.1")), "second");
    EXPECT_EQ(readAll(fs::path(file.string() + ".bad.2")), "third");
}

TEST(SettingsStore, AValueOfTheWrongKindDropsThatKeyOnly) {
    // Each file keeps "keep" (7) and "name" ("Ana"); "bad" is the one fault.
    struct Case {
        const char* name;
        const char* sections;
        const char* reason;
    } cases[] = {
        {"string for an int", R"("ints": {"keep": 7, "bad": "one"})", "ints.bad is not an integer"},
        {"int out of range", R"("ints": {"bad": 99999999999, "keep": 7})",
         "ints.bad is out of range"},
        {"huge unsigned", R"("ints": {"keep": 7, "bad": 18446744073709551615})",
         "ints.bad is out of range"},
        {"past the float range", R"("ints": {"keep": 7}, "floats": {"bad": 1e300})",
         "floats.bad is out of range"},
        {"object for a string", R"("ints": {"keep": 7}, "strings": {"bad": {}, "name": "Ana"})",
         "strings.bad is not a string"},
        {"key in two sections", R"("ints": {"keep": 7, "bad": 1}, "floats": {"bad": 2.5})",
         "\"bad\" is listed twice"},
        {"unknown section", R"("ints": {"keep": 7}, "bools": {"bad": true})",
         "unknown section \"bools\""},
        {"section not an object", R"("ints": {"keep": 7}, "floats": [1])",
         "\"floats\" is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.path / "settings.json";
        // Completes the case to a whole document. The strings section is added only when the case
        // has none, because a repeated key would condemn the entire file. The first case becomes
        // {"version": 1, "ints": {"keep": 7, "bad": "one"}, "strings": {"name": "Ana"}}.
        std::string text = std::string(R"({"version": 1, )") + c.sections;
        if (text.find("\"strings\"") == std::string::npos)
            text += R"(, "strings": {"name": "Ana"})";
        writeAll(file, text + "}");
        engine::LogCapture log;
        SettingsStore s(file);
        EXPECT_EQ(s.getInt("keep"), 7);
        EXPECT_EQ(s.getString("name"), "Ana");
        // A key listed in two sections may keep one of its values, so its absence is not required
        // there.
        if (c.name != std::string("key in two sections")) {
            EXPECT_FALSE(s.hasKey("bad"));
        }
        // A dropped key is a warning, not an error. The streamed message is evaluated only when
        // the check fails, so indexing the empty list does no harm on success.
        EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
        EXPECT_TRUE(log.contains(c.reason, engine::LogLevel::Warning));
        EXPECT_TRUE(fs::exists(file));  // not set aside
        EXPECT_FALSE(fs::exists(fs::path(file.string() + ".bad")));
    }
}

TEST(SettingsStore, AFileThatCannotBeReadIsKeptAndNotWrittenOver) {
    TempDir dir;
    fs::path file = dir.path / "settings.json";
    const std::string text = R"({"version": 1, "ints": {"LENGUAGE": 2}})";
    writeAll(file, text);
    // Permissions do not stop root (tests may run as root in containers); a folder in
    // the file's place cannot be read by anyone.
    fs::path unreadable = file;
    if (::geteuid() == 0) {
        unreadable = dir.path / "other" / "settings.json";
        // This creates a folder with the name of the settings file, so opening it as a file fails
        // even for root.
        fs::create_directories(unreadable);
    } else {
        fs::permissions(file, fs::perms::none);
    }
    {
        engine::LogCapture log;
        SettingsStore s(unreadable);
        EXPECT_EQ(s.getInt("LENGUAGE", 1), 1);  // defaults in memory
        auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot be read"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find(".bad"), std::string::npos) << errors[0];
        // Changes live in memory for this run; the file is never replaced.
        EXPECT_FALSE(s.setInt("LENGUAGE", 1));
        // The setter returned false because nothing reached the disk, yet the new value can be
        // read for the rest of the run.
        EXPECT_EQ(s.getInt("LENGUAGE"), 1);
        EXPECT_FALSE(s.save());
        // The failed writes add no further errors; the message from opening the file remains the
        // only one.
        EXPECT_EQ(log.errors().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(fs::path(unreadable.string() + ".bad")));
    if (::geteuid() != 0) {
        // The test needs its read permission back to compare the contents with what was written at
        // the start.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readAll(file), text);
        EXPECT_EQ(SettingsStore(file).getInt("LENGUAGE"), 2);  // readable again next start
    } else {
        EXPECT_TRUE(fs::is_directory(unreadable));
    }
}

TEST(Settings, StaticAccessUsesTheDataFolder) {
    TempDir dir;
    engine::setDataDir(dir.path);
    engine::Settings::setInt("music_model_config", 0);
    engine::Settings::setString("s", "x");
    EXPECT_TRUE(engine::Settings::hasKey("music_model_config"));
    // Reopening makes the store read its file again, so the values found next were written by the
    // setters, without a call to save.
    engine::Settings::reopen();
    // The stored 0 differs from the default 1, so a lost key could not pass for the right value.
    EXPECT_EQ(engine::Settings::getInt("music_model_config", 1), 0);
    EXPECT_EQ(engine::Settings::getString("s"), "x");
    engine::Settings::deleteKey("s");
    EXPECT_FALSE(engine::Settings::hasKey("s"));
    EXPECT_TRUE(engine::Settings::save());
    EXPECT_TRUE(fs::exists(dir.path / "settings.json"));
    engine::Settings::deleteAll();
    EXPECT_FALSE(engine::Settings::hasKey("music_model_config"));
    // Cleared while the folder still exists, because dir deletes it when the test returns.
    engine::setDataDir({});
}

// The value a write stores; a torn or mixed file could not give back a matching pair.
std::string payload(int i) {
    // The number stands at both ends and the length changes with it: 3 gives "3:xxx:3". A cut-off
    // end or a mixture of two writes would not match.
    return std::to_string(i) + ":" + std::string(static_cast<std::size_t>(i % 700), 'x') + ":" +
           std::to_string(i);
}

TEST(SettingsStore, KillingAWriterAtRandomMomentsNeverLeavesABadFile) {
    TempDir dir;
    fs::path file = dir.path / "settings.json";
    // A fixed seed repeats the same delays in every run, although the scheduler still decides
    // where each kill lands.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 2500);
    // Counts the rounds that ended with a finished step in the file. The 100 odd rounds each wait
    // for one, which leaves ample room above the threshold.
    int completedRounds = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // The child reports finished steps through this pipe. Numbers already written stay in it
        // after the child is killed, so the parent can still read them.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The file is carried over from round to round and the counter continues where the
            // last writer got to, so most kills hit a file that already has contents.
            SettingsStore s(file);
            for (int i = s.getInt("counter") + 1;; ++i) {
                // Two writes per step; the step is reported once both are on disk.
                if (!s.setString("value", payload(i)) || !s.setInt("counter", i)) ::_exit(3);
                // The report comes after both writes, so a number in the pipe proves that its step
                // is in the file. A write this small enters a pipe whole or not at all.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);
        // While last is -1, no step has been reported in this round and a missing file is
        // acceptable.
        int last = -1, v = 0;
        // Every other round waits for the writer's first finished step, so that kills land
        // among writes however slowly a loaded machine starts the child; the others may
        // kill it before it wrote anything.
        if (round % 2 == 1) {
            ASSERT_EQ(::read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child must have died from the signal. An ordinary exit means that one of its writes
        // failed: code 3 for the settings, code 4 for the pipe.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // Drains the reports down to the newest. The loop ends because no write end is left open:
        // the parent closed its own and the child is dead.
        while (::read(fds[0], &v, sizeof v) == sizeof v)
            last = v;
        ::close(fds[0]);

        ASSERT_FALSE(fs::exists(file.string() + ".bad"));
        if (!fs::exists(file)) {
            ASSERT_EQ(last, -1) << "a reported write is missing";
            continue;
        }
        // This store sits on an unused path and is handed the text directly. A store on the real
        // file would move a damaged one aside, while parse returns the reason.
        SettingsStore check(dir.path / "unused.json");
        std::string error;
        ASSERT_TRUE(check.parse(readAll(file), &error)) << error;
        int counter = check.getInt("counter", 0);
        std::string value = check.getString("value");
        // The file is what a completed write left: step `counter` done, and perhaps the
        // first write of the next step.
        EXPECT_TRUE(value.empty() || value == payload(counter) || value == payload(counter + 1))
            << "counter " << counter << ", value " << value.substr(0, 20);
        if (last >= 0) {
            // The kill can fall between storing the counter and reporting it. With 7 as the last
            // report, the file may hold 7 or 8, but a lower number would mean a lost write.
            EXPECT_TRUE(counter == last || counter == last + 1)
                << "last reported " << last << ", file " << counter;
        }
        if (counter > 0) ++completedRounds;
    }
    // The kills came while writes were happening, not only before the first one.
    EXPECT_GT(completedRounds, 20);
}

}  // namespace
