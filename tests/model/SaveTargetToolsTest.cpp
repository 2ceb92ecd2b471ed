// The tools that write a file, run as a user runs them onto a name that holds a FIFO or a device
// node: the node stays what it was, nothing else appears beside it, and the tool says why it wrote
// nothing. Renamed over, a device would become a plain file and every program that writes to it
// would fail afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "FifoTraps.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

enum class Node { Fifo, Device };

struct ToolCase {
  const char* name;
  const char* program;
  // The arguments that write `out`, reading what lies in `in` (a folder with the fixtures).
  QStringList (*args)(const QString& in, const QString& out);
};

// One frame of 80 x 60 with a red background.
constexpr const char* kShow =
    "[Nodes]\nCount=1\n\n[Nodes0]\nKind=10\nObjectCount=1\n\n"
    "[Nodes0 Object0]\nType=3\nWidth=80\nHeight=60\nSolid=1\nIsBackground=1\nBkgColor=255\n\n"
    "[Settings]\nVersion=3\nInheritFrameSize=0\nFrameWidth=80\nFrameHeight=60\n";

const ToolCase kTools[] = {
    {"ProjectRoundTrip", VL_PROJECT_ROUNDTRIP_PROGRAM,
     [](const QString& in, const QString& out) {
       return QStringList{in + "/show.VLP", out};
     }},
    {"RenderFrame", VL_RENDER_FRAME_PROGRAM,
     [](const QString& in, const QString& out) {
       return QStringList{in + "/show.VLP", "--node", "0", "--out", out};
     }},
    {"TransitionSheet", VL_TRANSITION_SHEET_PROGRAM,
     [](const QString&, const QString& out) {
       return QStringList{"--id", "1600", "--out", out};
     }},
    {"GfxConvert", VL_GFX_PROGRAM,
     [](const QString& in, const QString& out) {
       return QStringList{"convert", in + "/a.jpg", out};
     }},
};

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

struct Outcome {
  bool finished = false;
  int exitCode = -1;
  std::string err;
};

Outcome RunTool(const ToolCase& tool, const fs::path& in, const fs::path& out) {
  QProcess process;
  const fs::path runtime = vl::test::MakeTempDir("runtime");
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  process.setProcessEnvironment(environment);
  process.start(QString::fromUtf8(tool.program),
                tool.args(QString::fromStdString(in.string()), QString::fromStdString(out.string())));
  Outcome outcome;
  outcome.finished = process.waitForFinished(60000);
  if (!outcome.finished) {
    process.kill();
    process.waitForFinished();
  }
  outcome.exitCode = process.exitCode();
  outcome.err = process.readAllStandardError().toStdString();
  return outcome;
}

class SaveTargetToolsTest : public testing::TestWithParam<std::tuple<ToolCase, Node>> {};

TEST_P(SaveTargetToolsTest, ANodeUnderTheNameStaysAndTheToolSaysWhy) {
  const auto& [tool, node] = GetParam();
  if (node == Node::Device && ::geteuid() != 0) GTEST_SKIP() << "only root may make a device node (mknod)";
  const fs::path in = vl::test::MakeTempDir("in");
  vl::test::WriteFileBytes(in / "show.VLP", kShow);
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString((in / "a.jpg").string()), "JPEG"));

  const fs::path folder = vl::test::MakeTempDir("out");
  const fs::path out = folder / (std::string(tool.name) == "GfxConvert" ? "x.bmp" : "out.png");
  // The device is the null device's twin: were it opened and written, nothing would be harmed.
  const dev_t device = makedev(1, 3);
  if (node == Node::Fifo)
    vl::test::MakeFifo(out);
  else
    ASSERT_EQ(::mknod(out.c_str(), S_IFCHR | 0666, device), 0) << std::strerror(errno);

  const Outcome outcome = RunTool(tool, in, out);

  ASSERT_TRUE(outcome.finished) << "the tool did not end";
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(outcome.err.find("is not a regular file"), std::string::npos) << outcome.err;
  struct stat info {};
  ASSERT_EQ(::lstat(out.c_str(), &info), 0);
  if (node == Node::Fifo) {
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
  } else {
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device node was replaced";
    EXPECT_EQ(info.st_rdev, device);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "something was left beside it";
}

INSTANTIATE_TEST_SUITE_P(Tools, SaveTargetToolsTest,
                         testing::Combine(testing::ValuesIn(kTools),
                                          testing::Values(Node::Fifo, Node::Device)),
                         [](const testing::TestParamInfo<std::tuple<ToolCase, Node>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Node::Fifo ? "OntoAFifo" : "OntoADevice");
                         });

}  // namespace
