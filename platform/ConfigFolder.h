#pragma once
// The user's configuration folder: $XDG_CONFIG_HOME when it is absolute, else $HOME/.config when
// HOME is absolute, else the account's home folder from the password database plus /.config.
// Empty when the user has no home folder at all. Both the settings file and the locale file
// live here.
#include <string>

std::string UserConfigFolder();

// The user's state folder, for data that outlives a run but is no configuration (the event log):
// $XDG_STATE_HOME when it is absolute, else the home folder (as above) plus /.local/state. Empty
// when the user has no home folder at all.
std::string UserStateFolder();

// Creates Folder and every missing folder above it with mode 0700; true when Folder then is a
// folder.
bool MakePrivateFolder(const std::string& Folder);
