#pragma once
// The per-user folders the layer keeps files in. Plain C++.

#include <string>

// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config.
std::string GetSettingsDirectory();
// $XDG_RUNTIME_DIR when set and absolute, else the settings folder.
std::string GetRuntimeDirectory();
