#include "toolkit/win32/NightFrame.h"
#include "toolkit/win32/Peers.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

std::set<HWND>& ListViews() {
  static std::set<HWND> Windows;
  return Windows;
}

void SetSelected(HWND List, const TIndexRanges& Rows, bool Selected) {
  for (const TIndexRange& Range : Rows.Ranges())
    for (int Item = Range.First; Item < Range.End(); ++Item)
      ListView_SetItemState(List, Item, Selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void ApplyScheme(HWND List) {
  ListView_SetBkColor(List, ToColorRef(SchemeColor(TSchemePart::Field)));
  ListView_SetTextBkColor(List, ToColorRef(SchemeColor(TSchemePart::Field)));
  ListView_SetTextColor(List, ToColorRef(SchemeColor(TSchemePart::FieldText)));
  InvalidateRect(List, nullptr, TRUE);
}

} // namespace

void ApplySchemeToListViews() {
  for (const HWND List : ListViews())
    ApplyScheme(List);
}

// The system's list view in report style with owner data (LVS_OWNERDATA): it holds the count and
// the selection, and asks the list for the texts of the rows in sight. Its window text is its
// accessible name. It does not copy by itself: Ctrl+C is its window's command.
class TWin32ListViewPeer : public TWin32ControlPeer, public TListViewPeer {
public:
  TWin32ListViewPeer(HWND Parent, const TListView& List) : FList(List) {
    Create(WC_LISTVIEWW,
           WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
           WS_EX_CLIENTEDGE, Parent);
    ListView_SetExtendedListViewStyle(Window(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ListViews().insert(Window());
    ApplyScheme(Window());
  }
  ~TWin32ListViewPeer() override { ListViews().erase(Window()); }

  bool Reflected(UINT Message, WPARAM, LPARAM LParam, LRESULT& Result) override {
    if (Message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(LParam)->code == NM_CUSTOMDRAW) {
      Result = DrawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(LParam));
      return true;
    }
    if (Message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(LParam)->code != LVN_GETDISPINFOW)
      return false;
    auto& Info = *reinterpret_cast<NMLVDISPINFOW*>(LParam);
    if (Info.item.mask & LVIF_TEXT) {
      FText = Widen(CellText(FList, Info.item.iItem, Info.item.iSubItem));
      Info.item.pszText = FText.data();
    }
    Result = 0;
    return true;
  }

  void ShowColumns() override {
    while (ListView_DeleteColumn(Window(), 0)) {
    }
    const UINT Dpi = this->Dpi();
    const std::vector<TListColumn>& Columns = FList.Columns();
    for (std::size_t Index = 0; Index < Columns.size(); ++Index) {
      std::wstring Caption = Widen(Columns[Index].Caption);
      LVCOLUMNW Column{};
      Column.mask = LVCF_TEXT | LVCF_WIDTH;
      Column.pszText = Caption.data();
      Column.cx = ToDevice(Columns[Index].Width, Dpi);
      SendMessageW(Window(), LVM_INSERTCOLUMNW, Index, reinterpret_cast<LPARAM>(&Column));
    }
    FColumnsDpi = Dpi;
  }

  // The columns keep their widths in layout units, those the user dragged them to included.
  void ApplyDpi() override {
    TWin32ControlPeer::ApplyDpi();
    const UINT Dpi = this->Dpi();
    if (Dpi == FColumnsDpi)
      return;
    const int Count = Header_GetItemCount(ListView_GetHeader(Window()));
    for (int Index = 0; Index < Count; ++Index)
      ListView_SetColumnWidth(
          Window(), Index,
          MulDiv(ListView_GetColumnWidth(Window(), Index), int(Dpi), int(FColumnsDpi)));
    FColumnsDpi = Dpi;
  }

  void ApplyCount() {
    ListView_SetItemCountEx(Window(), FList.ItemCount(), LVSICF_NOSCROLL);
    InvalidateRect(Window(), nullptr, FALSE);
  }

  // No rows first: the system drops the selection and the focus with them, where a change of
  // every row's state would cost a notification per row.
  void ShowAllRowsAnew() override {
    ListView_SetItemCountEx(Window(), 0, LVSICF_NOSCROLL);
    ApplyCount();
  }

  // The system keeps the selection and the focus by index: rows added before some of them move
  // them here, a message per selected row; the last row stays in view when it was, else the row
  // at the top stays at the top.
  void ShowRowsInserted(int Index, int Count) override {
    const HWND Window = this->Window();
    const int Items = FList.ItemCount();
    if (Index == Items - Count)
      return ApplyCount();
    TIndexRanges Selected = Selection();
    const int Focused = ListView_GetNextItem(Window, -1, LVNI_FOCUSED);
    const int Before = ListView_GetItemCount(Window);
    const int Top = Before > 0 ? ListView_GetTopIndex(Window) : -1;
    const bool LastInView = Before > 0 && Top + ListView_GetCountPerPage(Window) >= Before;
    ListView_SetItemCountEx(Window, 0, LVSICF_NOSCROLL);
    ApplyCount();
    Selected.Inserted(Index, Count);
    SetSelected(Window, Selected, true);
    if (Focused >= 0)
      ListView_SetItemState(Window, Focused + (Focused >= Index ? Count : 0), LVIS_FOCUSED,
                            LVIS_FOCUSED);
    if (Top < Index)
      return;
    ListView_EnsureVisible(Window, Items - 1, FALSE);
    if (!LastInView) // from the bottom, the smallest scroll that shows the row puts it on top
      ListView_EnsureVisible(Window, Top + Count, FALSE);
  }

  void ShowTextsChanged() override { InvalidateRect(Window(), nullptr, FALSE); }

  void SetMultiSelect(bool Value) override {
    const LONG_PTR Style = GetWindowLongPtrW(Window(), GWL_STYLE);
    SetWindowLongPtrW(Window(), GWL_STYLE, Value ? Style & ~LVS_SINGLESEL : Style | LVS_SINGLESEL);
  }

  // All selected is told at once; otherwise the system is asked item after item.
  TIndexRanges Selection() const override {
    const HWND Window = this->Window();
    const int Selected = int(ListView_GetSelectedCount(Window));
    if (Selected > 0 && Selected == FList.ItemCount())
      return TIndexRanges({{0, Selected}});
    TIndexRanges Result;
    TIndexRange Run;
    for (int Index = ListView_GetNextItem(Window, -1, LVNI_SELECTED); Index >= 0;
         Index = ListView_GetNextItem(Window, Index, LVNI_SELECTED)) {
      if (Index != Run.End()) {
        Result.Add(Run);
        Run = {Index, 0};
      }
      ++Run.Count;
    }
    Result.Add(Run);
    return Result;
  }

  // The selected rows are unselected one by one: the system's change of every row at once costs
  // a notification per row of the list.
  void Select(int Index) override {
    const HWND Window = this->Window();
    SetSelected(Window, Selection(), false);
    if (const int Focused = ListView_GetNextItem(Window, -1, LVNI_FOCUSED); Focused >= 0)
      ListView_SetItemState(Window, Focused, 0, LVIS_FOCUSED);
    if (Index >= 0)
      ListView_SetItemState(Window, Index, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
  }

  // The list lays out its rows at once, shown or not: the row is brought into view now.
  void MakeVisible(int Index) override { ListView_EnsureVisible(Window(), Index, FALSE); }

  void SetAccessibleName(const std::string& Name) override {
    SetWindowTextW(Window(), Widen(Name).c_str());
  }

  // Under night colours the column headers, which the theme draws in the desktop's colours, are
  // drawn here (the header tells its list, not the form), and so are the sunken edge and the
  // scroll bars. A window's own scroll bars take no colours from the program: the system draws
  // them (as the frame is painted, and as the list scrolls or the pointer moves over them), and
  // they are drawn again over the system's drawing at once, after each message the list gets.
  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    if (ColorScheme() != TColorScheme::Night)
      return DefaultProc(Message, WParam, LParam);
    if (Message == WM_NOTIFY) {
      const auto& Header = *reinterpret_cast<const NMHDR*>(LParam);
      if (Header.hwndFrom == ListView_GetHeader(Window()) && Header.code == NM_CUSTOMDRAW)
        return DrawHeader(*reinterpret_cast<const NMCUSTOMDRAW*>(LParam));
    }
    const LRESULT Result = DefaultProc(Message, WParam, LParam);
    if (Message != WM_DESTROY && Message != WM_NCDESTROY && IsWindowVisible(Window()))
      FNightFrame.Paint(Window(), Dpi(), Message == WM_NCPAINT || Message == WM_PAINT);
    return Result;
  }

private:
  // Under night colours a selected row is drawn in the scheme's selection colours: the system
  // would draw it in the desktop's. Told that the row is not selected, the list draws it in the
  // colours given here, focused or not.
  LRESULT DrawRow(NMLVCUSTOMDRAW& Draw) const {
    if (ColorScheme() != TColorScheme::Night)
      return CDRF_DODEFAULT;
    if (Draw.nmcd.dwDrawStage == CDDS_PREPAINT)
      return CDRF_NOTIFYITEMDRAW;
    if (Draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
      return CDRF_DODEFAULT;
    const bool Selected =
        ListView_GetItemState(Window(), int(Draw.nmcd.dwItemSpec), LVIS_SELECTED) != 0;
    Draw.clrText = ToColorRef(Selected ? SchemeColor(TSchemePart::SelectionText)
                                       : SchemeColor(TSchemePart::FieldText));
    Draw.clrTextBk = ToColorRef(Selected ? SchemeColor(TSchemePart::Selection)
                                         : SchemeColor(TSchemePart::Field));
    Draw.nmcd.uItemState &= ~UINT(CDIS_SELECTED | CDIS_FOCUS);
    return CDRF_NEWFONT;
  }

  LRESULT DrawHeader(const NMCUSTOMDRAW& Draw) const {
    const HWND Header = Draw.hdr.hwndFrom;
    switch (Draw.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
      RECT At = Draw.rc;
      FillRect(Draw.hdc, &At, SolidBrush(SchemeColor(TSchemePart::Face)));
      DrawFrameEdge(Draw.hdc, At, (Draw.uItemState & CDIS_SELECTED) == 0);
      wchar_t Caption[256] = L"";
      HDITEMW Item{};
      Item.mask = HDI_TEXT;
      Item.pszText = Caption;
      Item.cchTextMax = int(std::size(Caption));
      Header_GetItem(Header, int(Draw.dwItemSpec), &Item);
      const auto Font = reinterpret_cast<HFONT>(SendMessageW(Header, WM_GETFONT, 0, 0));
      const HGDIOBJ Before = Font ? SelectObject(Draw.hdc, Font) : nullptr;
      SetTextColor(Draw.hdc, ToColorRef(SchemeColor(TSchemePart::ButtonText)));
      SetBkMode(Draw.hdc, TRANSPARENT);
      InflateRect(&At, -3 * GetSystemMetricsForDpi(SM_CXEDGE, Dpi()), 0);
      DrawTextW(Draw.hdc, Caption, -1, &At,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
      if (Before)
        SelectObject(Draw.hdc, Before);
      return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT: { // the space after the last column
      RECT Rest;
      GetClientRect(Header, &Rest);
      const int Count = Header_GetItemCount(Header);
      RECT Last{};
      if (Count > 0 && Header_GetItemRect(Header, Count - 1, &Last))
        Rest.left = Last.right;
      FillRect(Draw.hdc, &Rest, SolidBrush(SchemeColor(TSchemePart::Face)));
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
    }
  }

  TNightFrame FNightFrame;
  UINT FColumnsDpi = 96; // the density the columns' widths were set for
  const TListView& FList;
  std::wstring FText; // the text handed out last, which the list reads after the notification
};

std::unique_ptr<TListViewPeer> NewListViewPeer(TListView& List, TWinControl& Parent) {
  return std::make_unique<TWin32ListViewPeer>(ParentWindow(&Parent), List);
}
