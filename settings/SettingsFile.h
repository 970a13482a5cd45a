#pragma once
// The program's one settings file and the sections that more than one window's keys share.
// The bare name: the profile functions place it in the user's configuration folder, and error
// messages name it just so.
inline constexpr const char* SettingsFileName = "Kelsbrook.INI";
inline constexpr const char* OptionsSection = "Options";
