// The Observer window's form description: 520 by 418 client pixels at 96 dpi, fixed; a caption
// above each group of boxes, each box's label on its left, OK and Cancel at the bottom right.
#include "forms/Observer.h"
#include "forms/BoxRows.h"

namespace {

using F = TObserverform;

// The form's own font; the group captions replace it with GroupFont.
const TFont WindowFont{.Name = "MS Sans Serif", .Height = -12, .Color = clWindowText, .Style = 0};
// Same face and height as WindowFont, so bold type alone sets a caption apart from the labels
// under it.
const TFont GroupFont{
    .Name = "MS Sans Serif", .Height = -12, .Color = clWindowText, .Style = fsBold};

// Left is fixed at 12, in line with the labels of the left column, and the zero width and height
// state no size. The first row of a group lies 20 pixels below its caption and further rows follow
// every 26: the caption at 10 has rows at 30, 56 and 82.
TLabelDescription<F> Group(TLabel* F::*Field, const char* Name, int Top, const char* Text) {
  return {
      .Field = Field, .Name = Name, .Bounds = {12, Top, 0, 0}, .Caption = Text, .Font = GroupFont};
}

// Boxes that end a row reach 508, 12 short of the client width: 110 + 398, 240 + 268 and 370 +
// 138. AccessibleName is separate from the visible label because a box labelled with just a degree
// sign or a quote mark needs a name such as "Longitude degrees".
TEditDescription<F> Box(TEdit* F::*Field, const char* Name, int Left, int Top, int Width,
                        const char* AccessibleName) {
  // The zero height and the 200 are the same for every edit box of the window, so a change here
  // reaches them all.
  return EditBox<F>(Field, Name, {Left, Top, Width, 0}, 200, AccessibleName);
}

// Items is more than display text. Choose in Observer.cpp selects an entry by exact match, and
// AngleOf falls back to the first letter of the first item when nothing is chosen, so a hemisphere
// list must not be empty and its first entry, E or N, is the default.
TComboBoxDescription<F> List(TComboBox* F::*Field, const char* Name, int Left, int Top, int Width,
                             std::vector<std::string> Items, const char* AccessibleName) {
  // Items is this function's own copy and is not used again, so it can be moved on.
  return ChoiceBox<F>(Field, Name, {Left, Top, Width, 0}, std::move(Items), AccessibleName);
}

// Left is the one coordinate that varies: OK covers 340 to 420 and Cancel 428 to 508, which leaves
// 8 pixels between them and lines Cancel up with the right edge of the boxes.
TBitBtnDescription<F> Button(TBitBtn* F::*Field, const char* Name, int Left, const char* Text,
                             TNotifyMethod<F> OnClick) {
  // Top 382 and height 25 end at 407, 11 above the bottom edge. No anchors are given, as the
  // window's size is fixed.
  return {.Field = Field,
          .Name = Name,
          .Bounds = {Left, 382, 80, 25},
          .Caption = Text,
          .OnClick = OnClick};
}

} // namespace

// FormShow and EnteredProfile dereference the boxes without a check, so one removed here has to go
// from both.
const TFormDescription<TObserverform>& TObserverform::Description() {
  // The angle rows are packed by hand: degrees from 160 to 200, the sign at 202, minutes from 214
  // to 246, its mark at 248, seconds from 258 to 302, its mark at 304. Widening one box means
  // moving what stands to its right. "\xC2\xB0" is the degree sign in UTF-8.
  static const TFormDescription<F> ObserverformDescription{
      .Name = "Observerform",
      .Caption = "Observer",
      .Left = 0,
      .Top = 0,
      .ClientWidth = 520,
      .ClientHeight = 418,
      .BorderStyle = bsDialog,
      .BorderIcons = biSystemMenu,
      .Color = clBtnFace,
      .Position = poMainFormBeside,
      .PopupMode = pmAuto,
      .Font = WindowFont,
      .CloseOnEscape = true,
      .OnCreate = &F::FormCreate,
      .OnShow = &F::FormShow,
      .OnKeyDown = &F::FormKeyDown,
      .Children = {
          Group(&F::Label1, "Label1", 10, "Observer"),
          BoxLabel(&F::Label2, "Label2", 12, 30, "Name:"),
          Box(&F::Edit1, "Edit1", 110, 30, 398, "Name"),
          BoxLabel(&F::Label3, "Label3", 12, 56, "Abbreviation:"),
          Box(&F::Edit2, "Edit2", 110, 56, 70, "Abbreviation"),
          BoxLabel(&F::Label4, "Label4", 196, 56, "E-mail:"),
          Box(&F::Edit3, "Edit3", 240, 56, 268, "E-mail"),
          BoxLabel(&F::Label5, "Label5", 12, 82, "Address:"),
          Box(&F::Edit4, "Edit4", 110, 82, 398, "Address"),

          Group(&F::Label6, "Label6", 114, "Station"),
          BoxLabel(&F::Label7, "Label7", 12, 134, "Nearest city:"),
          Box(&F::Edit5, "Edit5", 110, 134, 398, "Nearest city"),
          BoxLabel(&F::Label8, "Label8", 12, 160, "Longitude:"),
          List(&F::ComboBox1, "ComboBox1", 110, 160, 44, {"E", "W"}, "Longitude hemisphere"),
          Box(&F::Edit6, "Edit6", 160, 160, 40, "Longitude degrees"),
          BoxLabel(&F::Label9, "Label9", 202, 160, "\xC2\xB0"),
          Box(&F::Edit7, "Edit7", 214, 160, 32, "Longitude minutes"),
          BoxLabel(&F::Label10, "Label10", 248, 160, "'"),
          Box(&F::Edit8, "Edit8", 258, 160, 44, "Longitude seconds"),
          BoxLabel(&F::Label11, "Label11", 304, 160, "\""),
          BoxLabel(&F::Label12, "Label12", 12, 186, "Latitude:"),
          List(&F::ComboBox2, "ComboBox2", 110, 186, 44, {"N", "S"}, "Latitude hemisphere"),
          Box(&F::Edit9, "Edit9", 160, 186, 40, "Latitude degrees"),
          BoxLabel(&F::Label13, "Label13", 202, 186, "\xC2\xB0"),
          Box(&F::Edit10, "Edit10", 214, 186, 32, "Latitude minutes"),
          BoxLabel(&F::Label14, "Label14", 248, 186, "'"),
          Box(&F::Edit11, "Edit11", 258, 186, 44, "Latitude seconds"),
          BoxLabel(&F::Label15, "Label15", 304, 186, "\""),
          BoxLabel(&F::Label16, "Label16", 12, 212, "Altitude (m):"),
          Box(&F::Edit12, "Edit12", 110, 212, 60, "Altitude in metres"),
          BoxLabel(&F::Label17, "Label17", 196, 212, "Datum:"),
          Box(&F::Edit13, "Edit13", 240, 212, 90, "Datum"),
          BoxLabel(&F::Label18, "Label18", 12, 238, "Stations:"),
          List(&F::ComboBox3, "ComboBox3", 110, 238, 100, {"single", "double", "multiple"},
               "Stations"),

          Group(&F::Label19, "Label19", 270, "Telescope"),
          BoxLabel(&F::Label20, "Label20", 12, 290, "Type:"),
          Box(&F::Edit14, "Edit14", 110, 290, 150, "Telescope type"),
          BoxLabel(&F::Label21, "Label21", 280, 290, "Mount:"),
          Box(&F::Edit15, "Edit15", 370, 290, 138, "Mount"),
          BoxLabel(&F::Label22, "Label22", 12, 316, "Aperture:"),
          Box(&F::Edit16, "Edit16", 110, 316, 150, "Aperture"),
          BoxLabel(&F::Label23, "Label23", 280, 316, "Focal length:"),
          Box(&F::Edit17, "Edit17", 370, 316, 138, "Focal length"),
          BoxLabel(&F::Label24, "Label24", 12, 342, "Magnification:"),
          Box(&F::Edit18, "Edit18", 110, 342, 150, "Magnification"),
          BoxLabel(&F::Label25, "Label25", 280, 342, "Motor drive:"),
          Box(&F::Edit19, "Edit19", 370, 342, 138, "Motor drive"),

          Button(&F::BitBtn1, "BitBtn1", 340, "OK", &F::BitBtn1Click),
          Button(&F::BitBtn2, "BitBtn2", 428, "Cancel", &F::BitBtn2Click),
      }};
  // Later calls return this same object without building it again.
  return ObserverformDescription;
}
