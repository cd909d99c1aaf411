// Text for whoever started this process from a command line. The program is a window program: it
// has no console of its own, and cmd and PowerShell do not wait for it unless told to.
#pragma once

#include <string_view>

namespace tizmo {

// Writes `text` to this process's standard output when the starter redirected it to a file or a
// pipe (in UTF-8), else to the starter's console, when it has one (in UTF-16, so that accents show
// whatever the console's code page). Started from the desktop, with no console anywhere, the text
// goes nowhere: there is no one to read it, and nothing to report.
void WriteToStarter(std::wstring_view text);

}  // namespace tizmo
