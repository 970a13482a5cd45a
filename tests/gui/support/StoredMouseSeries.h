#pragma once
// A settings file's [Reaction Time] section with a finished series of each kind, both by the mouse
// (keys without a device name are the mouse's).
constexpr const char* StoredMouseSeries = "[Reaction Time]\n"
                                          "Unexpected Mean=312\n"
                                          "Unexpected Median=305\n"
                                          "Unexpected Deviation=41\n"
                                          "Unexpected Count=12\n"
                                          "Unexpected Left Out=1\n"
                                          "Unexpected Measured=2024-01-04 21:10 UTC\n"
                                          "Expected Mean=-21\n"
                                          "Expected Median=-18\n"
                                          "Expected Deviation=30\n"
                                          "Expected Count=10\n"
                                          "Expected Left Out=0\n"
                                          "Expected Measured=2024-01-04 21:30 UTC\n";
