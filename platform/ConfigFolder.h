#pragma once
// The user's configuration folder: $XDG_CONFIG_HOME when it is absolute, else $HOME/.config when
// HOME is absolute, else the account's home folder from the password database plus /.config.
// Empty when the user has no home folder at all. Both the settings file and the locale file
// live here.
#include <string>

std::string UserConfigFolder();
