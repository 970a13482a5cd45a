#include "tests/support/TemporaryHome.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

std::filesystem::path MakeTemporaryFolder() {
  std::string Template = std::filesystem::temp_directory_path() / "varnetto-test-XXXXXX";
  if (mkdtemp(Template.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder from " + Template);
  return Template;
}

} // namespace

TTemporaryHome::TTemporaryHome()
    : Root(MakeTemporaryFolder()), Home(Root / "home"), Config(Root / "config"),
      State(Root / "state") {
  std::filesystem::create_directory(Home);
  std::filesystem::create_directory(Config);
  SetEnvironment("HOME", Home.string());
  SetEnvironment("XDG_CONFIG_HOME", Config.string());
  SetEnvironment("XDG_STATE_HOME", State.string());
}

TTemporaryHome::~TTemporaryHome() {
  // A test may leave a folder read-only; give everything back to the owner before removing it.
  std::error_code Error;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root, Error))
    if (!Entry.is_symlink() && Entry.is_directory())
      std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, Error);
  std::filesystem::remove_all(Root, Error);
}
