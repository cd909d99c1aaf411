/*
 * Keeps rows, columns and the selection in members and mirrors them into a report-view window, so
 * they can be set before the window exists and are loaded when it is created. Row indexes in the
 * window match those in the stored rows. The stored selection is also what the control's notices
 * are compared with: a difference is a change by the user and runs the handler, while changes made
 * by the program happen under a flag that mutes those notices.
 */
#include "ui/list_view.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "base/error.h"
#include "ui/dpi.h"

namespace ui {
namespace {

// The whole row lit, not only its first text; drawn off screen, without flicker as rows change.
constexpr DWORD kExtendedStyles = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP;

// While it lives the list's own notices of a selection are the program's doing, not the user's.
class Quiet {
 public:
  explicit Quiet(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  // Puts back the earlier value rather than false, because these nest: Fill still holds one when
  // ShowSelection makes and drops its own, and the notices must stay muted until Fill ends.
  ~Quiet() { flag_ = was_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// The column entries are copied but their captions are only pointers, so the texts must stay valid
// until CreateHandle has inserted the columns.
ListView::ListView(Container& parent, const ListViewDesc& desc)
    : WinControl(nullptr, &parent, desc),
      OnChange(desc.onChange),
      columns_(desc.columns.begin(), desc.columns.end()) {
  PlaceInParent();
}

HWND ListView::CreateHandle(HWND parent, const RECT& pixels) {
  HWND hwnd =
      base::Check(::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, Caption().c_str(),
                                    WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT |
                                        LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                    pixels.left, pixels.top, pixels.right - pixels.left,
                                    pixels.bottom - pixels.top, parent, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr),
                  "CreateWindowExW(WC_LISTVIEW)");
  ::SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, kExtendedStyles, kExtendedStyles);
  for (size_t i = 0; i < columns_.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(columns_[i].caption);
    column.iSubItem = static_cast<int>(i);
    if (::SendMessageW(hwnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column)) < 0) {
      ::DestroyWindow(hwnd);
      base::ThrowLastError("LVM_INSERTCOLUMNW");
    }
  }
  SizeColumns(hwnd);
  Fill(hwnd);
  return hwnd;
}

// The base moves the window first, as SizeColumns reads the new client width from it.
void ListView::Place(const RECT& pixels) {
  WinControl::Place(pixels);
  if (HWND hwnd = Handle()) SizeColumns(hwnd);
}

void ListView::SizeColumns(HWND hwnd) {
  const UINT dpi = Dpi();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  int rest = client.right - client.left;
  // The room a vertical scroll bar takes once the rows outgrow the list is left now: the columns
  // then fit with it too, and no horizontal one comes with it.
  if (!(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL)) {
    rest -= SystemMetricForDpi(SM_CXVSCROLL, dpi);
  }
  int filling = 0;
  for (const ListColumn& c : columns_) {
    if (c.width > 0) {
      rest -= Scale(c.width, dpi);
    } else {
      ++filling;
    }
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    // Columns without a width share the rest equally. With 400 pixels of client width, 17 kept for
    // the scroll bar and one fixed column of 100, two such columns get 283 / 2 = 141 each. When
    // the fixed columns already exceed the room they get 0. The division is reached only for a
    // column that was counted in `filling`, so it is never by zero.
    const int width =
        columns_[i].width > 0 ? Scale(columns_[i].width, dpi) : std::max(rest, 0) / filling;
    ::SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(width, 0));
  }
}

void ListView::SetRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  selected_ = -1;
  if (HWND hwnd = Handle()) Fill(hwnd);
}

// Rebuilds the window's items from `rows_` with redrawing off, so the list is painted once at the
// end. Emptying the list drops the control's own selection, hence the final ShowSelection.
void ListView::Fill(HWND hwnd) {
  Quiet quiet(selecting_);
  ::SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0);
  ::SendMessageW(hwnd, LVM_SETITEMCOUNT, rows_.size(), 0);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<wchar_t*>(row.empty() ? L"" : row[0].c_str());
    if (::SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0) {
      ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
      base::ThrowLastError("LVM_INSERTITEMW");
    }
    // Column 0 went in with the item itself. A row shorter than the columns leaves the remaining
    // cells blank, and texts beyond the last column are ignored.
    for (size_t column = 1; column < std::min(row.size(), columns_.size()); ++column) {
      item.iSubItem = static_cast<int>(column);
      item.pszText = const_cast<wchar_t*>(row[column].c_str());
      ::SendMessageW(hwnd, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    }
  }
  ShowSelection(hwnd);
  ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

// Once there is a window the control is asked, since during a user's change `selected_` still
// holds the previous row; Notify relies on that difference.
int ListView::Selected() const {
  HWND hwnd = Handle();
  if (!hwnd) return selected_;
  return static_cast<int>(
      ::SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListView::Select(int index) {
  // With 3 rows, -1 to 2 are accepted; an empty list takes only -1.
  if (index < -1 || index >= Count()) {
    throw base::Error("ui::ListView::Select: no such row", ERROR_INVALID_INDEX);
  }
  selected_ = index;
  if (HWND hwnd = Handle()) ShowSelection(hwnd);
}

void ListView::ShowSelection(HWND hwnd) {
  Quiet quiet(selecting_);
  // Item -1 addresses all items, and a zero state under this mask clears their selection, which is
  // all that is needed when `selected_` is -1.
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  ::SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  if (selected_ < 0) return;
  // The focus mark too: the arrow keys and type-ahead go on from the row selected.
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(hwnd, LVM_SETITEMSTATE, selected_, reinterpret_cast<LPARAM>(&item));
  ::SendMessageW(hwnd, LVM_ENSUREVISIBLE, selected_, FALSE);
}

LRESULT ListView::Notify(const NMHDR& header) {
  switch (header.code) {
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(&header);
      // The exclusive or keeps only a flip of the selected bit, so a notice that merely moves the
      // focus mark is dropped.
      const bool selection = (change->uChanged & LVIF_STATE) &&
                             ((change->uNewState ^ change->uOldState) & LVIS_SELECTED);
      if (!selection || selecting_) return 0;
      // Told at each step: a move to another row comes as the old row's notice (none selected for
      // a moment), then the new one's.
      const int now = Selected();
      if (now == selected_) return 0;
      // Stored before the handler runs, so that a repeated notice for the same state is not
      // reported again. Moving from row 2 to row 5 stores -1, then 5.
      selected_ = now;
      if (OnChange) OnChange(*this);
      return 0;
    }
    case NM_DBLCLK: {
      const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(&header);
      // A double click on the empty area below the rows arrives with item -1 and is ignored.
      if (activate->iItem >= 0 && OnDblClick) OnDblClick(*this);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace ui
