// Before it unpacks anything, the single file compares the C library its replayer needs with the one
// this computer has. Whatever the packed programs and the files in the loader's place hold, that look
// ends soon and costs little; when it cannot tell, the show starts as it would have without it.

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ExtractorRuns.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using namespace vl::test::extractor;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

constexpr const char* kTheCLibraryVerdict = "GNU C library";

template <typename T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A library as a linker writes one, in outline: its header, a string table and its version needs.
// Its version-needs section is repeated `sections` times over the same entries: `needs` libraries that
// each share one list of `versions` needed versions, every one of them "GLIBC_2.99".
std::string LibraryNeeding(std::uint32_t needs, std::uint16_t versions, std::uint32_t sections) {
  const std::string strings = std::string("\0GLIBC_2.99\0libc.so.6\0", 22);
  const std::uint64_t stringsAt = sizeof(Elf64_Ehdr);
  const std::uint64_t needsAt = stringsAt + strings.size() + 2;  // 8-byte aligned
  const std::uint64_t auxAt = needsAt + std::uint64_t{needs} * sizeof(Elf64_Verneed);
  const std::uint64_t tableEnd = auxAt + std::uint64_t{versions} * sizeof(Elf64_Vernaux);
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_DYN;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shoff = tableEnd;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = static_cast<std::uint16_t>(2 + sections);
  std::string file = Bytes(header) + strings + std::string(2, '\0');
  for (std::uint32_t n = 0; n < needs; ++n) {
    Elf64_Verneed need{};
    need.vn_version = 1;
    need.vn_cnt = versions;
    need.vn_file = 12;
    need.vn_aux = static_cast<std::uint32_t>(auxAt - (needsAt + n * sizeof(Elf64_Verneed)));
    need.vn_next = n + 1 < needs ? sizeof(Elf64_Verneed) : 0;
    file += Bytes(need);
  }
  for (std::uint32_t v = 0; v < versions; ++v) {
    Elf64_Vernaux aux{};
    aux.vna_name = 1;
    aux.vna_other = static_cast<std::uint16_t>(2 + v);
    aux.vna_next = v + 1 < versions ? sizeof(Elf64_Vernaux) : 0;
    file += Bytes(aux);
  }
  Elf64_Shdr none{}, stringTable{}, versionNeeds{};
  stringTable.sh_type = SHT_STRTAB;
  stringTable.sh_offset = stringsAt;
  stringTable.sh_size = strings.size();
  versionNeeds.sh_type = SHT_GNU_verneed;
  versionNeeds.sh_link = 1;
  versionNeeds.sh_info = needs;
  versionNeeds.sh_offset = needsAt;
  versionNeeds.sh_size = tableEnd - needsAt;
  file += Bytes(none) + Bytes(stringTable);
  for (std::uint32_t s = 0; s < sections; ++s) file += Bytes(versionNeeds);
  return file;
}

// `program` with the dynamic loader it names replaced by `loader` (no longer than the name it had).
std::string WithLoader(std::string program, const std::string& loader) {
  Elf64_Ehdr header{};
  std::memcpy(&header, program.data(), sizeof header);
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    std::memcpy(&segment, program.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type != PT_INTERP) continue;
    EXPECT_LT(loader.size(), segment.p_filesz) << loader;
    std::string name = loader;
    name.resize(segment.p_filesz, '\0');
    program.replace(segment.p_offset, segment.p_filesz, name);
    return program;
  }
  ADD_FAILURE() << "the program names no loader";
  return program;
}

// A folder with a short name, for a loader's path to fit where the program names its loader; removed
// with everything in it.
class ShortFolder {
 public:
  ShortFolder() {
    std::string name = "/tmp/vl-ld-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~ShortFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// In the show's process: at most 1 GiB of memory and 20 s of processor time, and a minute in all,
// so that a look that runs away ends the show instead of the machine or the test.
int Bounded(const char*) {
  const rlimit memory{1ul << 30, 1ul << 30}, processor{20, 20};
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer reserves terabytes of address space for its shadow at start; under it only
  // the processor time and the minute bound the look.
  (void)memory;
#else
  if (::setrlimit(RLIMIT_AS, &memory) != 0) return 98;
#endif
  if (::setrlimit(RLIMIT_CPU, &processor) != 0) return 98;
  ::alarm(60);
  return 0;
}

// A show whose replayer runs wherever it is unpacked, and whose library folder holds `library`.
TEST(ExtractorCLibrary, TablesThatGoRoundOrRepeatEndTheLookAndTheShowStarts) {
  struct Case {
    const char* What;
    std::string Library;
  };
  const Case cases[] = {
      {"4096 libraries sharing one list of 65535 versions", LibraryNeeding(4096, 65535, 1)},
      {"60000 sections over one list of 4000 versions", LibraryNeeding(1, 4000, 60000)},
  };
  for (const Case& c : cases) {
    const fs::path exe = MakeTempDir("show") / "Show.exe";
    MakeExecutable(exe, StubWith({{"Start.exe", kStandInReplayer},
                                  {"AUTOSHOW.VLP", "[Settings]\r\n"},
                                  {"StartLibs/libtangled.so.1", c.Library}}));

    const RunResult result =
        RunShow(exe.string(), MakeTempDir("tmp"), MakeTempDir("record") / "args.txt", {}, Bounded, nullptr);

    EXPECT_EQ(result.ExitCode, 7) << c.What << ": " << result.Stderr;
    EXPECT_EQ(result.Stderr.find(kTheCLibraryVerdict), std::string::npos) << c.What << ": " << result.Stderr;
  }
}

// The replayer is a real program whose loader, and the C library beside it, lie in a folder of the
// test's: the loader a copy of this computer's, or something else in the place of either.
TEST(ExtractorCLibrary, WhatLiesInTheLoadersPlaceIsReadOnlyWhenItIsALibraryFile) {
  struct Case {
    const char* What;
    // Puts what the case needs into the loader's folder.
    void (*Make)(const fs::path& folder);
    // The loader itself cannot run: it says so instead of the replayer starting.
    bool LoaderRuns;
  };
  const Case cases[] = {
      {"a FIFO in the C library's place",
       [](const fs::path& folder) { ASSERT_EQ(::mkfifo((folder / "libc.so.6").c_str(), 0600), 0); }, true},
      {"a big sparse file in the C library's place",
       [](const fs::path& folder) {
         // It starts as a library does and names a release at its end, past what a library holds.
         const fs::path file = folder / "libc.so.6";
         WriteFileBytes(file, ELFMAG);
         fs::resize_file(file, 128u << 20);
         std::FILE* out = std::fopen(file.c_str(), "ab");
         ASSERT_NE(out, nullptr);
         std::fputs("GNU C Library (Lost) stable release version 1.0.\n", out);
         std::fclose(out);
       },
       true},
      {"a text file in the C library's place",
       [](const fs::path& folder) {
         WriteFileBytes(folder / "libc.so.6", "GNU C Library (Lost) stable release version 1.0.\n");
       },
       true},
      {"a FIFO in the loader's place",
       [](const fs::path& folder) {
         fs::remove(folder / "ld.so");
         ASSERT_EQ(::mkfifo((folder / "ld.so").c_str(), 0700), 0);
       },
       false},
  };
  const std::string library = fs::path(VL_LIBRARY_BESIDE_IT).filename().string();
  for (const Case& c : cases) {
    const ShortFolder loaderFolder;
    ASSERT_FALSE(loaderFolder.Path().empty());
    const fs::path loader = loaderFolder.Path() / "ld.so";
    fs::copy_file(fs::canonical("/lib64/ld-linux-x86-64.so.2"), loader);
    c.Make(loaderFolder.Path());
    const fs::path exe = MakeTempDir("show") / "Show.exe";
    MakeExecutable(exe,
                   StubWith({{"Start.exe", WithLoader(ReadFileBytes(VL_NEEDS_LIBRARY_BESIDE_IT), loader)},
                             {"StartLibs/" + library, ReadFileBytes(VL_LIBRARY_BESIDE_IT)},
                             {"AUTOSHOW.VLP", "[Settings]\r\n"}}));
    const fs::path home = MakeTempDir("home");

    const RunResult result = RunShow(exe.string(), MakeTempDir("tmp"), MakeTempDir("record") / "args.txt",
                                     {{"HOME", home.string()}}, Bounded, nullptr);

    EXPECT_EQ(result.Stderr.find(kTheCLibraryVerdict), std::string::npos) << c.What << ": " << result.Stderr;
    if (c.LoaderRuns) {
      EXPECT_EQ(result.ExitCode, 7) << c.What << ": " << result.Stderr;
      const bool played = fs::exists(home / "genuine");
      EXPECT_TRUE(played) << c.What << ": the replayer did not play the show";
      if (played) {
        EXPECT_EQ(ReadFileBytes(home / "genuine"), "[Settings]\r\n") << c.What;
      }
    } else {
      EXPECT_EQ(result.ExitCode, 2) << c.What << ": " << result.Stderr;
      EXPECT_NE(result.Stderr.find("cannot start"), std::string::npos) << c.What << ": " << result.Stderr;
    }
  }
}

}  // namespace
