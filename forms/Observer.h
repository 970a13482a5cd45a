#pragma once
// The Observer window: the observer's profile for reports, entered once and kept in the settings
// file: who observes, the station (its place, altitude and datum, single, double or multiple), and
// the telescope. Modeless, so that Start and Stop still take their clicks while it is open. OK
// checks every box and keeps the profile, to be written with the close's one change of the
// settings file, and fills the report that shows; Cancel and Esc close it and keep what was.
#include "record/ObservationReport.h"
#include "record/ObserverEntries.h"
#include "toolkit/Buttons.h"
#include "toolkit/Forms.h"
#include "toolkit/ShortCut.h"
#include "toolkit/StdCtrls.h"

template <class TF> struct TFormDescription;
class TIniChanges;

class TObserverform : public TForm {
public:
  TObserverform();

  TLabel* Label1 = nullptr;       // "Observer"
  TLabel* Label2 = nullptr;       // "Name:"
  TEdit* Edit1 = nullptr;         // the name
  TLabel* Label3 = nullptr;       // "Abbreviation:"
  TEdit* Edit2 = nullptr;         // the abbreviation
  TLabel* Label4 = nullptr;       // "E-mail:"
  TEdit* Edit3 = nullptr;         // the e-mail address
  TLabel* Label5 = nullptr;       // "Address:"
  TEdit* Edit4 = nullptr;         // the postal address
  TLabel* Label6 = nullptr;       // "Station"
  TLabel* Label7 = nullptr;       // "Nearest city:"
  TEdit* Edit5 = nullptr;         // the nearest city
  TLabel* Label8 = nullptr;       // "Longitude:"
  TComboBox* ComboBox1 = nullptr; // E or W
  TEdit* Edit6 = nullptr;         // the longitude's degrees
  TLabel* Label9 = nullptr;       // the degree sign
  TEdit* Edit7 = nullptr;         // its minutes
  TLabel* Label10 = nullptr;      // the minute sign
  TEdit* Edit8 = nullptr;         // its seconds
  TLabel* Label11 = nullptr;      // the second sign
  TLabel* Label12 = nullptr;      // "Latitude:"
  TComboBox* ComboBox2 = nullptr; // N or S
  TEdit* Edit9 = nullptr;         // the latitude's degrees
  TLabel* Label13 = nullptr;
  TEdit* Edit10 = nullptr; // its minutes
  TLabel* Label14 = nullptr;
  TEdit* Edit11 = nullptr; // its seconds
  TLabel* Label15 = nullptr;
  TLabel* Label16 = nullptr;      // "Altitude (m):"
  TEdit* Edit12 = nullptr;        // metres above sea level
  TLabel* Label17 = nullptr;      // "Datum:"
  TEdit* Edit13 = nullptr;        // WGS84 ...
  TLabel* Label18 = nullptr;      // "Stations:"
  TComboBox* ComboBox3 = nullptr; // single, double, multiple
  TLabel* Label19 = nullptr;      // "Telescope"
  TLabel* Label20 = nullptr;      // "Type:"
  TEdit* Edit14 = nullptr;        // the telescope's type
  TLabel* Label21 = nullptr;      // "Mount:"
  TEdit* Edit15 = nullptr;        // its mount
  TLabel* Label22 = nullptr;      // "Aperture:"
  TEdit* Edit16 = nullptr;
  TLabel* Label23 = nullptr; // "Focal length:"
  TEdit* Edit17 = nullptr;
  TLabel* Label24 = nullptr; // "Magnification:"
  TEdit* Edit18 = nullptr;
  TLabel* Label25 = nullptr; // "Motor drive:"
  TEdit* Edit19 = nullptr;
  TBitBtn* BitBtn1 = nullptr; // OK
  TBitBtn* BitBtn2 = nullptr; // Cancel

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, const TShortCut& Key);

  // The profile as last kept: read from the settings file at the start, then as OK left it.
  const TObserverProfile& Profile() const { return FProfile; }

  // Adds the profile to the close's one write of the settings file, once OK has changed it.
  void AddSettings(TIniChanges& Changes) const;

  static const TFormDescription<TObserverform>& Description();

private:
  TObserverProfile EnteredProfile() const;

  TObserverProfile FProfile;
  bool FProfileToWrite = false;
};

extern TObserverform* Observerform;
