// A list of rows in columns: the system's list-view control (WC_LISTVIEW) in its report view, one
// row selected at a time and lit across its width. The system gives it the arrow keys, Home, End,
// the pages, and type-ahead by the first letters of the first column; screen readers read its rows
// and columns from it. Its caption is its window text, the name screen readers give it; put a
// label with the same text before it (in declaration order, without tab orders), for those that
// name a list by the label before it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

struct ListColumn {
  const wchar_t* caption = L"";
  int width = 0;  // at 96 DPI; 0: what the other columns leave of the list's width
};

struct ListViewDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";    // not shown: the list's name
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  bool visible = true;
  bool enabled = true;
  int tabOrder = -1;                      // -1: after those with an order, in declaration order
  std::span<const ListColumn> columns{};  // read once; left to right
  NotifyEvent onChange{};    // the user changed the selection (a move to another row: twice, none
                             // selected between)
  NotifyEvent onDblClick{};  // a double click on a row
};

class ListView : public WinControl {
 public:
  using Row = std::vector<std::wstring>;  // a text for each column, from the left

  ListView(Container& parent, const ListViewDesc& desc);

  // Replaces the rows, in this order; none is selected.
  void SetRows(std::vector<Row> rows);
  int Count() const noexcept { return static_cast<int>(rows_.size()); }
  // The selected row, or -1 for none.
  int Selected() const;
  // Selects row `index` (-1: none), which takes the list's focus mark and is scrolled into view,
  // without running OnChange: only the user's changes do. Throws base::Error for a row that is not
  // there.
  void Select(int index);

  NotifyEvent OnChange;

  // Also after a change of DPI or size: the columns are sized for the list's new width.
  void Place(const RECT& pixels) override;

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  LRESULT Notify(const NMHDR& header) override;

 private:
  void Fill(HWND hwnd);
  void SizeColumns(HWND hwnd);
  // Shows `selected_` in the window, without telling OnChange.
  void ShowSelection(HWND hwnd);

  std::vector<ListColumn> columns_;
  std::vector<Row> rows_;
  int selected_ = -1;       // as last told or set
  bool selecting_ = false;  // the program, not the user, changes the selection
};

}  // namespace ui
