#include "forms/Observer.h"

#include "base/Text.h"
#include "forms/Report.h"
#include "settings/ObserverSettings.h"
#include "toolkit/FormDescription.h"

#include <algorithm>

TObserverform* Observerform = nullptr;

namespace {

// The entry's place in Box's list, or none for a text the list does not hold.
void Choose(TComboBox& Box, const std::string& Text) {
  const std::vector<std::string> Items = Box.Items();
  const auto Found = std::find(Items.begin(), Items.end(), Text);
  Box.SetItemIndex(Found == Items.end() ? -1 : int(Found - Items.begin()));
}

void ShowAngle(const TAngleEntry& Entry, TComboBox& Hemisphere, TEdit& Degrees, TEdit& Minutes,
               TEdit& Seconds) {
  Choose(Hemisphere, std::string(1, Entry.Hemisphere));
  Degrees.SetText(Entry.Degrees);
  Minutes.SetText(Entry.Minutes);
  Seconds.SetText(Entry.Seconds);
}

TAngleEntry AngleOf(const TComboBox& Hemisphere, const TEdit& Degrees, const TEdit& Minutes,
                    const TEdit& Seconds) {
  const std::string Letter = Hemisphere.Text();
  return {.Hemisphere = Letter.empty() ? Hemisphere.Items().front()[0] : Letter[0],
          .Degrees = Degrees.Text(),
          .Minutes = Minutes.Text(),
          .Seconds = Seconds.Text()};
}

std::string Plain(const TEdit& Edit) {
  return std::string(Trim(Edit.Text()));
}

} // namespace

TObserverform::TObserverform() {
  LoadDescription(*this, Description());
}

void TObserverform::FormCreate(TObject*) {
  FProfile = ReadObserverProfile();
}

// The boxes show the profile as kept each time the window opens: what a Cancel left is gone.
void TObserverform::FormShow(TObject*) {
  const TObserverProfile& P = FProfile;
  Edit1->SetText(P.Name);
  Edit2->SetText(P.Abbreviation);
  Edit3->SetText(P.Email);
  Edit4->SetText(P.Address);
  Edit5->SetText(P.NearestCity);
  ShowAngle(EntryOfAngle(P.Longitude, "EW", 180), *ComboBox1, *Edit6, *Edit7, *Edit8);
  ShowAngle(EntryOfAngle(P.Latitude, "NS", 90), *ComboBox2, *Edit9, *Edit10, *Edit11);
  Edit12->SetText(P.Altitude);
  Edit13->SetText(P.Datum);
  Choose(*ComboBox3, P.Stations);
  Edit14->SetText(P.TelescopeType);
  Edit15->SetText(P.Mount);
  Edit16->SetText(P.Aperture);
  Edit17->SetText(P.FocalLength);
  Edit18->SetText(P.Magnification);
  Edit19->SetText(P.MotorDrive);
}

// Every box is checked before anything is kept: the first that is wrong raises its error, and
// the window stays open with what the observer typed.
TObserverProfile TObserverform::EnteredProfile() const {
  TObserverProfile P;
  P.Name = Plain(*Edit1);
  P.Abbreviation = Plain(*Edit2);
  P.Email = CheckedEmail(Edit3->Text());
  P.Address = Plain(*Edit4);
  P.NearestCity = Plain(*Edit5);
  P.Longitude = AngleFromEntry("Longitude", AngleOf(*ComboBox1, *Edit6, *Edit7, *Edit8), 180);
  P.Latitude = AngleFromEntry("Latitude", AngleOf(*ComboBox2, *Edit9, *Edit10, *Edit11), 90);
  P.Altitude = CheckedAltitude(Edit12->Text());
  P.Datum = Plain(*Edit13);
  P.Stations = ComboBox3->Text();
  P.TelescopeType = Plain(*Edit14);
  P.Mount = Plain(*Edit15);
  P.Aperture = CheckedMeasure("Aperture", Edit16->Text());
  P.FocalLength = CheckedMeasure("Focal length", Edit17->Text());
  P.Magnification = CheckedMeasure("Magnification", Edit18->Text());
  P.MotorDrive = Plain(*Edit19);
  return P;
}

// A profile OK leaves as it was read is not written: an untouched file stays as it was.
void TObserverform::BitBtn1Click(TObject*) {
  const TObserverProfile Entered = EnteredProfile();
  FProfileToWrite = FProfileToWrite || !(Entered == FProfile);
  FProfile = Entered;
  if (Reportform)
    Reportform->ShowProfile(FProfile);
  Observerform->Close();
}

// Enter in a box is OK, as in a dialog.
void TObserverform::FormKeyDown(TObject*, const TShortCut& Key) {
  if (Key == TShortCut{TKey::Enter} || Key == TShortCut{TKey::NumEnter})
    BitBtn1Click(this);
}

void TObserverform::BitBtn2Click(TObject*) {
  Observerform->Close();
}

void TObserverform::AddSettings(TIniChanges& Changes) const {
  if (FProfileToWrite)
    AddObserverProfile(Changes, FProfile);
}
