#pragma once
// A window with a one-line box and a drop-down list, counting their handlers' runs, for the
// toolkit's tests on either backend.
#include "toolkit/FormDescription.h"

#include <gtest/gtest.h>

class TEntryProbe : public TForm {
public:
  TEntryProbe() {
    static const TFormDescription<TEntryProbe> D{
        .Name = "EntryProbe",
        .Caption = "Entries",
        .ClientWidth = 300,
        .ClientHeight = 100,
        .Children = {
            TEditDescription<TEntryProbe>{.Field = &TEntryProbe::Edit1,
                                          .Name = "Edit1",
                                          .Bounds = {8, 8, 200, 21},
                                          .Text = "Évora",
                                          .MaxLength = 8,
                                          .AccessibleName = "City",
                                          .OnChange = &TEntryProbe::Edit1Change},
            TComboBoxDescription<TEntryProbe>{.Field = &TEntryProbe::ComboBox1,
                                              .Name = "ComboBox1",
                                              .Bounds = {8, 40, 120, 21},
                                              .Items = {"single", "double", "multiple"},
                                              .ItemIndex = 0,
                                              .OnChange = &TEntryProbe::ComboBox1Change},
        }};
    LoadDescription(*this, D);
  }

  TEdit* Edit1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  int Edits = 0;
  int Choices = 0;
  void Edit1Change(TObject*) { ++Edits; }
  void ComboBox1Change(TObject*) { ++Choices; }
};

// The list's choices as the program makes them, in range and out of it, run no OnChange; the
// list is left at its first entry.
inline void ExpectTheProgramsChoicesAreNoChange(TEntryProbe& Probe) {
  TComboBox& List = *Probe.ComboBox1;
  const int Before = Probe.Choices;
  EXPECT_EQ(List.Text(), "single");
  List.SetItemIndex(2);
  EXPECT_EQ(List.Text(), "multiple");
  List.SetItemIndex(7);
  EXPECT_EQ(List.ItemIndex(), -1) << "out of range chooses none";
  EXPECT_EQ(List.Text(), "");
  EXPECT_EQ(Probe.Choices, Before) << "the program's choice is no change";
  List.SetItemIndex(0);
}
