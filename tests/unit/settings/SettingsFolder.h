#pragma once
// A fresh HOME and XDG_CONFIG_HOME for each test, so the settings file of a test lives in a folder
// of its own and nothing of the machine's is read or written (Root, Home and Config come from
// TTemporaryHome).
#include "settings/FormSettings.h"
#include "tests/support/SavedEnvironment.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

class TSettingsFolderTest : public testing::Test, protected TTemporaryHome {
protected:
  // Points XDG_CONFIG_HOME elsewhere (or unsets it) for the rest of the test.
  static void SetConfigHome(const std::optional<std::string>& Value) {
    SetEnvironment("XDG_CONFIG_HOME", Value);
  }

  std::filesystem::path SettingsFile() const { return Config / "Kelsbrook.INI"; }
};

std::string ReadBytes(const std::filesystem::path& File);
void WriteBytes(const std::filesystem::path& File, std::string_view Bytes);
// A file of tests/unit/settings/fixtures, read whole.
std::string FixtureText(std::string_view Name);

inline bool operator==(const TFormPlacement& A, const TFormPlacement& B) {
  return A.Left == B.Left && A.Top == B.Top && A.AlwaysOnTop == B.AlwaysOnTop;
}

inline std::ostream& operator<<(std::ostream& Out, const TFormPlacement& P) {
  return Out << "{Left " << P.Left << ", Top " << P.Top << ", AlwaysOnTop " << P.AlwaysOnTop << "}";
}
