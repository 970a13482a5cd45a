#include "SettingsFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::optional<std::string> Environment(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? std::optional<std::string>(Value) : std::nullopt;
}

void SetEnvironment(const char* Name, const std::optional<std::string>& Value) {
  if (Value)
    setenv(Name, Value->c_str(), 1);
  else
    unsetenv(Name);
}

} // namespace

void TSettingsFolderTest::SetUp() {
  std::string Template = (std::filesystem::temp_directory_path() / "varnetto-settings-XXXXXX");
  ASSERT_NE(mkdtemp(Template.data()), nullptr);
  Root = Template;
  Home = Root / "home";
  Config = Root / "config";
  std::filesystem::create_directory(Home);
  std::filesystem::create_directory(Config);
  FOldHome = Environment("HOME");
  FOldConfigHome = Environment("XDG_CONFIG_HOME");
  SetEnvironment("HOME", Home.string());
  SetConfigHome(Config.string());
}

void TSettingsFolderTest::TearDown() {
  SetEnvironment("HOME", FOldHome);
  SetConfigHome(FOldConfigHome);
  // A test may leave a folder read-only; give everything back to the owner before removing it.
  std::error_code Error;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root, Error))
    if (!Entry.is_symlink() && Entry.is_directory())
      std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, Error);
  std::filesystem::remove_all(Root, Error);
}

void TSettingsFolderTest::SetConfigHome(const std::optional<std::string>& Value) {
  SetEnvironment("XDG_CONFIG_HOME", Value);
}

std::string ReadBytes(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In)
    throw std::runtime_error("cannot read " + File.string());
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& File, std::string_view Bytes) {
  std::ofstream Out(File, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), std::streamsize(Bytes.size()));
  if (!Out.flush())
    throw std::runtime_error("cannot write " + File.string());
}

std::string FixtureText(std::string_view Name) {
  return ReadBytes(std::filesystem::path(VARNETTO_SETTINGS_FIXTURES) / Name);
}
