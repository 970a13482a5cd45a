#pragma once
// Where the private-profile functions (settings/PrivateProfile.h) find a file named by its bare
// name: one implementation per system.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file's place in UserConfigFolder() (platform/ConfigFolder.h); nothing when FileName is no
// bare name (empty, "." or "..", or with a folder part) or there is no such folder.
std::optional<std::string> ProfilePath(std::string_view FileName);

// Where an earlier installation kept the file, best first: read in the place of ProfilePath's
// file while that does not exist. None on Linux; on Windows the per-user virtual store of the
// Windows folder, then the Windows folder itself, where the bare name used to lead.
std::vector<std::string> EarlierProfilePaths(std::string_view FileName);
