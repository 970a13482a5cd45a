// The live clock's texts fit the clock panel in every installed locale: the widest date of the
// year and the widest time of day, drawn in the labels' own fonts, end inside the panel's frame
// with the whole text shown (the labels size themselves to their text and never elide). Latin,
// Greek and Cyrillic come from Liberation Serif; the other scripts from the Noto fonts that the
// test packages install, as a desktop with those locales has them.
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <string>
#include <vector>

#include "forms/Timeunit.h"
#include "tests/gui/support/Widgets.h"
#include "tests/support/LocaleEnvironment.h"
#include "time/TimeValue.h"
#include "toolkit/Forms.h"

namespace {

// Every month, each on seven days in a row, so that every pairing of a month name with a day
// name shows once; two-digit days, as the widest.
std::vector<TimeValue> DatesOfTheYear() {
  std::vector<TimeValue> Dates;
  for (int Month = 1; Month <= 12; ++Month)
    for (int Day = 22; Day <= 28; ++Day)
      Dates.push_back(EncodeDate(2024, Month, Day));
  return Dates;
}

// Every hour, so both designators and every hour width show.
std::vector<TimeValue> TimesOfTheDay() {
  std::vector<TimeValue> Times;
  for (int Hour = 0; Hour < 24; ++Hour)
    Times.push_back(EncodeTime(Hour, 58, 58, 0));
  return Times;
}

class ClockTextFit : public TLocaleEnvironmentTest {
protected:
  static QWidget& Window() { return TopLevel("Form1"); }

  // The label shows Text whole and ends inside its panel's frame; the failure names the text.
  static void ExpectFits(TLabel* Control, const char* Name, const std::string& Text) {
    Control->SetCaption(Text);
    const QLabel& Label = *Window().findChild<QLabel*>(Name);
    const QWidget& Panel = *Label.parentWidget();
    const int Needed = QFontMetrics(Label.font()).horizontalAdvance(Label.text());
    EXPECT_GE(Label.width(), Needed) << Name << " shrunk: " << Text;
    EXPECT_LE(Label.geometry().right(), Panel.contentsRect().right())
        << Name << " \"" << Text << "\" is " << Label.width() << " px, the panel gives "
        << Panel.contentsRect().right() + 1 - Label.x() << " px";
  }
};

TEST_F(ClockTextFit, WidestDateAndTimeOfEveryLocaleFitThePanel) {
  const std::vector<std::string> Locales = InstalledLocales();
  ASSERT_GE(Locales.size(), 400u) << "is Debian's locales-all installed?";
  TApplication App{"varnetto"};
  App.Initialize();
  App.CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  const std::vector<TimeValue> Dates = DatesOfTheYear();
  const std::vector<TimeValue> Times = TimesOfTheDay();
  for (const std::string& Locale : Locales) {
    SCOPED_TRACE(Locale);
    UseLocale(Locale);
    LoadLocaleFormats();
    for (const TimeValue Date : Dates)
      ExpectFits(Form1->Label2, "Label2", ShortDateText(Date));
    for (const TimeValue Time : Times)
      ExpectFits(Form1->Label1, "Label1", LongTimeText(Time));
  }
}

} // namespace
