#include "device/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Windows names its files in UTF-16: each UTF-8 name goes there and back.
TEST(Utf16, NamesGoToUtf16AndBack) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"C:\\Kinetra\\data", u"C:\\Kinetra\\data"},
      {"C:\\Mis Programas \u00e9\\", u"C:\\Mis Programas \u00e9\\"},
      {"C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b",
       u"C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b"},
      {"\u20ac \u4e2d", u"\u20ac \u4e2d"},  // three bytes each
      {"a\U0001F600b", u"a\U0001F600b"},    // a surrogate pair
      {"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device::Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(device::Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, MalformedTextBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"a\x82"
       "b",
       u"a\uFFFDb"},                    // a CP437 byte, no UTF-8
      {"\xC3", u"\uFFFD"},              // cut short
      {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},      // a surrogate in UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(device::Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
  // Unpaired surrogates from UTF-16.
  EXPECT_EQ(device::Utf8FromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "\uFFFDx");
  EXPECT_EQ(device::Utf8FromUtf16(u"x" + std::u16string(1, char16_t(0xDC00))), "x\uFFFD");
}

TEST(Utf8Arguments, WideArgumentsArriveAsUtf8) {
  const wchar_t* argv[] = {L"kinetra.exe", L"--data",
                           L"C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b \u00e9"};
  const std::vector<std::string> args = device::Utf8Arguments(3, argv);
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "kinetra.exe");
  EXPECT_EQ(args[1], "--data");
  EXPECT_EQ(args[2], "C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b \u00e9");
}

// A folder with a non-ASCII name is entered, and a file in it opened and
// looked at, through the same calls that take Windows' wide names.
TEST(FileSystem, OpensAndEntersNonAsciiNames) {
  namespace fs = std::filesystem;
  const std::string before = device::CurrentDirectory();
  ASSERT_FALSE(before.empty());
  const std::string dir =
      (fs::temp_directory_path() / ("kinetra-fs-" + std::to_string(::getpid()))).string() +
      "/Programas \u00e9 \u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b";
  fs::create_directories(device::PathFromUtf8(dir));
  EXPECT_EQ(device::Utf8FromPath(device::PathFromUtf8(dir)), dir);
  const std::string file = dir + "/\u00e9t\u00e9.txt";
  std::FILE* out = device::OpenStdioFile(file, "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("x\r\n", out);
  std::fclose(out);
  device::FileStatus status;
  ASSERT_TRUE(device::StatusOf(file, status));
  EXPECT_TRUE(status.regular);
  EXPECT_EQ(status.size, 3);
  ASSERT_TRUE(device::StatusOf(dir, status));
  EXPECT_FALSE(status.regular);
  const int fd = device::OpenForReading(file);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_LT(device::OpenForReading(dir + "/missing"), 0);
  // The folder's entries, by their UTF-8 names ("." and ".." left out).
  fs::create_directories(device::PathFromUtf8(dir + "/es"));
  std::vector<std::string> entries = device::DirectoryEntries(dir);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"es", "\u00e9t\u00e9.txt"}));
  EXPECT_TRUE(device::DirectoryEntries(dir + "/missing").empty());
  EXPECT_TRUE(device::DirectoryEntries(file).empty());
  std::error_code error;
  device::EnterDirectory(dir, error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(device::CurrentDirectory(), dir);
  // One full name for a file however it is named; none for a missing one.
  const std::string full = device::FullName(file);
  EXPECT_FALSE(full.empty());
  EXPECT_EQ(device::FullName("\u00e9t\u00e9.txt"), full);
  EXPECT_EQ(device::FullName(dir + "/es/../\u00e9t\u00e9.txt"), full);
  EXPECT_EQ(device::FullName("missing"), "");
  device::EnterDirectory(before, error);
  EXPECT_FALSE(error);
  device::EnterDirectory(dir + "/missing", error);
  EXPECT_TRUE(error);
  fs::remove_all(fs::temp_directory_path() / ("kinetra-fs-" + std::to_string(::getpid())), error);
}

}  // namespace
