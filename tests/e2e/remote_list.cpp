/*
 * Reads a list-view of another process by placing an LVITEMW and a text buffer in that process,
 * sending the message with their remote address, and copying the text back. The item is written in
 * this process's layout, so both processes need the same bitness. Each message has a time limit,
 * so a hung program fails the read instead of blocking the test.
 */
#include "remote_list.h"

#include <commctrl.h>

#include <utility>

#include "remote_memory.h"

namespace e2e {
namespace {

constexpr UINT kTimeoutMs = 5000;
constexpr int kTextMax = 512;

bool Send(HWND list, UINT msg, WPARAM wparam, LPARAM lparam, DWORD_PTR& result) {
  return ::SendMessageTimeoutW(list, msg, wparam, lparam, SMTO_ABORTIFHUNG, kTimeoutMs, &result) !=
         0;
}

}  // namespace

std::vector<std::vector<std::wstring>> ListRows(HANDLE process, HWND list, int columns) {
  DWORD_PTR count = 0;
  if (!Send(list, LVM_GETITEMCOUNT, 0, 0, count)) return {};
  // The item and its text's buffer, one after the other.
  RemoteMemory remote(process, sizeof(LVITEMW) + kTextMax * sizeof(wchar_t));
  // From here base and text are addresses in the other process: they may be computed with and
  // passed on, but not dereferenced here.
  if (!remote.get()) return {};
  auto* base = static_cast<char*>(remote.get());
  auto* text = reinterpret_cast<wchar_t*>(base + sizeof(LVITEMW));
  std::vector<std::vector<std::wstring>> rows;
  for (DWORD_PTR i = 0; i < count; ++i) {
    std::vector<std::wstring> row;
    for (int c = 0; c < columns; ++c) {
      LVITEMW item{};
      item.iSubItem = c;
      item.pszText = text;
      item.cchTextMax = kTextMax;
      SIZE_T done = 0;
      DWORD_PTR length = 0;
      // The item is written afresh for each cell because the column is part of it. One failed cell
      // discards the rows already read, so a caller never gets a partial table.
      if (!::WriteProcessMemory(process, base, &item, sizeof item, &done) || done != sizeof item ||
          !Send(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(base), length) ||
          length >= kTextMax) {
        return {};
      }
      std::wstring read(length, L'\0');
      if (length > 0 &&
          (!::ReadProcessMemory(process, text, read.data(), length * sizeof(wchar_t), &done) ||
           done != length * sizeof(wchar_t))) {
        return {};
      }
      row.push_back(std::move(read));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

int ListSelection(HWND list) {
  DWORD_PTR row = static_cast<DWORD_PTR>(-1);
  // Starting from -1 makes the search include row 0; with several rows selected the first one is
  // returned.
  if (!Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, row)) return -1;
  return static_cast<int>(static_cast<INT_PTR>(row));
}

}  // namespace e2e
