// Start at sign-in: the value "Tizmo Vorneo" under the user's Run key, whose data starts this .exe
// in the notification area (base/run_value.h). The data is built from our own path alone.
#pragma once

#include <windows.h>

#include <string>

#include "base/names.h"

namespace shell {

// This .exe's full path, however long.
std::wstring ModulePath();

class Autostart {
 public:
  // The value under HKEY_CURRENT_USER\<key>, naming `exe`.
  explicit Autostart(std::wstring exe = ModulePath(), std::wstring key = names::kRunKey);

  // Whether the value is there and starts this .exe. Throws base::Error when it cannot be read.
  bool Enabled() const;
  // Writes the value. Throws base::Error.
  void Enable() const;
  // Removes the value; one that is not there is fine. Throws base::Error.
  void Disable() const;

 private:
  std::wstring exe_;
  std::wstring key_;
};

}  // namespace shell
