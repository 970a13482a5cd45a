#pragma once
// Common controls: the list view.
#include "toolkit/Controls.h"

#include <string>
#include <vector>

// One column of a list view in report style: its heading and its width in pixels.
struct TListColumn {
  std::string Caption;
  int Width = 50;
};

class TListViewPeer;

// A list of rows in report style: a heading line with the columns' captions, then one line per
// item, each item a row of texts, the first in the first column. A row with fewer texts than
// there are columns leaves the rest empty; texts beyond the last column are not shown. Rows are
// selected whole; with MultiSelect, Ctrl and Shift add to the selection. It scrolls both ways
// when its rows do not fit, and takes the keyboard focus (the arrows move the selection). The
// user cannot edit it. Screen readers see a table: its name is AccessibleName, its cells are
// named by their texts.
class TListView : public TWinControl {
public:
  explicit TListView(TWinControl& Parent);

  const std::vector<TListColumn>& Columns() const;
  void SetColumns(std::vector<TListColumn> Value);

  // The items' texts, row by row.
  const std::vector<std::vector<std::string>>& Items() const;
  // Replaces every item at once; the selection is emptied.
  void SetItems(std::vector<std::vector<std::string>> Value);
  // Adds one item after the last.
  void AddItem(std::vector<std::string> Texts);

  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);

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
  TListViewPeer& ListViewPeer() const;

  bool FMultiSelect = false;
  std::string FAccessibleName;
};
