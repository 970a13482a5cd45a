// The report window's form description: 480 by 460 client pixels at 96 dpi, sizeable; the text
// in a fixed face, so that the form's columns line up, fills it above the buttons.
#include "forms/Report.h"
#include "toolkit/FormDescription.h"

namespace {

const TFont WindowFont{.Name = "MS Sans Serif", .Height = -12, .Color = clWindowText, .Style = 0};
const TFont ReportFont{.Name = "Courier New", .Height = -13, .Color = clWindowText, .Style = 0};

constexpr TAnchors BottomRight = akRight | akBottom;

} // namespace

const TFormDescription<TReportform>& TReportform::Description() {
  static const TFormDescription<TReportform> ReportformDescription{
      .Name = "Reportform",
      .Caption = "Observation Report",
      .Left = 0,
      .Top = 0,
      .ClientWidth = 480,
      .ClientHeight = 460,
      .BorderStyle = bsSizeable,
      .BorderIcons = biSystemMenu | biMinimize | biMaximize,
      .Color = clBtnFace,
      .Position = poMainFormBeside,
      .PopupMode = pmAuto,
      .MinClientWidth = 360,
      .MinClientHeight = 200,
      .Font = WindowFont,
      .CloseOnEscape = true,
      .OnCreate = &TReportform::FormCreate,
      .Children = {
          TLabelDescription<TReportform>{
              .Field = &TReportform::Label1,
              .Name = "Label1",
              .Bounds = {8, 8, 464, 14},
              .Caption =
                  "Fill in the empty fields. Your own details are kept for the next report."},
          TMemoDescription<TReportform>{.Field = &TReportform::Memo1,
                                        .Name = "Memo1",
                                        .Bounds = {8, 28, 464, 390},
                                        .TabOrder = 0,
                                        .AccessibleName = "Report",
                                        .Font = ReportFont,
                                        .ScrollBar = true,
                                        .Anchors = akLeft | akTop | akRight | akBottom},
          TBitBtnDescription<TReportform>{.Field = &TReportform::BitBtn1,
                                          .Name = "BitBtn1",
                                          .Bounds = {216, 426, 80, 26},
                                          .Caption = "Copy",
                                          .TabOrder = 1,
                                          .Anchors = BottomRight,
                                          .OnClick = &TReportform::BitBtn1Click},
          TBitBtnDescription<TReportform>{.Field = &TReportform::BitBtn2,
                                          .Name = "BitBtn2",
                                          .Bounds = {304, 426, 80, 26},
                                          .Caption = "Save As...",
                                          .TabOrder = 2,
                                          .Anchors = BottomRight,
                                          .OnClick = &TReportform::BitBtn2Click},
          TBitBtnDescription<TReportform>{.Field = &TReportform::BitBtn3,
                                          .Name = "BitBtn3",
                                          .Bounds = {392, 426, 80, 26},
                                          .Caption = "Close",
                                          .TabOrder = 3,
                                          .Anchors = BottomRight,
                                          .OnClick = &TReportform::BitBtn3Click},
          TSaveDialogDescription<TReportform>{.Field = &TReportform::SaveDialog1,
                                              .Name = "SaveDialog1",
                                              .Title = "Save the Report As",
                                              .Filter = "Text files (*.txt)|*.txt|All files (*)|*",
                                              .DefaultExt = "txt",
                                              .Options = ofOverwritePrompt},
      }};
  return ReportformDescription;
}
