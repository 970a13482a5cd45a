#pragma once
// Common controls: the list view.
#include "toolkit/Controls.h"

#include <functional>
#include <string>
#include <vector>

// One column of a list view in report style: its heading and its width in pixels.
struct TListColumn {
  std::string Caption;
  int Width = 50;
};

// Count items in a row from First.
struct TIndexRange {
  int First = 0;
  int Count = 0;

  int End() const { return First + Count; }
  bool operator==(const TIndexRange&) const = default;
};

// A set of item indexes as ascending runs, neither overlapping nor touching, so that a selection of
// millions of rows is a handful of ranges. Plain C++, for every backend.
class TIndexRanges {
public:
  TIndexRanges() = default;
  explicit TIndexRanges(std::vector<TIndexRange> Ranges);

  const std::vector<TIndexRange>& Ranges() const { return FRanges; }
  bool Empty() const { return FRanges.empty(); }
  // How many indexes the set holds.
  long long Size() const;
  bool Contains(int Index) const;

  void Add(TIndexRange Range);
  // Count items were inserted before Index: the indexes from Index on move up by Count, and the new
  // items are not in the set (a run they split becomes two).
  void Inserted(int Index, int Count);

private:
  std::vector<TIndexRange> FRanges;
};

class TListViewPeer;

// A list of rows in report style: a heading line with the columns' captions, then one line per
// item, each item a row of texts, the first in the first column. A row with fewer texts than
// there are columns leaves the rest empty; texts beyond the last column are not shown. Rows are
// selected whole; with MultiSelect, Ctrl and Shift add to the selection. It scrolls both ways
// when its rows do not fit, and takes the keyboard focus (the arrows move the selection). The
// user cannot edit it. Screen readers see a table: its name is AccessibleName, its cells are
// named by their texts.
//
// It holds its rows (SetItems, AddItem), or, once OnData is set, holds none and asks OnData for
// the texts of the rows it draws (owner data): then the owner says how many there are and where
// they were added, and the list costs the same for ten rows or ten million.
class TListView : public TWinControl {
public:
  // The texts of the item at Index, for a list with owner data. It runs as the list draws,
  // through the application's dispatch: what it raises leaves the row empty.
  using TDataEvent = std::function<std::vector<std::string>(int Index)>;

  explicit TListView(TWinControl& Parent);

  const std::vector<TListColumn>& Columns() const;
  void SetColumns(std::vector<TListColumn> Value);

  // The items' texts, row by row, of a list that holds its rows.
  const std::vector<std::vector<std::string>>& Items() const { return FItems; }
  // Replaces every item at once; the selection is emptied.
  void SetItems(std::vector<std::vector<std::string>> Value);
  // Adds one item after the last.
  void AddItem(std::vector<std::string> Texts);

  // Owner data from now on: the list lets go of the rows it held and has none until the owner
  // sets a count.
  void SetOnData(TDataEvent Value);
  int ItemCount() const;
  // For owner data. A larger count adds items after the last; a smaller one empties the selection.
  void SetItemCount(int Value);
  // For owner data: Count items were added before Index. The selection, the focused row and the
  // rows in view stay with the items they were on.
  void InsertItems(int Index, int Count);
  // For owner data: the items' texts have changed; the rows in view are drawn anew.
  void UpdateItems();
  // The texts the item shows, as drawn (empty beyond the last item).
  std::vector<std::string> ItemTexts(int Index) const;

  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);

  // The selected items as ascending runs.
  TIndexRanges SelectedRanges() const;
  // The indexes of the selected items, in ascending order.
  std::vector<int> SelectedIndexes() const;
  // Selects the item alone (-1: none).
  void SelectItem(int Index);
  // Scrolls the list so that the item is in view, as soon as the list has laid out its rows (at
  // once when the loop next runs; a hidden list when it shows).
  void MakeVisible(int Index);

  const std::string& AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& Value);

private:
  friend class TListViewPeer;
  TListViewPeer& ListViewPeer() const;

  // The text of one cell, as the backend's peer draws it: for owner data the row last asked for
  // is kept, since the system asks cell by cell.
  const std::string& CellText(int Row, int Column) const;
  void ForgetCachedRow() const { FCachedRow = -1; }

  std::vector<TListColumn> FColumns;
  std::vector<std::vector<std::string>> FItems; // held rows: without OnData
  TDataEvent FOnData;
  int FItemCount = 0;
  mutable int FCachedRow = -1;
  mutable std::vector<std::string> FCachedTexts;
  bool FMultiSelect = false;
  std::string FAccessibleName;
};
