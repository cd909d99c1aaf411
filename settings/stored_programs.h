// The programs the user listed, as the settings store keeps them: their file names in one
// REG_MULTI_SZ's characters, each ending in a null, and a null after the last. Reading trusts
// nothing: a value of any other shape (an empty name among them, a name that /mientras would not
// take as it stands, no null at the end) is no list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The names in `data`, or nothing when it is no list. Empty data, or a null alone, is an empty
// list.
std::optional<std::vector<std::wstring>> ProgramasFrom(std::wstring_view data);
// The characters that store `programas`.
std::wstring ToStore(const std::vector<std::wstring>& programas);

}  // namespace settings
