// The observer's profile in section "Observer": UTF-8 values kept as they were entered, one line
// each, and an untouched file left as it was.
#include "settings/ObserverSettings.h"

#include "SettingsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks that an observer's profile survives the trip through the settings file: fields are turned
// into INI changes, written, read back and compared, and the raw bytes are searched as well.
class ObserverSettingsTest : public TSettingsFolderTest {};

TEST_F(ObserverSettingsTest, NoFileIsAnEmptyProfileWithTheUsualDatum) {
  const TObserverProfile Profile = ReadObserverProfile();
  EXPECT_EQ(Profile.Name, "");
  EXPECT_EQ(Profile.Longitude, "");
  EXPECT_EQ(Profile.Datum, "WGS84");
  // Reading must not create the file, not even to store the default datum.
  EXPECT_TRUE(std::filesystem::is_empty(Config));
}

TEST_F(ObserverSettingsTest, EveryFieldComesBackAsEnteredAndEachValueIsOneLine) {
  TObserverProfile Profile;
  Profile.Name = "Zoë Ångström-Nakamura";
  // An INI value ends with its line, so each control character becomes one blank: CR LF gives two,
  // the lone LF one.
  Profile.Address = "Hauptstraße 1\r\nApartment 2\n3";
  Profile.Longitude = "E 012 34 56.7";
  Profile.Latitude = "N 45 12 34.5";
  Profile.Altitude = "250";
  Profile.Datum = "ETRS89";
  Profile.Stations = "double";
  Profile.MotorDrive = "yes\ttracking";
  TIniChanges Changes;
  AddObserverProfile(Changes, Profile);
  TIniFile("Kelsbrook.INI").Write(Changes);

  const TObserverProfile Read = ReadObserverProfile();
  EXPECT_EQ(Read.Name, Profile.Name);
  EXPECT_EQ(Read.Address, "Hauptstraße 1  Apartment 2 3");
  EXPECT_EQ(Read.Longitude, Profile.Longitude);
  EXPECT_EQ(Read.Latitude, Profile.Latitude);
  EXPECT_EQ(Read.Altitude, "250");
  EXPECT_EQ(Read.Datum, "ETRS89");
  EXPECT_EQ(Read.Stations, "double");
  EXPECT_EQ(Read.MotorDrive, "yes tracking");
  // Looks at the bytes themselves, since an encoding undone on reading would pass the comparisons
  // above.
  EXPECT_NE(ReadBytes(SettingsFile()).find("[Observer]\nName=Zoë Ångström-Nakamura\n"),
            std::string::npos);
}

} // namespace
