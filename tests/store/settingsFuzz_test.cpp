// Random bytes as the configuration and the data set's settings, with a
// fixed seed: loading never crashes or keeps more than the limits allow, and
// what was read survives a save and a fresh load.
#include <cctype>
#include <random>

#include "store/settings.h"
#include "support/randomContent.h"
#include "support/settingsFixture.h"
#include "toolkit/toolkitFixture.h"

namespace rw::testing {
namespace {

constexpr int kIterations = 3000;

class SettingsFuzzTest : public ToolkitTest {};

TEST_F(SettingsFuzzTest, LoadSettingsFromAnyBytes) {
  std::mt19937 rng(77);
  for (int it = 0; it < kIterations; ++it) {
    settings() = Settings{};
    writeFile("KINCFG.DAT", test::randomContent(rng));
    const std::string dataSet = test::randomContent(rng);
    writeFile("SAMPLE.DAT", dataSet);
    loadSettings();
    const Settings& s = settings();
    ASSERT_LE(s.baseName.size(), 31u);
    ASSERT_LE(s.printerType.size(), 1u);
    ASSERT_LE(s.printerAddsNewlines.size(), 1u);
    ASSERT_LE(s.usaDateFormat.size(), 1u);
    ASSERT_LE(s.dataSetFlag.size(), 1u);
    ASSERT_LE(s.outputDevice.size(), 31u);
    ASSERT_TRUE(s.monochrome == "Y" || s.monochrome == "N");
    for (const auto& h : s.itemHeading) {
      ASSERT_LE(h.size(), 31u);
      for (char c : h) ASSERT_FALSE(c >= 'a' && c <= 'z');
    }
    ASSERT_EQ(s.personFile, s.baseName + ".GEN");
    ASSERT_EQ(s.addressFile, s.baseName + ".ADR");
    // Whatever was read survives a save and a fresh load (names that point
    // elsewhere, or at the configuration itself, are left out).
    if (it % 20 == 0 && s.baseName.find_first_of("./\\:") == std::string::npos) {
      const Settings loaded = s;
      saveSettings();
      settings() = Settings{};
      loadSettings();
      std::string upper = loaded.baseName;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper == "KINCFG") continue;
      ASSERT_EQ(settings().baseName, upper);
      ASSERT_EQ(settings().itemHeading, loaded.itemHeading);
      ASSERT_EQ(settings().outputDevice, loaded.outputDevice);
      ASSERT_EQ(settings().monochrome, loaded.monochrome);
      ASSERT_EQ(settings().printerAddsNewlines, loaded.printerAddsNewlines);
      ASSERT_EQ(settings().usaDateFormat, loaded.usaDateFormat);
      ASSERT_EQ(settings().dataSetFlag, loaded.dataSetFlag);
    }
  }
}

}  // namespace
}  // namespace rw::testing
