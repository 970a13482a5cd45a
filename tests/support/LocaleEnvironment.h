#pragma once
// Shared by the locale tests: a fresh HOME and XDG_CONFIG_HOME for every test, the locale
// variables cleared, and the environment and LocaleFormats put back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/SavedEnvironment.h"
#include "tests/support/SavedLocaleFormats.h"
#include "tests/support/TemporaryHome.h"

class TLocaleEnvironmentTest : public testing::Test {
protected:
  TLocaleEnvironmentTest() {
    for (const char* Name : {"LC_ALL", "LC_TIME", "LANG"})
      unsetenv(Name);
  }

  std::filesystem::path ConfigFolder() const { return FHome.Config; }
  std::filesystem::path LocaleFile() const { return ConfigFolder() / "locale.conf"; }

  void WriteLocaleFile(const std::string& Text) const {
    std::ofstream(LocaleFile(), std::ios::binary | std::ios::trunc) << Text;
  }

  // As editors and desktop tools save: a new file renamed over the old one.
  void SaveLocaleFileByRename(const std::string& Text) const {
    const std::filesystem::path Temporary = ConfigFolder() / ".locale.conf.new";
    std::ofstream(Temporary, std::ios::binary | std::ios::trunc) << Text;
    std::filesystem::rename(Temporary, LocaleFile());
  }

  static void UseLocale(const std::string& Name) { setenv("LC_ALL", Name.c_str(), 1); }

private:
  TSavedEnvironment FLocaleVariables{"LC_ALL", "LC_TIME", "LANG"};
  TTemporaryHome FHome;
  TSavedLocaleFormats FFormats;
};

// The locales that `locale -a` lists (with Debian's locales-all, about 500).
inline std::vector<std::string> InstalledLocales() {
  std::vector<std::string> Names;
  FILE* List = popen("locale -a 2>/dev/null", "r");
  if (List == nullptr)
    return Names;
  char Line[256];
  while (std::fgets(Line, sizeof Line, List) != nullptr) {
    std::string Name(Line);
    while (!Name.empty() && (Name.back() == '\n' || Name.back() == '\r'))
      Name.pop_back();
    if (!Name.empty())
      Names.push_back(Name);
  }
  pclose(List);
  return Names;
}
