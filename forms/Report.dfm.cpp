// The report window's form description: 560 by 600 client pixels at 96 dpi, sizeable. The boxes
// of the report's details stand at the top, each label on its left; the text, in a fixed face so
// that the form's columns line up, fills the window below them and above the buttons.
#include "forms/Report.h"
#include "forms/BoxRows.h"

namespace {

using F = TReportform;

// For the form; the memo alone names ReportFont instead.
const TFont WindowFont{.Name = "MS Sans Serif", .Height = -12, .Color = clWindowText, .Style = 0};
const TFont ReportFont{.Name = "Courier New", .Height = -13, .Color = clWindowText, .Style = 0};

// For Copy, Save As and Close, which keep their distance from the lower right corner as the window
// grows.
constexpr TAnchors BottomRight = akRight | akBottom;
// The details' boxes, each change going into the text.
TEditDescription<F> Box(TEdit* F::*Field, const char* Name, int Left, int Top, int Width,
                        const char* AccessibleName, TAnchors Anchors = akLeft | akTop) {
  // Each text box shares DetailsChange, which finds the changed box by its value, so a new box
  // also needs its line in EnteredDetails. Only Comments passes other anchors, adding akRight to
  // widen with the window.
  return EditBox<F>(Field, Name, {Left, Top, Width, 0}, 500, AccessibleName, &F::DetailsChange,
                    Anchors);
}

// The order of Items matters for the event list: ShowReport selects by the outcome's number and
// EnteredDetails casts the index back, so the items must stand in TEventOutcome's order. The
// object visible list is read by its text, and its first item, the empty one, is what ShowReport
// selects.
TComboBoxDescription<F> List(TComboBox* F::*Field, const char* Name, int Left, int Top, int Width,
                             std::vector<std::string> Items, const char* AccessibleName) {
  return ChoiceBox<F>(Field, Name, {Left, Top, Width, 0}, std::move(Items), AccessibleName,
                      &F::DetailsChange);
}

// The buttons share one row: 566 + 26 = 592, which leaves 8 pixels below them in the 600 of the
// client height. The anchors passed need akBottom, or the row would stay behind when the height
// changes.
TBitBtnDescription<F> Button(TBitBtn* F::*Field, const char* Name, int Left, int Width,
                             const char* Text, TAnchors Anchors, TNotifyMethod<F> OnClick) {
  return {.Field = Field,
          .Name = Name,
          .Bounds = {Left, 566, Width, 26},
          .Caption = Text,
          .Anchors = Anchors,
          .OnClick = OnClick};
}

} // namespace

// The constructor loads the window from this. The methods use the boxes, the memo and the save
// dialog without a null check, so each of them needs its entry with the right Field.
const TFormDescription<TReportform>& TReportform::Description() {
  // Built once, at the first call. The memo ends at 188 + 370 = 558, 8 pixels above the buttons,
  // and is anchored on all four sides, so it takes up each change of size. At the least height,
  // 340, it has lost 260 of its 370 pixels: it is 110 high and ends at 298, with the buttons at
  // 306. The least width is the design width, so the boxes at the right are not cut off.
  // ofOverwritePrompt leaves the question about an existing file to the dialog; BitBtn2Click
  // replaces the file without asking again.
  static const TFormDescription<F> ReportformDescription{
      .Name = "Reportform",
      .Caption = "Observation Report",
      .Left = 0,
      .Top = 0,
      .ClientWidth = 560,
      .ClientHeight = 600,
      .BorderStyle = bsSizeable,
      .BorderIcons = biSystemMenu | biMinimize | biMaximize,
      .Color = clBtnFace,
      .Position = poMainFormBeside,
      .PopupMode = pmAuto,
      .MinClientWidth = 560,
      .MinClientHeight = 340,
      .Font = WindowFont,
      .CloseOnEscape = true,
      .Children = {
          TLabelDescription<F>{
              .Field = &F::Label1,
              .Name = "Label1",
              .Bounds = {8, 8, 0, 0},
              .Caption = "Each box fills in its line of the report; the text stays yours to edit."},
          BoxLabel(&F::Label2, "Label2", 8, 28, "Date (UTC):"),
          Box(&F::Edit1, "Edit1", 92, 28, 80, "Date (UTC)"),
          BoxLabel(&F::Label3, "Label3", 184, 28, "Event:"),
          List(&F::ComboBox1, "ComboBox1", 226, 28, 96, {"positive", "negative", "uncertain"},
               "Event"),
          BoxLabel(&F::Label4, "Label4", 340, 28, "Object visible:"),
          List(&F::ComboBox2, "ComboBox2", 424, 28, 60, {"", "yes", "no"}, "Object visible"),
          BoxLabel(&F::Label5, "Label5", 8, 54, "Star:"),
          Box(&F::Edit2, "Edit2", 92, 54, 176, "Star"),
          BoxLabel(&F::Label6, "Label6", 280, 54, "Asteroid:"),
          Box(&F::Edit3, "Edit3", 336, 54, 120, "Asteroid"),
          BoxLabel(&F::Label7, "Label7", 466, 54, "No:"),
          Box(&F::Edit4, "Edit4", 488, 54, 64, "Asteroid number"),
          BoxLabel(&F::Label8, "Label8", 8, 80, "Transparency:"),
          Box(&F::Edit5, "Edit5", 92, 80, 96, "Transparency"),
          BoxLabel(&F::Label9, "Label9", 200, 80, "Wind:"),
          Box(&F::Edit6, "Edit6", 236, 80, 90, "Wind"),
          BoxLabel(&F::Label10, "Label10", 340, 80, "Temperature:"),
          Box(&F::Edit7, "Edit7", 416, 80, 68, "Temperature"),
          BoxLabel(&F::Label11, "Label11", 8, 106, "Star image stability:"),
          Box(&F::Edit8, "Edit8", 124, 106, 120, "Star image stability"),
          BoxLabel(&F::Label12, "Label12", 8, 132, "Predicted mid-event:"),
          Box(&F::Edit9, "Edit9", 124, 132, 80, "Predicted mid-event"),
          BoxLabel(&F::Label13, "Label13", 216, 132, "duration:"),
          Box(&F::Edit10, "Edit10", 268, 132, 64, "Predicted duration"),
          BoxLabel(&F::Label14, "Label14", 344, 132, "error:"),
          Box(&F::Edit11, "Edit11", 380, 132, 64, "Predicted error"),
          BoxLabel(&F::Label15, "Label15", 8, 158, "Comments:"),
          Box(&F::Edit12, "Edit12", 92, 158, 460, "Comments", akLeft | akTop | akRight),
          TMemoDescription<F>{.Field = &F::Memo1,
                              .Name = "Memo1",
                              .Bounds = {8, 188, 544, 370},
                              .AccessibleName = "Report",
                              .Font = ReportFont,
                              .ScrollBar = true,
                              .Anchors = akLeft | akTop | akRight | akBottom},
          Button(&F::BitBtn4, "BitBtn4", 8, 90, "Observer...", akLeft | akBottom, &F::BitBtn4Click),
          Button(&F::BitBtn1, "BitBtn1", 296, 80, "Copy", BottomRight, &F::BitBtn1Click),
          Button(&F::BitBtn2, "BitBtn2", 384, 80, "Save As...", BottomRight, &F::BitBtn2Click),
          Button(&F::BitBtn3, "BitBtn3", 472, 80, "Close", BottomRight, &F::BitBtn3Click),
          TSaveDialogDescription<F>{.Field = &F::SaveDialog1,
                                    .Name = "SaveDialog1",
                                    .Title = "Save the Report As",
                                    .Filter = "Text files (*.txt)|*.txt|All files (*)|*",
                                    .DefaultExt = "txt",
                                    .Options = ofOverwritePrompt},
      }};
  // The static object outlives the call, so the reference stays valid for the callers.
  return ReportformDescription;
}
