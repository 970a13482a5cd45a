// The Reading Keys window's form description: 500 by 150 client pixels at 96 dpi, fixed; labels
// alone, so that every key reaches the window.
#include "forms/Readingkeys.h"
#include "toolkit/FormDescription.h"

namespace {

// Given to the form itself; of the labels, only the two that show a key, Label3 and Label5, name
// another font.
const TFont WindowFont{.Name = "MS Sans Serif", .Height = -12, .Color = clWindowText, .Style = 0};
// Two units taller than WindowFont, so Label3 and Label5 start 2 pixels higher than the words
// beside them: 38 against 40, and 62 against 64.
const TFont KeyFont{.Name = "MS Sans Serif", .Height = -14, .Color = clWindowText, .Style = fsBold};

} // namespace

// The constructor hands this to LoadDescription, which ties each entry to the member its Field
// names. FormShow and ShowKeys use those labels with no null check, so a label they set must keep
// its entry here.
const TFormDescription<TReadingkeysform>& TReadingkeysform::Description() {
  using F = TReadingkeysform;
  // Label1, Label3, Label5 and Label6 start empty because FormShow sets them at each showing.
  // Escape closes by way of OnClose, and FormClose hands the chosen keys to Form1, so Escape does
  // not cancel a choice. Backspace is no setting here: FormKeyDown handles it.
  static const TFormDescription<F> ReadingkeysformDescription{
      .Name = "Readingkeysform",
      .Caption = "Reading Keys",
      .Left = 0,
      .Top = 0,
      .ClientWidth = 500,
      .ClientHeight = 150,
      .BorderStyle = bsDialog,
      .Color = clBtnFace,
      .Position = poMainFormCenter,
      .Font = WindowFont,
      .CloseOnEscape = true,
      .OnClose = &F::FormClose,
      .OnShow = &F::FormShow,
      .OnKeyDown = &F::FormKeyDown,
      .Children = {
          TLabelDescription<F>{
              .Field = &F::Label1, .Name = "Label1", .Bounds = {12, 12, 0, 0}, .Caption = ""},
          TLabelDescription<F>{.Field = &F::Label2,
                               .Name = "Label2",
                               .Bounds = {12, 40, 0, 0},
                               .Caption = "Start key:"},
          TLabelDescription<F>{.Field = &F::Label3,
                               .Name = "Label3",
                               .Bounds = {90, 38, 0, 0},
                               .Caption = "",
                               .Font = KeyFont},
          TLabelDescription<F>{.Field = &F::Label4,
                               .Name = "Label4",
                               .Bounds = {12, 64, 0, 0},
                               .Caption = "Stop key:"},
          TLabelDescription<F>{.Field = &F::Label5,
                               .Name = "Label5",
                               .Bounds = {90, 62, 0, 0},
                               .Caption = "",
                               .Font = KeyFont},
          TLabelDescription<F>{
              .Field = &F::Label6, .Name = "Label6", .Bounds = {12, 94, 0, 0}, .Caption = ""},
          TLabelDescription<F>{.Field = &F::Label7,
                               .Name = "Label7",
                               .Bounds = {12, 124, 0, 0},
                               .Caption = "Backspace: no reading keys.   Esc: close."},
      }};
  return ReadingkeysformDescription;
}
