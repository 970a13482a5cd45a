// The personal equation window's form description: 336 by 152 client pixels at 96 dpi, a dialog
// frame; the two boxes under the line that names the readings, OK and Cancel at the bottom right.
#include "forms/Equation.h"
#include "toolkit/FormDescription.h"

namespace {

// The one font given in this description: it is set on the form, and no child below names another.
const TFont WindowFont{.Name = "MS Sans Serif", .Height = -12, .Color = clWindowText, .Style = 0};

} // namespace

// The constructor hands this to LoadDescription together with the new form. Each Field is a
// pointer to a member, not to a control, so the description names no particular window and can be
// built before one exists. Label1 has no caption here because Ask writes it, with the count and
// codes of the readings, before each showing.
const TFormDescription<TEquationform>& TEquationform::Description() {
  // Built at the first call and kept, so later calls cost nothing. Designated initialisers must
  // follow the order in which their type declares its members, or the file does not compile. The
  // layout keeps a margin of 8: Cancel ends at 248 + 80 = 328 of 336 across and at 118 + 26 = 144
  // of 152 down. Each label's top is 4 below its box's, 40 against 36 and 70 against 66, so a row
  // that moves must move both. TabOrder runs from the boxes to OK and Cancel.
  static const TFormDescription<TEquationform> EquationformDescription{
      .Name = "Equationform",
      .Caption = "Personal Equation",
      .Left = 0,
      .Top = 0,
      .ClientWidth = 336,
      .ClientHeight = 152,
      .BorderStyle = bsDialog,
      .BorderIcons = biSystemMenu,
      .Color = clBtnFace,
      .Position = poMainFormBeside,
      .PopupMode = pmAuto,
      .Font = WindowFont,
      .CloseOnEscape = true,
      .OnKeyDown = &TEquationform::FormKeyDown,
      .Children = {
          TLabelDescription<TEquationform>{
              .Field = &TEquationform::Label1, .Name = "Label1", .Bounds = {8, 10, 320, 14}},
          TLabelDescription<TEquationform>{.Field = &TEquationform::Label2,
                                           .Name = "Label2",
                                           .Bounds = {8, 40, 140, 14},
                                           .Caption = "Personal equation (s):"},
          TEditDescription<TEquationform>{.Field = &TEquationform::Edit1,
                                          .Name = "Edit1",
                                          .Bounds = {160, 36, 80, 22},
                                          .MaxLength = 20,
                                          .TabOrder = 0,
                                          .AccessibleName = "Personal equation (s)"},
          TLabelDescription<TEquationform>{.Field = &TEquationform::Label3,
                                           .Name = "Label3",
                                           .Bounds = {8, 70, 140, 14},
                                           .Caption = "Spread (s):"},
          TEditDescription<TEquationform>{.Field = &TEquationform::Edit2,
                                          .Name = "Edit2",
                                          .Bounds = {160, 66, 80, 22},
                                          .MaxLength = 20,
                                          .TabOrder = 1,
                                          .AccessibleName = "Spread (s)"},
          TLabelDescription<TEquationform>{
              .Field = &TEquationform::Label4,
              .Name = "Label4",
              .Bounds = {8, 96, 320, 14},
              .Caption = "The spread is the standard deviation of your reaction times."},
          TBitBtnDescription<TEquationform>{.Field = &TEquationform::BitBtn1,
                                            .Name = "BitBtn1",
                                            .Bounds = {160, 118, 80, 26},
                                            .Caption = "OK",
                                            .TabOrder = 2,
                                            .OnClick = &TEquationform::BitBtn1Click},
          TBitBtnDescription<TEquationform>{.Field = &TEquationform::BitBtn2,
                                            .Name = "BitBtn2",
                                            .Bounds = {248, 118, 80, 26},
                                            .Caption = "Cancel",
                                            .TabOrder = 3,
                                            .OnClick = &TEquationform::BitBtn2Click},
      }};
  // The reference outlives the call because the object is static; a plain local here would leave
  // the caller with a dangling one.
  return EquationformDescription;
}
