#pragma once
// The parts of a form description that the windows of boxes share (the Observer window, the
// report's details): a label on a box's left, level with its text, the one-line box and the
// drop-down list, all one height.
#include "toolkit/FormDescription.h"

#include <string>
#include <utility>
#include <vector>

inline constexpr int BoxHeight = 21;

// A label beside the box whose top is Top.
template <class F>
TLabelDescription<F> BoxLabel(TLabel* F::*Field, const char* Name, int Left, int Top,
                              const char* Text) {
  return {.Field = Field, .Name = Name, .Bounds = {Left, Top + 3, 0, 0}, .Caption = Text};
}

template <class F>
TEditDescription<F> EditBox(TEdit* F::*Field, const char* Name, TBounds At, int MaxLength,
                            const char* AccessibleName, TNotifyMethod<F> OnChange = nullptr,
                            TAnchors Anchors = akLeft | akTop) {
  At.Height = BoxHeight;
  return {.Field = Field,
          .Name = Name,
          .Bounds = At,
          .MaxLength = MaxLength,
          .AccessibleName = AccessibleName,
          .Anchors = Anchors,
          .OnChange = OnChange};
}

// The list with its first entry chosen.
template <class F>
TComboBoxDescription<F> ChoiceBox(TComboBox* F::*Field, const char* Name, TBounds At,
                                  std::vector<std::string> Items, const char* AccessibleName,
                                  TNotifyMethod<F> OnChange = nullptr) {
  At.Height = BoxHeight;
  return {.Field = Field,
          .Name = Name,
          .Bounds = At,
          .Items = std::move(Items),
          .ItemIndex = 0,
          .AccessibleName = AccessibleName,
          .OnChange = OnChange};
}
