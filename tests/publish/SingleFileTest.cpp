/*
 * Checks the single-file show format from both ends: PackSingleFile writes the stub followed by a
 * payload, and ParsePayload reads one back and refuses malformed or hostile images. The payload
 * is, for each packed file, a 32-bit name length, the name, a 32-bit content size and the content,
 * followed by a check word (the XOR of every name length and content size) and then the stub size.
 * Tests build expected bytes with U32 and ImageBuilder, so both sides share AppendUInt32's byte
 * order. Other tests cover AUTORUN.INF handling, the private work folders of a run and how they
 * are removed, and PrintableText's escaping in error messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ForeignLinks.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "pool/kestroEssentials.h"
#include "publish/SingleFileFormat.h"
#include "publish/SingleFileOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// Goes through the library's own encoder, so expected images match the format's byte order without
// this file assuming one.
std::string U32(std::uint32_t value) {
  std::string out;
  vl::singlefile::AppendUInt32(out, value);
  return out;
}

// Sorted because directory_iterator gives no fixed order, so comparisons against a one-name vector
// stay stable.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SingleFileOutput, PackedBytesFollowTheLayout) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path stub = MakeTempDir("elements") / "Extractor.exe";
  WriteFileBytes(stub, "STUB");
  const std::string picture(100, 'p');
  WriteFileBytes(work / "a.jpg", picture);
  WriteFileBytes(work / "Slide.BMP", "seven!!");

  // Files are packed in byte order of their names, so "Slide.BMP" (capital S, 0x53) comes before
  // "a.jpg" (0x61).
  const std::string exe = PackSingleFile(stub.string(), work.string(), dest.string(), "Show.exe");

  EXPECT_EQ(exe, (dest / "Show.exe").string());
  // Check word is the XOR of name lengths and sizes: 9, 7, 5 and 100; XOR ignores order. The last
  // word is the stub size, 4 for "STUB".
  const std::string expected = "STUB" + U32(9) + "Slide.BMP" + U32(7) + "seven!!" + U32(5) + "a.jpg" +
                               U32(100) + picture + U32(5 ^ 100 ^ 9 ^ 7) + U32(4);
  EXPECT_EQ(ReadFileBytes(exe), expected);
  struct stat info {};
  ASSERT_EQ(::stat(exe.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // The output is written under another name and then renamed into place, or written in place;
  // either way only Show.exe may remain.
  EXPECT_EQ(Listing(dest), std::vector<std::string>{"Show.exe"}) << "no temporary file is left";

  // Parsing the bytes the packer was expected to write ties the two sides together: Offset indexes
  // the whole image, stub included.
  const auto parsed = vl::singlefile::ParsePayload(expected);
  ASSERT_TRUE(parsed.Ok) << parsed.Error;
  ASSERT_EQ(parsed.Files.size(), 2u);
  EXPECT_EQ(parsed.Files[1].Name, "a.jpg");
  EXPECT_EQ(expected.substr(parsed.Files[1].Offset, parsed.Files[1].Size), picture);
}

TEST(SingleFileOutput, EmptyWorkFolderGivesStubAndTrailer) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path stub = MakeTempDir("elements") / "Extractor.exe";
  WriteFileBytes(stub, "0123456789");
  const std::string exe = PackSingleFile(stub.string(), work.string(), dest.string(), "Empty.exe");
  // With no files the check word is 0 (an empty XOR) and the trailer still records the 10-byte
  // stub.
  EXPECT_EQ(ReadFileBytes(exe), "0123456789" + U32(0) + U32(10));
}

TEST(SingleFileOutput, AutorunFileIsCopiedBesideAndFoldersAndLinksAreSkipped) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path outside = MakeTempDir("outside");
  const fs::path stub = MakeTempDir("elements") / "Extractor.exe";
  WriteFileBytes(stub, "S");
  WriteFileBytes(work / "AUTORUN.INF", "[Autorun]\r\nOpen=\"Show.exe\"\r\n");
  WriteFileBytes(work / "x", "1");
  fs::create_directory(work / "sub");
  WriteFileBytes(outside / "secret", "do not pack");
  fs::create_symlink(outside / "secret", work / "link");
  WriteFileBytes(dest / "Other show.exe", "kept");

  const std::string exe = PackSingleFile(stub.string(), work.string(), dest.string(), "Show.exe");

  // Only "x" is packed: AUTORUN.INF stays out of the payload, and the folder and the link to the
  // outside file are skipped. The check is 1 ^ 1 = 0.
  EXPECT_EQ(ReadFileBytes(exe), "S" + U32(1) + "x" + U32(1) + "1" + U32(1 ^ 1) + U32(1));
  EXPECT_EQ(ReadFileBytes(dest / "AUTORUN.INF"), "[Autorun]\r\nOpen=\"Show.exe\"\r\n");
  // Other files already in the destination are left as they are.
  EXPECT_EQ(ReadFileBytes(dest / "Other show.exe"), "kept");
}

TEST(SingleFileOutput, TheAutorunFileIsNotWrittenThroughAnotherUsersLinkInASharedFolder) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("shared") / "show";
  vl::test::MakeSharedFolder(dest);
  const fs::path victim = MakeTempDir("victim") / "notes.txt";
  WriteFileBytes(victim, "the victim's own file");
  // Another user's link stands where AUTORUN.INF would be copied; writing through it would
  // overwrite the victim's file.
  vl::test::PlantForeignLink(victim, dest / "AUTORUN.INF");
  const fs::path stub = MakeTempDir("elements") / "Extractor.exe";
  WriteFileBytes(stub, "S");
  WriteFileBytes(work / "AUTORUN.INF", "[Autorun]\r\nOpen=\"Show.exe\"\r\n");

  try {
    PackSingleFile(stub.string(), work.string(), dest.string(), "Show.exe");
    ADD_FAILURE() << "the autorun file went through the link";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + (dest / "AUTORUN.INF").string() + "\" is a symbolic link"),
              std::string::npos)
        << e.what();
  }
  // Whether or not the expected exception came, the file at the end of the link must be unchanged.
  EXPECT_EQ(ReadFileBytes(victim), "the victim's own file");
}

TEST(SingleFileOutput, FailuresLeaveTheOldExecutableAndNoPartialFile) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path stub = MakeTempDir("elements") / "Extractor.exe";
  WriteFileBytes(dest / "Show.exe", "old");

  // The stub file does not exist yet, so opening it fails before anything is written.
  EXPECT_THROW(PackSingleFile(stub.string(), work.string(), dest.string(), "Show.exe"), EFOpenError);

  WriteFileBytes(stub, "S");
  // A name with a backslash is refused at packing time, matching the "separator" refusal
  // ParsePayload gives for such a name.
  WriteFileBytes(work / "back\\slash", "refused by the stub");
  EXPECT_THROW(PackSingleFile(stub.string(), work.string(), dest.string(), "Show.exe"), EFCreateError);

  fs::remove(work / "back\\slash");
  // A work folder that does not exist is an open failure, not an empty show.
  EXPECT_THROW(PackSingleFile(stub.string(), (work / "missing").string(), dest.string(), "Show.exe"),
               EFOpenError);

  // None of the three failures touched the old executable or left a partial file beside it.
  EXPECT_EQ(ReadFileBytes(dest / "Show.exe"), "old");
  EXPECT_EQ(Listing(dest), std::vector<std::string>{"Show.exe"});
}

// The packer writes no show that its extractor would refuse for its number of files, and refuses it
// before packing any.
TEST(SingleFileOutput, AShowOfMoreFilesThanTheExtractorTakesIsNotPacked) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path stub = MakeTempDir("elements") / "Extractor.exe";
  WriteFileBytes(stub, "S");
  WriteFileBytes(dest / "Show.exe", "old");
  // One more file than kMaxFiles; the expected message shows kMaxFiles as 65536.
  for (std::size_t i = 0; i <= vl::singlefile::kMaxFiles; ++i)
    WriteFileBytes(work / ("f" + std::to_string(i)), "");

  try {
    PackSingleFile(stub.string(), work.string(), dest.string(), "Show.exe");
    ADD_FAILURE() << "packed";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 65536 files"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFileBytes(dest / "Show.exe"), "old");
  EXPECT_EQ(Listing(dest), std::vector<std::string>{"Show.exe"});
}

TEST(SingleFileOutput, AutorunFile) {
  struct Case {
    const char* Exe;
    const char* Expected;
  };
  const Case cases[] = {{"Start.exe", "[Autorun]\r\nOpen=\"Start.exe\"\r\n"},
                        {"My_trip.exe", "[Autorun]\r\nOpen=\"My_trip.exe\"\r\n"}};
  const fs::path dest = MakeTempDir("dest");
  // The old file is longer than any new one, so the test catches a write that does not truncate.
  WriteFileBytes(dest / "AUTORUN.INF", "an old autorun file that is longer than the new one");
  for (const Case& c : cases) {
    WriteAutorunInf(dest.string(), c.Exe);
    EXPECT_EQ(ReadFileBytes(dest / "AUTORUN.INF"), c.Expected);
  }
}

TEST(SingleFileOutput, EachRunHasItsOwnPrivateWorkFolderRemovedWithIt) {
  const std::string temp = ksEssentials().TempDir();
  std::string firstPath;
  {
    // Each work folder exists for the object's lifetime and is removed with it, contents included.
    const TSingleFileWorkFolder first;
    const TSingleFileWorkFolder second;
    firstPath = first.Path();
    EXPECT_NE(first.Path(), second.Path());
    for (const TSingleFileWorkFolder* work : {&first, &second}) {
      EXPECT_EQ(fs::path(work->Path()).parent_path(), fs::path(temp).parent_path());
      EXPECT_EQ(fs::path(work->Path())
                    .filename()
                    .string()
                    .rfind("VellumarkSingleFileWork-" + std::to_string(::getpid()) + "-", 0),
                0u)
          << work->Path();
      EXPECT_TRUE(fs::is_empty(work->Path()));
      // Exactly owner read, write and execute (0700): no group or other bits.
      EXPECT_EQ(fs::status(work->Path()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    WriteFileBytes(fs::path(first.Path()) / "Slide001.JPG", "a show");
    // A folder holding a file and a directory link must still be removed whole when the object
    // goes out of scope.
    fs::create_directory_symlink(MakeTempDir("outside"), fs::path(first.Path()) / "linked");
  }
  EXPECT_FALSE(fs::exists(firstPath));
  EXPECT_TRUE(fs::is_empty(temp)) << "no work folder stays";
}

TEST(SingleFileOutput, WorkFoldersOfEndedRunsAreRemoved) {
  const fs::path temp = ksEssentials().TempDir();
  // A process id known to belong to no running process, so its work folder counts as left by a
  // dead run.
  const std::string dead = std::to_string(vl::test::EndedProcessId());
  const fs::path ended = temp / ("VellumarkSingleFileWork-" + dead + "-a1B2c3");
  // Only the name form prefix, dead pid, dash, suffix is removed; a live pid, a missing suffix or
  // another prefix is kept.
  const fs::path kept[] = {
      temp / ("VellumarkSingleFileWork-" + std::to_string(::getpid()) + "-a1B2c3"),  // a run going on
      temp / ("VellumarkSingleFileWork-" + dead),                                    // not our name
      temp / ("DtaSdr34x-" + dead + "-a1B2c3"),
  };
  for (const fs::path& folder : kept) fs::create_directories(folder);
  WriteFileBytes(ended / "Slide001.JPG", "left by a killed run");

  // The return value counts removed folders, here just the one holding a file.
  EXPECT_EQ(RemoveDeadSingleFileWorkFolders(temp.string()), 1);
  EXPECT_FALSE(fs::exists(ended));
  for (const fs::path& folder : kept) EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

// A whole executable in the layout, built by hand so that tests can break every part of it.
struct ImageBuilder {
  // Six bytes, which is why hand-built images below end with a stub size of 6.
  std::string Stub = "#!stub";
  std::vector<std::pair<std::string, std::string>> Files;
  // When set, the low bit of the check word is flipped so only the check fails.
  bool CorruptCheck = false;
  std::string Build() const {
    std::string image = Stub;
    std::uint32_t check = 0;
    for (const auto& [name, content] : Files) {
      image += U32(static_cast<std::uint32_t>(name.size())) + name +
               U32(static_cast<std::uint32_t>(content.size())) + content;
      check ^= static_cast<std::uint32_t>(name.size()) ^ static_cast<std::uint32_t>(content.size());
    }
    // The trailer mirrors PackSingleFile: check word, then stub size.
    return image + U32(CorruptCheck ? check ^ 1 : check) + U32(static_cast<std::uint32_t>(Stub.size()));
  }
};

TEST(SingleFilePayload, HostilePayloadsAreRefused) {
  const std::string good = ImageBuilder{"#!stub", {{"Start.exe", "x"}, {"AUTOSHOW.VLP", "[S]"}}}.Build();
  ASSERT_TRUE(vl::singlefile::ParsePayload(good).Ok);

  struct Case {
    const char* What;
    std::string Image;
    const char* Error;
  };
  // A name length near 2^32 must be caught as past the end, not wrap round when added to the
  // offset.
  std::string hugeName = "#!stub" + U32(0xFFFFFFF0u) + "abc";
  hugeName += U32(0) + U32(6);
  // The check word is right here (1 ^ 0x7FFFFFFF), so the only fault is a size running past the
  // data.
  std::string hugeSize = "#!stub" + U32(1) + "a" + U32(0x7FFFFFFFu);
  hugeSize += U32(1 ^ 0x7FFFFFFFu) + U32(6);
  // Only two bytes of a name length come before the trailer, so the entry header itself is cut.
  std::string cutHeader = "#!stub" + std::string("\x01\x00", 2);
  cutHeader += U32(0) + U32(6);
  // The stub size is replaced by the whole image's length, leaving no room for payload and
  // trailer.
  std::string stubPastEnd = good.substr(0, good.size() - 4) + U32(static_cast<std::uint32_t>(good.size()));
  // The "dot" case is matched by the same text as the parent cases.
  const Case cases[] = {
      {"parent", ImageBuilder{"#!", {{"..", "x"}}}.Build(), "\"..\""},
      {"dot", ImageBuilder{"#!", {{".", "x"}}}.Build(), "\"..\""},
      {"parent first", ImageBuilder{"#!", {{"../evil", "x"}}}.Build(), "\"..\""},
      {"parent inside", ImageBuilder{"#!", {{"StartLibs/../../evil", "x"}}}.Build(), "\"..\""},
      {"absolute", ImageBuilder{"#!", {{"/tmp/evil", "x"}}}.Build(), "absolute"},
      {"empty part", ImageBuilder{"#!", {{"StartLibs//evil", "x"}}}.Build(), "empty folder part"},
      {"trailing slash", ImageBuilder{"#!", {{"StartLibs/", "x"}}}.Build(), "empty"},
      {"backslash", ImageBuilder{"#!", {{"..\\evil", "x"}}}.Build(), "separator"},
      {"empty name", ImageBuilder{"#!", {{"", "x"}}}.Build(), "empty"},
      {"control", ImageBuilder{"#!", {{"a\nb", "x"}}}.Build(), "control"},
      {"long name", ImageBuilder{"#!", {{std::string(256, 'n'), "x"}}}.Build(), "255"},
      {"duplicate", ImageBuilder{"#!", {{"Start.exe", "a"}, {"Start.exe", "b"}}}.Build(), "twice"},
      {"check word", ImageBuilder{"#!", {{"Start.exe", "a"}}, true}.Build(), "check word"},
      {"name past end", hugeName, "past the end"},
      {"size past end", hugeSize, "past the end"},
      {"cut entry", cutHeader, "past the end"},
      {"stub past end", stubPastEnd, "stub size"},
      {"too short", "abc", "too short"},
      {"nine folders deep", ImageBuilder{"#!", {{"a/b/c/d/e/f/g/h/i/evil", "x"}}}.Build(), "8 folders deep"},
      {"file where a folder goes", ImageBuilder{"#!", {{"sub", "x"}, {"sub/evil", "x"}}}.Build(),
       "packed file 2 \"sub/evil\": its folder is packed file 1"},
      {"folder where a file goes",
       ImageBuilder{"#!", {{"sub/deeper/evil", "x"}, {"sub/deeper", "x"}}}.Build(),
       "packed file 2 \"sub/deeper\": the name is the folder of packed file 1"},
  };
  // Each refusal must return no files at all, not a list up to the bad entry.
  for (const Case& c : cases) {
    const auto result = vl::singlefile::ParsePayload(c.Image);
    EXPECT_FALSE(result.Ok) << c.What;
    EXPECT_TRUE(result.Files.empty()) << c.What;
    EXPECT_NE(result.Error.find(c.Error), std::string::npos) << c.What << ": " << result.Error;
  }
}

// Whether `text` shows nothing but printable characters: no C0 or C1 control, no DEL, valid UTF-8.
bool IsPrintable(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch == 0x7F) return false;
    if (ch < 0x80) continue;
    // Lead byte sets the sequence length: F0 and up 4, E0 and up 3, C2 and up 2; continuation
    // bytes 80 to BF and the overlong leads C0 and C1 give 0 and fail.
    std::size_t length = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 ? 2 : 0;
    // A sequence cut off by the end of the text is not printable.
    if (length == 0 || i + length > text.size()) return false;
    // C2 followed by 80 to 9F is a C1 control written in UTF-8; index i + 1 is in range since
    // length 2 passed the check above.
    if (ch == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    // Skips the continuation bytes; the loop's ++i moves past the lead byte.
    i += length - 1;
  }
  return true;
}

TEST(SingleFilePayload, RefusalsNameThePackedFileWithItsBytesEscaped) {
  struct Case {
    const char* What;
    std::string Image;
    const char* Named;
  };
  // The split literal "\xC2\x9B" "2J" stops the hex escape from swallowing the 2. Expected texts
  // show each byte outside printable UTF-8 as \xHH and a backslash as two, so an escaped byte
  // cannot be mistaken for a literal one.
  const Case cases[] = {
      {"raw C1 bytes", ImageBuilder{"#!", {{"Start.exe", "x"}, {"a\x85\x9B", "1"}}}.Build(),
       "packed file 2 \"a\\x85\\x9B\" is refused: file name with a control character"},
      {"C1 written in UTF-8",
       ImageBuilder{"#!",
                    {{"Start.exe", "x"},
                     {"\xC2\x9B"
                      "2J",
                      "1"}}}
           .Build(),
       "packed file 2 \"\\xC2\\x9B2J\" is refused: file name with a control character"},
      {"an escape sequence", ImageBuilder{"#!", {{"Start.exe", "x"}, {"\x1B]0;owned\x07", "x"}}}.Build(),
       "packed file 2 \"\\x1B]0;owned\\x07\" is refused: file name with a control character"},
      {"DEL", ImageBuilder{"#!", {{"a\x7F", "x"}}}.Build(), "packed file 1 \"a\\x7F\""},
      {"invalid UTF-8 as a folder", ImageBuilder{"#!", {{"\xFF\xC0", "x"}, {"\xFF\xC0/evil", "x"}}}.Build(),
       "packed file 2 \"\\xFF\\xC0/evil\": its folder is packed file 1"},
      {"a backslash", ImageBuilder{"#!", {{"..\\evil", "x"}}}.Build(),
       "packed file 1 \"..\\\\evil\" is refused"},
      {"valid UTF-8, twice",
       ImageBuilder{"#!", {{"Z\xC3\xBCrich.jpg", "1"}, {"Z\xC3\xBCrich.jpg", "2"}}}.Build(),
       "packed file 2 \"Z\xC3\xBCrich.jpg\""},
      {"a name past the end", "#!" + U32(40) + "Show\x9B" + U32(0) + U32(2),
       "packed file 1 \"Show\\x9B\": its name runs past"},
      {"a very long name", ImageBuilder{"#!", {{std::string(70000, '\x85'), "x"}}}.Build(), "(70000 bytes)"},
  };
  // Every message must be printable and under 1500 bytes; the 70000-byte name is cut down and its
  // length is stated.
  for (const Case& c : cases) {
    const auto result = vl::singlefile::ParsePayload(c.Image);

    EXPECT_FALSE(result.Ok) << c.What;
    EXPECT_NE(result.Error.find(c.Named), std::string::npos) << c.What << ": " << result.Error;
    EXPECT_TRUE(IsPrintable(result.Error)) << c.What << ": " << result.Error;
    EXPECT_LT(result.Error.size(), 1500u) << c.What;
  }
}

// Files are named "0" to "65536", one more than kMaxFiles, so the 65537th, named "65536", is the
// first refused; dropping it gives a show that is accepted.
TEST(SingleFilePayload, AShowOfTooManyFilesIsRefusedAtTheFirstOneTooMany) {
  std::vector<std::pair<std::string, std::string>> files;
  for (std::size_t i = 0; i <= vl::singlefile::kMaxFiles; ++i) files.emplace_back(std::to_string(i), "");
  std::vector<std::pair<std::string, std::string>> allowed(files.begin(), files.end() - 1);

  const auto refused = vl::singlefile::ParsePayload(ImageBuilder{"#!", files}.Build());
  const auto accepted = vl::singlefile::ParsePayload(ImageBuilder{"#!", allowed}.Build());

  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Error, "packed file 65537 \"65536\": the show holds more than 65536 files");
  EXPECT_TRUE(accepted.Ok) << accepted.Error;
}

TEST(SingleFilePayload, PrintableTextEscapesWhatATerminalWouldObey) {
  // No-break space C2 A0 and the euro sign are kept as valid printable UTF-8; overlong, surrogate
  // and cut sequences are escaped byte by byte.
  const std::pair<std::string, std::string> cases[] = {
      {"plain.jpg", "plain.jpg"},
      {"tab\there", "tab\\x09here"},
      {"\x1B[2J", "\\x1B[2J"},
      {"del\x7F", "del\\x7F"},
      {"raw\x80\x9F", "raw\\x80\\x9F"},
      {"c1\xC2\x85", "c1\\xC2\\x85"},
      {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},
      {"\xE2\x82\xAC euro", "\xE2\x82\xAC euro"},
      {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
      {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
      {"cut\xE2\x82", "cut\\xE2\\x82"},
      {"back\\slash", "back\\\\slash"},
  };
  // The expected text is printed so a failing case can be told apart.
  for (const auto& [in, out] : cases) EXPECT_EQ(vl::singlefile::PrintableText(in), out) << out;
}

TEST(SingleFilePayload, FilesInFoldersKeepTheirRelativeNames) {
  const std::string image =
      ImageBuilder{"#!stub", {{"Start.exe", "x"}, {"StartLibs/plugins/platforms/libqxcb.so", "plugin"}}}
          .Build();

  // Names with slashes are kept as relative paths within the limits the hostile cases test.
  const auto result = vl::singlefile::ParsePayload(image);

  ASSERT_TRUE(result.Ok) << result.Error;
  ASSERT_EQ(result.Files.size(), 2u);
  EXPECT_EQ(result.Files[1].Name, "StartLibs/plugins/platforms/libqxcb.so");
  EXPECT_EQ(image.substr(result.Files[1].Offset, result.Files[1].Size), "plugin");
}

TEST(SingleFilePayload, EmptyPayloadAfterTheStubIsAValidShowOfNoFiles) {
  // The stub size 4 comes from the trailer, and a check word of 0 fits an empty payload.
  const auto result = vl::singlefile::ParsePayload("stub" + U32(0) + U32(4));
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(result.StubSize, 4u);
  EXPECT_TRUE(result.Files.empty());
}

}  // namespace
