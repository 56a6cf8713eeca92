// The settings file: read once into memory, written through (or behind, on a thread of its own)
// by replacing the whole file, never through a planted link, never left empty or half-written by a full disk, and never read when it
// is not a small regular file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/settings/IniFile.h"
#include "support/DiskFull.h"
#include "support/TempDir.h"

namespace tess::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void put(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

/// Names in the folder, sorted.
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

/// Log lines since the last call that mention `what`.
int logLinesWith(const std::string& what) {
  int n = 0;
  for (const std::string& l : takeLogLines()) n += l.find(what) != std::string::npos;
  return n;
}

class SettingsFile : public ::testing::Test {
 protected:
  SettingsFile() {
    setLogToStderr(false);
    takeLogLines();
  }
  ~SettingsFile() override { setLogToStderr(true); }
  std::string path() const { return dir.file("configs.ini"); }
  TempDir dir;
};

TEST_F(SettingsFile, AFullDiskKeepsTheOldFileAndSaysSoOnce) {
  const std::string good = "[settings]\nperformance_question=0\nwater_count=8000\nsound=0\n";
  put(path(), good);
  IniFile ini(path());
  {
    DiskFullAfter full(16);
    EXPECT_FALSE(ini.writeNumber("settings", "water_count", 10000));
    EXPECT_FALSE(ini.writeNumber("settings", "water_flag", 288));
  }
  EXPECT_EQ(slurp(path()), good);
  EXPECT_EQ(logLinesWith("configs.ini"), 1);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"configs.ini"});  // no temporary file left
  EXPECT_EQ(ini.readNumber("settings", "water_count"), 10000);  // the session keeps its choice

  // Room again: the next write carries everything the session holds.
  EXPECT_TRUE(ini.writeNumber("settings", "graphics", 0));
  IniFile again(path());
  EXPECT_EQ(again.readNumber("settings", "water_count"), 10000);
  EXPECT_EQ(again.readNumber("settings", "water_flag"), 288);
  EXPECT_EQ(again.readNumber("settings", "sound"), 0);
  EXPECT_EQ(again.readNumber("settings", "graphics"), 0);
  {
    DiskFullAfter full(16);
    EXPECT_FALSE(ini.writeNumber("settings", "sound", 1));
  }
  EXPECT_EQ(logLinesWith("configs.ini"), 1);  // a new failure after a success is told again
}

TEST_F(SettingsFile, WrittenBehindTheWriterGoesOnAndTheFileGetsTheLastText) {
  const std::string good = "[settings]\nperformance_question=0\nwater_count=8000\n";
  put(path(), good);
  {
    IniFile ini(path());
    ini.writeBehind();
    // A full disk: the writes return before the disk has answered, so the failure is told by the
    // flush that waits for it, once, and the old file stays whole.
    {
      DiskFullAfter full(16);
      EXPECT_TRUE(ini.writeNumber("settings", "water_count", 10000));
      EXPECT_EQ(logLinesWith("configs.ini"), 0);
      EXPECT_FALSE(ini.flush());
      EXPECT_FALSE(ini.writeNumber("settings", "sound", 0));  // the last write failed
      EXPECT_FALSE(ini.flush());
    }
    EXPECT_EQ(logLinesWith("configs.ini"), 1);
    EXPECT_EQ(slurp(path()), good);
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"configs.ini"});
    // Room again: a burst of writes ends with the file holding the last of each key.
    for (int k = 1; k <= 50; ++k) ini.writeNumber("settings", "water_count", 2000 * k);
    ini.writeNumber("settings", "graphics", 0);
    EXPECT_TRUE(ini.flush());
    IniFile read(path());
    EXPECT_EQ(read.readNumber("settings", "water_count"), 100000);
    EXPECT_EQ(read.readNumber("settings", "sound"), 0);
    EXPECT_EQ(read.readNumber("settings", "graphics"), 0);
    // The file's end waits for what is still to be written.
    ini.writeNumber("settings", "graphics", 1);
  }
  EXPECT_EQ(IniFile(path()).readNumber("settings", "graphics"), 1);
  EXPECT_EQ(logLinesWith("configs.ini"), 0);
}

TEST_F(SettingsFile, PlantedLinksAreNeverWrittenThrough) {
  const std::string victim = dir.file("victim.txt");
  put(victim, "precious\n");
  put(path(), "[settings]\nsound=0\n");
  // Where a temporary file of a fixed name would go, and the settings file itself as a link.
  for (const char* name : {"configs.ini.tmp", "configs.ini~", "configs.ini.new"}) fs::create_symlink(victim, dir.file(name));
  IniFile ini(path());
  ASSERT_TRUE(ini.writeNumber("settings", "water_count", 4000));
  EXPECT_EQ(slurp(victim), "precious\n");
  EXPECT_EQ(IniFile(path()).readNumber("settings", "water_count"), 4000);

  fs::remove(path());
  fs::create_symlink(victim, path());
  IniFile linked(path());
  ASSERT_TRUE(linked.writeNumber("settings", "sound", 1));
  EXPECT_EQ(slurp(victim), "precious\n");
  EXPECT_FALSE(fs::is_symlink(path()));  // the link itself was replaced by the new file
  EXPECT_EQ(IniFile(path()).readNumber("settings", "sound"), 1);
  EXPECT_EQ(listing(dir.path()).size(), 5u);  // the three links, the victim, the settings: nothing more
}

TEST_F(SettingsFile, OnlyASmallRegularFileIsRead) {
  const std::string keyLine = "[settings]\nwater_count=8000\n";
  struct Case {
    const char* name;
    void (*make)(const std::string& path, const std::string& keyLine);
    bool writable;  ///< a later write can replace it
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }, false},
      {"a pipe", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0600); }, true},
      {"a device", [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); }, true},
      {"a file over 1 MB",
       [](const std::string& p, const std::string& line) { put(p, line + std::string(IniFile::kMaxBytes, '#')); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(path(), ec);
    c.make(path(), keyLine);
    IniFile ini(path());
    EXPECT_FALSE(ini.readNumber("settings", "water_count").has_value());
    EXPECT_EQ(logLinesWith("configs.ini not read"), 1);
    EXPECT_EQ(ini.writeNumber("settings", "sound", 0), c.writable);
    if (c.writable) EXPECT_EQ(slurp(path()), "[settings]\nsound = 0\n");
    else EXPECT_TRUE(fs::is_directory(path()));
    takeLogLines();
  }
  // Just under the limit is read.
  put(path(), keyLine + std::string(IniFile::kMaxBytes - keyLine.size(), '#'));
  EXPECT_EQ(IniFile(path()).readNumber("settings", "water_count"), 8000);
}

TEST_F(SettingsFile, ReadOnceAtOpeningAndWrittenThroughFromMemory) {
  put(path(), "[settings]\nwater_count=8000\n");
  IniFile ini(path());
  put(path(), "[settings]\nwater_count=2000\nsound=0\n");  // changed behind the game's back
  fs::remove(path());
  EXPECT_EQ(ini.readNumber("settings", "water_count"), 8000);
  EXPECT_FALSE(ini.readNumber("settings", "sound").has_value());
  ASSERT_TRUE(ini.writeNumber("settings", "graphics", 0));
  EXPECT_EQ(slurp(path()), "[settings]\nwater_count = 8000\ngraphics = 0\n");
}

TEST_F(SettingsFile, AWriteKeepsEveryKeyTheParserHolds) {
  // Comments, other sections and unknown keys come back; what the parser cannot hold does not:
  // the line without '=', the first of two duplicates, everything after the NUL byte.
  put(path(), std::string("; tuned by hand\n[settings]\nwater_count=6000\nsound=0\nno equals sign here\n"
                          "water_count=8000\nterrainTexture=76\n[other]\nkeep=me\n") +
                  std::string(1, '\0') + "[settings]\ngraphics=0\n");
  IniFile ini(path());
  EXPECT_EQ(ini.readNumber("settings", "water_count"), 8000);
  EXPECT_FALSE(ini.readNumber("settings", "graphics").has_value());
  ASSERT_TRUE(ini.writeNumber("settings", "water_flag", 320));
  EXPECT_EQ(slurp(path()),
            "; tuned by hand\n\n\n[settings]\nwater_count = 8000\nsound = 0\nterrainTexture = 76\nwater_flag = 320\n\n\n"
            "[other]\nkeep = me\n");
}

}  // namespace
}  // namespace tess::test
