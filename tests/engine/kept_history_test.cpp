// Keep History's file: the tape written out and read back line for line,
// files that are no kept History refused whole, and the file itself stored
// the safe way, set aside and removed.
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "engine/settings/kept_history.h"
#include "engine/tape/tape_file.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/files.h"

namespace zandrel::test {
namespace {

namespace fs = std::filesystem;

// A tape of every kind of line: both layouts, negative values, every
// operator, separators, a wrap; recalled and selected lines.
void TypeALongTape(Engine& e) {
    e.c.perform(Command::History);
    e.Keys("1 3 0 0 + 4 5 = - 5 - 2 0 = 9 * 3 / 2 = HMS 9 0 % 1 6 R 2 - 7 =");
    e.c.perform(Command::WrapToDay);
    e.Keys("HMS UNIT 1 H 3 0 M + 2 5 M = AC");
}

TEST(KeptHistory, ReadsBackTheVeryLines) {
    Engine e(kAuto);
    TypeALongTape(e);
    ASSERT_GT(e.c.tape().lineCount(), 20);
    const std::string text = keptHistoryText(e.c.tape());
    const std::optional<std::vector<TapeLine>> lines = readKeptHistory(text);
    ASSERT_TRUE(lines);
    Tape restored;
    restoreTape(restored, *lines);
    EXPECT_EQ(ShownAll(LineTexts(restored)), ShownAll(LineTexts(e.c.tape())));
    EXPECT_EQ(PackedEntries(restored), PackedEntries(e.c.tape()));
    EXPECT_EQ(restored.selected(), -1);
    // Written again, the same bytes.
    EXPECT_EQ(keptHistoryText(restored), text);
}

TEST(KeptHistory, AFullTapeStaysFull) {
    Engine e(kSeconds);
    e.c.perform(Command::History);
    for (int i = 0; i < 30; ++i) e.Keys("1 + 2 =");
    ASSERT_EQ(e.c.tape().lineCount(), Tape::kCapacity);
    const std::optional<std::vector<TapeLine>> lines = readKeptHistory(keptHistoryText(e.c.tape()));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), static_cast<std::size_t>(Tape::kCapacity));
}

TEST(KeptHistory, WhatIsNoKeptHistoryIsRefusedWhole) {
    const std::string head = "zandrel history 1\n";
    const std::string good = "value\thms\t+\tadd\t    13000.00\n";
    const std::string cases[] = {
        "",
        "zandrel history 2\n" + good,
        "Zandrel History 1\n" + good,
        head + good.substr(0, good.size() - 1),  // cut short
        head + "value\thms\t+\tadd\n",
        head + "value\thms\t+\tadd\t1\textra\n",
        head + "number\thms\t+\tadd\t1\n",
        head + "value\tclock\t+\tadd\t1\n",
        head + "value\thms\t*\tadd\t1\n",
        head + "value\thms\t+\tplus\t1\n",
        head + "value\thms\t+\tadd\t\n",
        head + "value\thms\t+\tadd\t12:30\n",
        head + "value\thms\t+\tadd\t\xff\n",
        head + "separator\tseconds\t+\tnone\t----\n",
        head + "value\thms\t+\tadd\t" + std::string(100, '1') + "\n",
        head + "\n",
    };
    for (const std::string& text : cases) EXPECT_FALSE(readKeptHistory(text)) << text;
    std::string tooMany = head;
    for (int i = 0; i <= Tape::kCapacity; ++i) tooMany += good;
    EXPECT_FALSE(readKeptHistory(tooMany));
    EXPECT_TRUE(readKeptHistory(head));
    EXPECT_TRUE(readKeptHistory(head + good));
}

class KeptHistoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("kept_history_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(KeptHistoryFileTest, LivesBesideTheSettingsFile) {
    EXPECT_EQ(keptHistoryPathFor("/home/u/.config/zandrel/zandrel32.INI"), "/home/u/.config/zandrel/zandrel32.HIS");
    EXPECT_EQ(keptHistoryPathFor("/opt/z/zandrel16.INI"), "/opt/z/zandrel16.HIS");
    EXPECT_EQ(keptHistoryPathFor(""), "");
}

TEST_F(KeptHistoryFileTest, StoredReadSetAsideRemoved) {
    const fs::path file = folder_ / "sub" / "zandrel32.HIS";
    EXPECT_EQ(loadKeptHistory(file).status, KeptHistoryFile::Status::Missing);
    ASSERT_TRUE(storeKeptHistory(file, "zandrel history 1\n"));
    KeptHistoryFile read = loadKeptHistory(file);
    EXPECT_EQ(read.status, KeptHistoryFile::Status::Read);
    EXPECT_EQ(read.bytes, "zandrel history 1\n");

    // A full disk: the old file stays as it was, no temporary file behind.
    WriteCalls full;
    full.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(storeKeptHistory(file, "zandrel history 1\nvalue\thms\t+\tadd\t1\n", full));
    EXPECT_EQ(fixtures::ReadBytes(file), "zandrel history 1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    // A folder in the file's place cannot be read: set aside, under its own
    // name with ".unreadable", and a new file can then be stored.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(loadKeptHistory(file).status, KeptHistoryFile::Status::Unreadable);
    EXPECT_FALSE(storeKeptHistory(file, "zandrel history 1\n"));
    EXPECT_EQ(setAsideKeptHistory(file), fs::path(file.string() + ".unreadable"));
    EXPECT_TRUE(fs::is_directory(file.string() + ".unreadable"));
    EXPECT_TRUE(storeKeptHistory(file, "zandrel history 1\n"));

    removeKeptHistory(file);
    EXPECT_FALSE(fs::exists(file));
    removeKeptHistory(file);  // gone already: nothing to do
}

// A link by the History file's name, to a file elsewhere or to none: the
// store replaces the link itself, and what it names stays as it was.
TEST_F(KeptHistoryFileTest, ALinkByItsNameIsReplacedNeverWrittenThrough) {
    const fs::path file = folder_ / "zandrel32.HIS", elsewhere = folder_ / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "theirs") << "theirs\n";
    for (const fs::path& to : {elsewhere / "theirs", elsewhere / "missing"}) {
        fs::remove(file);
        fs::create_symlink(to, file);
        ASSERT_TRUE(storeKeptHistory(file, "zandrel history 1\n")) << to;
        EXPECT_FALSE(fs::is_symlink(file)) << to;
        EXPECT_EQ(fixtures::ReadBytes(file), "zandrel history 1\n") << to;
        EXPECT_EQ(fixtures::ReadBytes(elsewhere / "theirs"), "theirs\n") << to;
        EXPECT_FALSE(fs::exists(elsewhere / "missing")) << to;
    }
}

}  // namespace
}  // namespace zandrel::test

namespace zandrel::test {
namespace {

// The History file port in memory: what a session keeps, and what it reads.
struct MemoryHistoryFile final : HistoryFilePort {
    KeptHistoryText readKeptHistory() override { return text; }
    bool writeKeptHistory(std::string_view bytes) override {
        ++writes;
        if (refuse) return false;
        text = {KeptHistoryText::Status::Read, std::string(bytes)};
        return true;
    }
    bool setAsideKeptHistory() override {
        setAside = text.bytes;
        text = {};
        return true;
    }
    void removeKeptHistory() override { text = {}; }

    KeptHistoryText text;
    std::string setAside;
    bool refuse = false;
    int writes = 0;
};

// A session in seconds mode over the file, Keep History on or off.
struct KeptSession {
    explicit KeptSession(MemoryHistoryFile& file, bool keep = true)
        : c(buildTexts32(), Ports{ports, ports, ports, ports, ports, ports, ports, &file}) {
        if (keep) ports.set(kSectionOptions, u"KEEPHISTORY", u"1");
        ports.set(kSectionMode, u"HMS", u"1");
        c.start();
    }
    void Keys(std::string_view keys) {
        for (std::string_view k : words(keys)) c.perform(*commandNamed(k));
    }
    TestPorts ports;
    Session c;
};

TEST(KeptHistorySession, KeptAtEveryChangeAndBackAtTheNextStart) {
    MemoryHistoryFile file;
    std::vector<Text> lines;
    {
        KeptSession first(file);
        first.Keys("9 0 + 3 0 =");
        EXPECT_EQ(readKeptHistory(file.text.bytes)->size(), 4u);
        first.Keys("7 WRAP");
        lines = first.c.tape().lines().empty() ? std::vector<Text>{} : std::vector<Text>{};
        for (const TapeLine& line : first.c.tape().lines()) lines.push_back(tapeLineText(line));
        first.c.perform(Command::SystemClose);
    }
    KeptSession second(file);
    std::vector<Text> restored;
    for (const TapeLine& line : second.c.tape().lines()) restored.push_back(tapeLineText(line));
    EXPECT_EQ(ShownAll(restored), ShownAll(lines));
    EXPECT_TRUE(second.ports.messages.empty());
    // Clear History empties the kept file too; turned off, the file goes.
    second.c.perform(Command::ClearHistory);
    EXPECT_EQ(file.text.bytes, "zandrel history 1\n");
    second.c.perform(Command::KeepHistory);
    EXPECT_EQ(file.text.status, KeptHistoryText::Status::Missing);
}

TEST(KeptHistorySession, AFileThatIsNoHistoryIsSetAsideAndAFailedWriteSaidOnce) {
    MemoryHistoryFile file;
    file.text = {KeptHistoryText::Status::Read, "not a history\n"};
    KeptSession s(file);
    EXPECT_EQ(file.setAside, "not a history\n");
    EXPECT_EQ(s.c.tape().lineCount(), 0);
    EXPECT_MESSAGES(s, messageText(Message::KeptHistoryNotRead));
    file.refuse = true;
    s.Keys("1 + 2 = 3 +");
    EXPECT_MESSAGES(s, messageText(Message::KeptHistoryNotRead), messageText(Message::KeptHistoryNotStored));
    file.refuse = false;
    s.Keys("4 =");
    EXPECT_EQ(readKeptHistory(file.text.bytes)->size(), static_cast<std::size_t>(s.c.tape().lineCount()));
}

// A value no Copy-as form can write (an exponent beyond any number, as a
// kept line may hold it) is copied as Copy copies it, never as "".
TEST(KeptHistorySession, CopyAsNeverCopiesAnEmptyText) {
    MemoryHistoryFile file;
    file.text = {KeptHistoryText::Status::Read, "zandrel history 1\nvalue\tseconds\t+\tnone\t1E+999\n"};
    KeptSession s(file);
    s.c.perform(CommandCall{Command::RecallLine, Gesture::Click, {}, 0});
    s.c.perform(Command::Copy);
    const Text copied = s.ports.clipboard;
    ASSERT_FALSE(copied.empty());
    for (Command c : {Command::CopyAsDuration, Command::CopyAsSeconds, Command::CopyAsHours, Command::CopyAsMinutes,
                      Command::CopyAsTimeOfDay, Command::CopyAsDaysAndTime}) {
        s.ports.clipboard.clear();
        EXPECT_FALSE(s.c.perform(c).beeps);
        EXPECT_EQ(toUtf8(s.ports.clipboard), toUtf8(copied));
    }
}

TEST(KeptHistorySession, OffNothingIsReadOrWritten) {
    MemoryHistoryFile file;
    file.text = {KeptHistoryText::Status::Read, "zandrel history 1\nvalue\tseconds\t+\tadd\t90\n"};
    KeptSession s(file, false);
    s.Keys("1 + 2 =");
    EXPECT_EQ(file.writes, 0);
    EXPECT_EQ(s.c.tape().lineCount(), 4);
}

}  // namespace
}  // namespace zandrel::test
