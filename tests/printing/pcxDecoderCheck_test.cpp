// The printed graphics really hold the picture: PCL raster and Epson bands,
// decoded back into dots, equal the PCX file as netpbm's pcxtoppm reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pictureSupport.h"
#include "printerFixture.h"

extern char** environ;

namespace rw::testing {
namespace {

// A picture as pcxtoppm decodes it: true where the pixel is black.
struct Decoded {
  int width = 0, height = 0;
  std::vector<bool> black;
  bool get(int x, int y) const { return black[static_cast<std::size_t>(y * width + x)]; }
};

// Runs pcxtoppm on a file (argument vector, output to a file) and reads
// its binary PPM.
Decoded pcxtoppm(const std::string& pcx, const std::string& ppm) {
  std::vector<std::string> args{"pcxtoppm", pcx};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, ppm.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "pcxtoppm", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Decoded d;
  if (rc != 0) {
    ADD_FAILURE() << "pcxtoppm cannot be started (Debian package netpbm)";
    return d;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string bytes = test::readFile(ppm);
  // "P6" width height maxval, one blank, then RGB triples.
  std::size_t i = 0;
  auto number = [&] {
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
    int v = 0;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])))
      v = v * 10 + (bytes[i++] - '0');
    return v;
  };
  if (bytes.compare(0, 2, "P6") != 0) {
    ADD_FAILURE() << "pcxtoppm gave no binary PPM";
    return d;
  }
  i = 2;
  d.width = number();
  d.height = number();
  number();
  ++i;
  for (int p = 0; p < d.width * d.height && i + 2 < bytes.size() + 1; ++p, i += 3)
    d.black.push_back(bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 0);
  EXPECT_EQ(static_cast<int>(d.black.size()), d.width * d.height);
  return d;
}

class DecoderCheck : public PrinterTest {
 protected:
  // Prints the picture on the type, takes the graphics between the text
  // and decodes them; compares dot for dot with pcxtoppm's reading.
  void check(const std::string& pcxName, const std::string& type) {
    SCOPED_TRACE(pcxName + " on type " + type);
    const Decoded want = pcxtoppm(tp.path(pcxName), tp.path("PICTURE.PPM"));
    ASSERT_GT(want.width, 0);
    const std::string out = print(type, "[" + pcxName + "]\n");
    const Dots got = type == "2" || type == "4" ? decodePclRaster(out) : decodeEpsonBands(out);
    ASSERT_GE(static_cast<int>(got.rows.size()), want.height);
    ASSERT_LT(static_cast<int>(got.rows.size()), want.height + 8) << "whole bands only";
    for (int y = 0; y < static_cast<int>(got.rows.size()); ++y)
      for (int x = 0; x < got.width; ++x) {
        const bool expected = y < want.height && x < want.width && want.get(x, y);
        ASSERT_EQ(got.get(x, y), expected) << "dot " << x << "," << y;
      }
  }
};

TEST_F(DecoderCheck, TestPictureOnEveryGraphicsType) {
  tp.writeFile("TEST.PCX", tools::encodePcx(testPicture(203, 45)));
  for (const char* type : {"1", "2", "3", "4"}) check("TEST.PCX", type);
}

TEST_F(DecoderCheck, TheInstructionDocumentsPictures) {
  const std::string share = platform::shareDirectory();
  int checked = 0;
  for (const char* name : {"FAMTREE.PCX", "PERSFORM.PCX"}) {
    const std::string from = share + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(from)) << from;
    tp.writeFile(name, test::readFile(from));
    check(name, "2");
    check(name, "1");
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace rw::testing
