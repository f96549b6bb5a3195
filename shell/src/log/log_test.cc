/*
 * Checks the log through the file it writes and through the capture. The fixture empties a folder
 * named after the process id and points the file target at it; its tests write records and then
 * read the whole file back as raw bytes. The last two tests need no file: one calls `one_line`
 * directly, the other reads its records from a ScopedLogCapture.
 */
#include "log/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace orvia::log {
namespace {

std::string read_file(const std::filesystem::path& path) {
  // Binary mode hands NUL bytes and line ends to the checks unchanged. A file that cannot be
  // opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("orvia-log-test-" + std::to_string(::getpid())) / "logs";
    // The parent goes, not only "logs", so that nothing left under the same process id is counted
    // by a test.
    std::filesystem::remove_all(folder_.parent_path());
    std::filesystem::create_directories(folder_);
    configure_file(folder_, "orvia.log");
  }
  void TearDown() override { std::filesystem::remove_all(folder_.parent_path()); }
  std::filesystem::path folder_;
};

TEST_F(LogFileTest, RecordsCarryTimestampTargetAndLevelAndDropDebug) {
  info("hello world");
  warn("careful");
  error("broken");
  debug("not written");
  write(Level::Trace, "nor this");
  const std::string text = read_file(folder_ / "orvia.log");
  const std::regex record(
      R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[app_lib\]\[(INFO|WARN|ERROR)\] .*)");
  std::istringstream lines(text);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(std::regex_match(line, record)) << line;
    all.push_back(line);
  }
  // Stops here on another count, since the lines below index three records.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[0].find("[app_lib][INFO] hello world"), std::string::npos);
  EXPECT_NE(all[1].find("[app_lib][WARN] careful"), std::string::npos);
  EXPECT_NE(all[2].find("[app_lib][ERROR] broken"), std::string::npos);
}

TEST_F(LogFileTest, FileIsBegunAnewWhenAWriteWouldPassFortyThousandBytes) {
  const std::string payload(1000, 'x');
  const auto path = folder_ / "orvia.log";
  std::uintmax_t previous = 0;
  bool rolled = false;
  // A record is 38 bytes of prefix, 1,000 of payload, one or two digits and a line break: 1,040 or
  // 1,041 bytes. After 38 records the file holds 39,548 bytes, so the one with i = 38 would pass
  // the bound and begins the file anew.
  for (int i = 0; i < 60; ++i) {
    info(payload + std::to_string(i));
    const auto size = std::filesystem::file_size(path);
    EXPECT_LE(size, 40'000u);
    if (size < previous) {
      rolled = true;
      // The fresh file holds only the record that did not fit.
      const std::string text = read_file(path);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
      EXPECT_NE(text.find(payload + std::to_string(i) + "\n"), std::string::npos);
    }
    previous = size;
  }
  EXPECT_TRUE(rolled);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "orvia.log.1"));
  // A single entry in the folder shows that the old records are not kept under another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(LogFileTest, ARecordLongerThanTheBoundIsCutBetweenCharactersWithAMarker) {
  // Gives the file a record that must be gone afterwards; without it the count of one line break
  // would not show a new file.
  info("before");
  // 50,000 bytes of two-byte characters: the cut must not fall inside one.
  std::string long_text;
  for (int i = 0; i < 25'000; ++i) long_text += "\xC3\xA9";
  warn(long_text);
  const std::string text = read_file(folder_ / "orvia.log");
  EXPECT_LT(text.size(), 40'000u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one record, alone in a new file";
  const std::string ending = std::string(kCutMarker) + "\n";
  ASSERT_TRUE(text.ends_with(ending));
  const std::string kept = text.substr(0, text.size() - ending.size());
  // 0xA9 is the second byte of the character; a cut inside one would leave 0xC3 last.
  EXPECT_EQ(static_cast<unsigned char>(kept.back()), 0xA9) << "ends after a whole character";
}

TEST_F(LogFileTest, NoRecordWritesANulByte) {
  // The lengths are given because a string made from a plain literal would end at its first NUL.
  // The second case passes through `one_line` and `write`, and its backslashes must not come out
  // doubled.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("key\0x", 5), "key\\0x"},
      {one_line(std::string("a\0\nb", 4)), "a\\0\\nb"},
      {std::string("\0", 1), "\\0"},
  };
  for (const auto& [message, written] : cases) {
    // Removing the file first leaves just this case's record to be read.
    std::filesystem::remove(folder_ / "orvia.log");
    configure_file(folder_, "orvia.log");
    warn(message);
    const std::string text = read_file(folder_ / "orvia.log");
    EXPECT_EQ(text.find('\0'), std::string::npos) << written;
    EXPECT_TRUE(text.ends_with("[WARN] " + written + "\n")) << text;
  }
}

TEST(OneLine, LineBreaksCannotStartRecords) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a\n[2026-01-01][00:00:00][app_lib][ERROR] forged",
       "a\\n[2026-01-01][00:00:00][app_lib][ERROR] forged"},
      {"cr\rlf\r\n", R"(cr\rlf\r\n)"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(one_line(in), out);
}

TEST(LogCapture, CollectsRecordsThatPassTheLevel) {
  ScopedLogCapture capture;
  warn("seen");
  debug("unseen");
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"[WARN] seen"});
  EXPECT_FALSE(enabled(Level::Debug));
  EXPECT_TRUE(enabled(Level::Info));
}

}  // namespace
}  // namespace orvia::log
