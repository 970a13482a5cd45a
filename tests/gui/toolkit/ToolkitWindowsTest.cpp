// The toolkit's pieces for windows that stay open beside the main form: the list view, the check
// box, the one-line box and the drop-down list, anchored children of a sizeable form, a form that
// belongs to the main form, and the message box modal to its owner alone.
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/RunUntilTerminated.h"
#include "tests/gui/support/Script.h"
#include "tests/support/EntryProbe.h"
#include "toolkit/FormDescription.h"
#include "toolkit/qt/TestDriver.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drives real forms through Qt and checks that the toolkit's view of each control and the Qt
// widget behind it agree. The fixture starts an application, creates the main and the side form
// and waits for the main window; tests that need the side window then call ShowSide. Tests act on
// a control through the form's fields or send mouse and key events to the widget found by its
// object name, then read the result from the other side. A message box blocks its caller, so those
// tests run it inside a TScript whose step waits for a visible box and answers it. The test of
// index ranges works on plain values and needs no window.
class TMainProbe : public TForm {
public:
  // Visible is set here because SetUp waits for this window without calling Show. The side form's
  // description leaves it out, so ShowSide has to show that one.
  TMainProbe() {
    static const TFormDescription<TMainProbe> D{.Name = "MainProbe",
                                                .Caption = "Main",
                                                .Left = 20,
                                                .Top = 20,
                                                .ClientWidth = 200,
                                                .ClientHeight = 100,
                                                .Visible = true};
    LoadDescription(*this, D);
  }
};

// A sizeable window of its own kind: a table filling it, a check box and a button at the bottom.
class TSideProbe : public TForm {
public:
  TSideProbe();

  // Null until LoadDescription has run in the constructor: each child description names its field
  // through a member pointer, and the tests then use the fields without a null check.
  TListView* ListView1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;

  // The click is counted before the throw, so a failing click still shows in Clicks.
  void CheckBox1Click(TObject*) {
    ++Clicks;
    if (FailClick)
      throw std::runtime_error("click failed");
  }

  int Clicks = 0;
  // Set by a test to make the next click throw, which shows how an exception leaving a handler is
  // reported.
  bool FailClick = false;
};

// CreateForm receives these pointers and the tests reach the forms through them, so the first two
// may be used only after SetUp. EntryProbe is created by the one test that needs it.
TMainProbe* MainProbe = nullptr;
TSideProbe* SideProbe = nullptr;
TEntryProbe* EntryProbe = nullptr;

TSideProbe::TSideProbe() {
  // The anchor tests depend on these numbers. In a client area of 300 by 200 the table leaves 8 at
  // the right and 42 at the bottom, the check box 14 at the bottom, and the button 8 at the right
  // and at the bottom. Changing a bound or the client size changes the expected rectangles too.
  static const TFormDescription<TSideProbe> D{
      .Name = "SideProbe",
      .Caption = "Side",
      .Left = 300,
      .Top = 20,
      .ClientWidth = 300,
      .ClientHeight = 200,
      .PopupMode = pmAuto,
      .MinClientWidth = 150,
      .MinClientHeight = 100,
      .Children = {
          TListViewDescription<TSideProbe>{.Field = &TSideProbe::ListView1,
                                           .Name = "ListView1",
                                           .Bounds = {8, 8, 284, 150},
                                           .Columns = {{"a", 60}, {"b", 60}},
                                           .MultiSelect = true,
                                           .AccessibleName = "Probe table",
                                           .Anchors = akLeft | akTop | akRight | akBottom},
          TCheckBoxDescription<TSideProbe>{.Field = &TSideProbe::CheckBox1,
                                           .Name = "CheckBox1",
                                           .Bounds = {8, 166, 120, 20},
                                           .Caption = "Switch",
                                           .Anchors = akLeft | akBottom,
                                           .OnClick = &TSideProbe::CheckBox1Click},
          TBitBtnDescription<TSideProbe>{.Field = &TSideProbe::BitBtn1,
                                         .Name = "BitBtn1",
                                         .Bounds = {212, 166, 80, 26},
                                         .Caption = "Far",
                                         .Anchors = akRight | akBottom},
      }};
  LoadDescription(*this, D);
}

// The application is a member, so each test gets one of its own, and the static helpers below read
// the global form pointers that SetUp has filled.
class ToolkitWindows : public testing::Test {
protected:
  // The application is initialised before any form is made, and MainProbe is created before
  // SideProbe, the tests treating it as the main form. If the wait fails, the fatal assertion
  // keeps the test body from running.
  void SetUp() override {
    App.Initialize();
    App.CreateForm(MainProbe);
    App.CreateForm(SideProbe);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  }

  // Tests call this before they touch window handles, geometry or input, since a widget that was
  // never shown may have no native window yet. A failed assertion here ends this function, not the
  // test that called it.
  void ShowSide() {
    SideProbe->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Side()));
  }

  static QWidget& Main() { return WidgetOf(*MainProbe); }
  static QWidget& Side() { return WidgetOf(*SideProbe); }
  // The object name is the Name given in the form's description, so renaming the control there
  // breaks this lookup.
  static QTableView& Table() { return *Side().findChild<QTableView*>("ListView1"); }
  // Gives null while no box is showing, which lets the scripts use it as the condition to wait
  // for. The visibility check leaves out a box that is hidden but not yet destroyed.
  static QMessageBox* Box() {
    for (QWidget* Widget : QApplication::topLevelWidgets())
      if (auto* Found = qobject_cast<QMessageBox*>(Widget); Found && Found->isVisible())
        return Found;
    return nullptr;
  }

  TApplication App{"varnetto"};
};

TEST_F(ToolkitWindows, AnAutoPopupFormIsATransientOfTheMainFormAndModeless) {
  ShowSide();
  // A transient parent ties the side window to the main one without blocking it; the next two
  // checks show that the main form still takes input.
  EXPECT_EQ(Side().windowHandle()->transientParent(), Main().windowHandle());
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_TRUE(Main().isEnabled());
  EXPECT_TRUE(Side().windowHandle()->flags() & Qt::WindowMaximizeButtonHint)
      << "still a sizeable window";
}

struct TAnchorCase {
  const char* Name;
  // The object name passed to findChild, which must match a Name in the side form's description.
  const char* Control;
  QRect After; // the control's bounds once the window is 400 by 260
};

class Anchored : public ToolkitWindows, public testing::WithParamInterface<TAnchorCase> {};

TEST_P(Anchored, KeepTheirDistancesWhenTheWindowIsResized) {
  ShowSide();
  SideProbe->SetClientWidth(400);
  SideProbe->SetClientHeight(260);
  // Both size changes are made first, then pending events are handled, so that the geometry read
  // below is the settled one.
  QCoreApplication::processEvents();
  EXPECT_EQ(Side().findChild<QWidget*>(GetParam().Control)->geometry(), GetParam().After);
}

// The window grows from 300 by 200 to 400 by 260, so by 100 and 60. The table takes both as size:
// 284 + 100 = 384 and 150 + 60 = 210. The check box keeps its size and moves down, 166 + 60 = 226.
// The button moves both ways, to 212 + 100 = 312 and 226.
INSTANTIATE_TEST_SUITE_P(
    Children, Anchored,
    testing::Values(TAnchorCase{"AllFourEdgesGrowWithTheWindow", "ListView1", {8, 8, 384, 210}},
                    TAnchorCase{"LeftAndBottomMovesDown", "CheckBox1", {8, 226, 120, 20}},
                    TAnchorCase{"RightAndBottomMovesWithTheCorner", "BitBtn1", {312, 226, 80, 26}}),
    [](const testing::TestParamInfo<TAnchorCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ToolkitWindows, ASizeableFormStopsAtItsSmallestSize) {
  ShowSide();
  // Both values lie below the description's minimum of 150 by 100, so each side has to stop at its
  // own limit.
  SideProbe->SetClientWidth(50);
  SideProbe->SetClientHeight(50);
  EXPECT_EQ(Side().size(), QSize(150, 100));
}

TEST_F(ToolkitWindows, TheListViewHoldsRowsSelectsThemWholeAndIsATableForScreenReaders) {
  ShowSide();
  // The rows differ in length on purpose: the second lacks a cell and the third has one too many.
  // The columns come from the description, so the count stays at two.
  SideProbe->ListView1->SetItems({{"1", "x"}, {"2"}, {"3", "z", "beyond the columns"}});
  SideProbe->ListView1->AddItem({"4", "w"});
  ASSERT_EQ(Table().model()->rowCount(), 4);
  EXPECT_EQ(Table().model()->index(1, 1).data().toString(), "") << "a short row leaves cells empty";
  EXPECT_EQ(Table().model()->columnCount(), 2);
  EXPECT_EQ(Table().model()->headerData(1, Qt::Horizontal).toString(), "b");

  SideProbe->ListView1->SelectItem(3);
  // Row 3 is already selected, and Ctrl adds row 0 to it. The click lands in the second column,
  // which shows that any cell selects its whole row. It goes to the viewport because visualRect
  // gives viewport coordinates.
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, Qt::ControlModifier,
                    Table().visualRect(Table().model()->index(0, 1)).center());
  EXPECT_EQ(SideProbe->ListView1->SelectedIndexes(), (std::vector<int>{0, 3}));
  // An index of -1 selects nothing and clears what was selected.
  SideProbe->ListView1->SelectItem(-1);
  EXPECT_TRUE(SideProbe->ListView1->SelectedIndexes().empty());

  QTest::keyClick(&Table(), Qt::Key_Return);
  EXPECT_EQ(Table().model()->index(0, 0).data().toString(), "1") << "the user cannot edit it";

  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Table());
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->role(), QAccessible::Table);
  EXPECT_EQ(Accessible->text(QAccessible::Name), "Probe table");
}

// Ranges of rows as a selection of millions keeps them: merged when they overlap or touch, and
// moved or split by rows inserted before them.
TEST(IndexRanges, MergeOverlappingAndTouchingRunsAndMoveWithInsertedRows) {
  struct TCase {
    const char* Name;
    std::vector<TIndexRange> Added;
    std::vector<TIndexRange> Merged;
  };
  // Each pair is a first row and a count. In the overlapping case {5, 5} covers rows 5 to 9 and
  // {0, 6} rows 0 to 5, which together make {0, 10}. The expected lists are in ascending order
  // whatever the order of adding.
  const TCase Cases[] = {
      {"apart", {{10, 2}, {0, 3}}, {{0, 3}, {10, 2}}},
      {"touching", {{0, 3}, {3, 2}}, {{0, 5}}},
      {"overlapping", {{5, 5}, {0, 6}}, {{0, 10}}},
      {"one swallowing several", {{0, 1}, {4, 1}, {8, 1}, {0, 9}}, {{0, 9}}},
      {"inside", {{0, 10}, {2, 3}}, {{0, 10}}},
      {"empty runs ignored", {{4, 0}, {1, 1}}, {{1, 1}}},
  };
  for (const TCase& Case : Cases) {
    const TIndexRanges Ranges(Case.Added);
    EXPECT_EQ(Ranges.Ranges(), Case.Merged) << Case.Name;
  }
  // The runs hold 2 + 5 + 1 = 8 rows. The middle one covers rows 5 to 9, so 9 is in it while 4 and
  // 10 lie just outside.
  TIndexRanges Ranges({{0, 2}, {5, 5}, {20, 1}});
  EXPECT_EQ(Ranges.Size(), 8);
  EXPECT_TRUE(Ranges.Contains(9));
  EXPECT_FALSE(Ranges.Contains(10));
  EXPECT_FALSE(Ranges.Contains(4));
  // Rows 5 and 6 lie before the insertion and stay; rows 7 to 9 move to 107 to 109, and row 20 to
  // 120. The new rows themselves are not selected.
  Ranges.Inserted(7, 100);
  EXPECT_EQ(Ranges.Ranges(), (std::vector<TIndexRange>{{0, 2}, {5, 2}, {107, 3}, {120, 1}}))
      << "a run the new rows fall into is split";
  // An insertion right at the start of a run moves it whole, from {0, 2} to {1, 2}, and does not
  // widen it.
  Ranges.Inserted(0, 1);
  EXPECT_EQ(Ranges.Ranges().front(), (TIndexRange{1, 2}));
}

// With owner data the list holds no row: it asks for those it draws, so five million rows cost
// no more than five; the selection is kept as ranges, and rows added above keep the selection and
// the rows in view where they were.
TEST_F(ToolkitWindows, AListWithOwnerDataAsksForTheRowsInSightAndSelectsByRanges) {
  ShowSide();
  TListView& List = *SideProbe->ListView1;
  int Asked = 0;
  int Offset = 0;
  // Offset is captured by reference, so assigning to it later changes the texts the program would
  // give without the list being told.
  List.SetOnData([&Asked, &Offset](int Index) {
    ++Asked;
    return std::vector<std::string>{std::to_string(Index + Offset), "row"};
  });
  List.SetItemCount(5'000'000);
  ASSERT_EQ(Table().model()->rowCount(), 5'000'000);
  List.MakeVisible(4'999'999);
  // The wait ends once the topmost row in view is among the last hundred, which shows that the
  // scrolling has taken effect.
  ASSERT_TRUE(QTest::qWaitFor([] { return Table().rowAt(0) >= 4'999'900; }));
  // Paints at once instead of waiting for the event loop, so the rows in sight have been asked for
  // when Asked is read.
  Table().viewport()->repaint();
  EXPECT_GT(Asked, 0);
  EXPECT_LT(Asked, 200) << "only the rows in sight are asked for";
  EXPECT_EQ(List.ItemTexts(4'999'999), (std::vector<std::string>{"4999999", "row"}));
  EXPECT_TRUE(List.ItemTexts(5'000'000).empty()) << "beyond the last row";

  const auto RowCentre = [](int Row) {
    return Table().visualRect(Table().model()->index(Row, 1)).center();
  };
  // How many rows fit depends on fonts and style, so everything below is counted from the topmost
  // row in view.
  const int Top = Table().rowAt(0);
  ASSERT_GE(Top, 4'999'900);
  // The click and the Shift click select Top + 1 to Top + 4; the Ctrl click then takes out Top +
  // 2. That leaves one row at Top + 1 and two from Top + 3.
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, RowCentre(Top + 1));
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, Qt::ShiftModifier, RowCentre(Top + 4));
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(Top + 2));
  EXPECT_EQ(List.SelectedRanges().Ranges(), (std::vector<TIndexRange>{{Top + 1, 1}, {Top + 3, 2}}))
      << "Shift takes the rows between, Ctrl takes one out";

  // Set before the insertion, so that whatever the list asks for meanwhile already fits the new
  // numbering. The old row Top + 1 is now at Top + 1001, and Top + 1001 - 1000 gives its old text
  // again.
  Offset = -1000;
  List.InsertItems(0, 1000);
  EXPECT_TRUE(QTest::qWaitFor([Top] { return Table().rowAt(0) == Top + 1000; }))
      << "the rows in view stay in view";
  EXPECT_EQ(List.ItemCount(), 5'001'000);
  EXPECT_EQ(List.SelectedRanges().Ranges(),
            (std::vector<TIndexRange>{{Top + 1001, 1}, {Top + 1003, 2}}))
      << "the selection stays on its rows";
  EXPECT_EQ(Table().model()->index(Top + 1001, 0).data().toString().toStdString(),
            std::to_string(Top + 1))
      << "the texts are asked anew";

  // The key press needs the focus on the table. Selecting everything gives a single range over all
  // 5,001,000 rows, not an entry for each row.
  Table().setFocus();
  QTest::keyClick(&Table(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(List.SelectedRanges().Ranges(), (std::vector<TIndexRange>{{0, 5'001'000}}));

  // The number of rows stays the same here, only the texts change: row Top + 1001 with an offset
  // of 7 reads Top + 1008.
  Offset = 7;
  List.UpdateItems();
  EXPECT_EQ(Table().model()->index(Top + 1001, 0).data().toString().toStdString(),
            std::to_string(Top + 1008));
  List.SetItemCount(3);
  EXPECT_TRUE(List.SelectedRanges().Empty()) << "fewer rows empty the selection";
  EXPECT_EQ(Table().model()->rowCount(), 3);
}

TEST_F(ToolkitWindows, ACheckBoxRunsOnClickForTheUsersClicksAloneThroughDispatch) {
  ShowSide();
  QCheckBox& Box = *Side().findChild<QCheckBox*>("CheckBox1");
  // A point near the left edge at half height, meant to hit the mark itself, since the control may
  // be wider than its mark and caption.
  const QPoint Mark(6, Box.height() / 2);
  SideProbe->CheckBox1->SetChecked(true);
  EXPECT_TRUE(Box.isChecked());
  EXPECT_EQ(SideProbe->Clicks, 0) << "the program's own change is no click";
  QTest::mouseClick(&Box, Qt::LeftButton, {}, Mark);
  // The box was checked by the program, so the user's first click has to clear it.
  EXPECT_FALSE(SideProbe->CheckBox1->Checked()) << "the mark turns over before OnClick";
  EXPECT_EQ(SideProbe->Clicks, 1);
  Box.setFocus();
  QTest::keyClick(&Box, Qt::Key_Space);
  EXPECT_EQ(SideProbe->Clicks, 2);

  SideProbe->FailClick = true;
  // The probe has to exist before the failing click so that it can catch the error box that click
  // brings up. The text expected below is the exception's message with a full stop added.
  TErrorBoxProbe Errors;
  QTest::mouseClick(&Box, Qt::LeftButton, {}, Mark);
  ASSERT_EQ(Errors.Boxes().size(), 1u);
  EXPECT_EQ(Errors.Boxes()[0].Text, "click failed.");
}

// The program's own settings are no change; the user's typing and choosing are, each through the
// dispatch; both read back as UTF-8, the box no longer than its limit.
TEST_F(ToolkitWindows, AnEditAndAListRunOnChangeForTheUsersChangesAlone) {
  App.CreateForm(EntryProbe);
  EntryProbe->Show();
  QWidget& Window = WidgetOf(*EntryProbe);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  QLineEdit& Line = *Window.findChild<QLineEdit*>("Edit1");
  EXPECT_EQ(EntryProbe->Edit1->Text(), "Évora");
  EXPECT_EQ(Line.accessibleName(), "City");
  EntryProbe->Edit1->SetText("Zoë");
  EXPECT_EQ(EntryProbe->Edits, 0) << "the program's text is no change";
  Line.setFocus();
  // Moves the cursor to the end without selecting anything, so the typed letters follow the text
  // instead of replacing it.
  Line.end(false);
  // "Zoë" counts as three characters although it takes four bytes in UTF-8, so five of the eight
  // letters fit. Only those five count as edits; the three refused ones do not.
  QTest::keyClicks(&Line, "abcdefgh");
  EXPECT_EQ(EntryProbe->Edit1->Text(), "Zoëabcde") << "eight characters at most";
  EXPECT_EQ(EntryProbe->Edits, 5);

  QComboBox& Box = *Window.findChild<QComboBox*>("ComboBox1");
  ExpectTheProgramsChoicesAreNoChange(*EntryProbe);
  TComboBox& List = *EntryProbe->ComboBox1;
  Box.setFocus();
  // One step down with the key is one choice by the user. The count of 1 also relies on the
  // program's choices just above having left Choices at zero.
  QTest::keyClick(&Box, Qt::Key_Down);
  EXPECT_EQ(List.Text(), "double");
  EXPECT_EQ(EntryProbe->Choices, 1);
}

struct TAnswerCase {
  const char* Name;
  TMsgDlgButtons Buttons;
  QMessageBox::StandardButton Click; // NoButton: Esc
  TModalResult Result;
};

class MessageDlgAnswer : public ToolkitWindows, public testing::WithParamInterface<TAnswerCase> {};

TEST_P(MessageDlgAnswer, IsTheButtonChosenOrTheMostCautiousOneForEsc) {
  ShowSide();
  // Starts with a value that no case expects, so a box that was never answered cannot pass.
  TModalResult Result = mrNone;
  // MessageDlg returns only once the box is answered, so the answer is set up beforehand as a step
  // that runs when the box is visible.
  ASSERT_TRUE(TScript()
                  .When([] { return Box() != nullptr; },
                        [] {
                          if (GetParam().Click == QMessageBox::NoButton)
                            QTest::keyClick(Box(), Qt::Key_Escape);
                          else
                            Box()->button(GetParam().Click)->click();
                        })
                  .Run([&Result] {
                    Result =
                        MessageDlg(*SideProbe, "Sure?", mtConfirmation, GetParam().Buttons, mbNo);
                  }));
  EXPECT_EQ(Result, GetParam().Result);
}

// The last argument of MessageDlg is mbNo in each case, yet Esc gives Cancel where that button
// exists and OK where it is the only one. Esc therefore follows the buttons present, not that
// argument alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageDlgAnswer,
    testing::Values(TAnswerCase{"Yes", mbYes | mbNo, QMessageBox::Yes, mrYes},
                    TAnswerCase{"No", mbYes | mbNo, QMessageBox::No, mrNo},
                    TAnswerCase{"EscWithYesAndNoIsNo", mbYes | mbNo, QMessageBox::NoButton, mrNo},
                    TAnswerCase{"EscWithCancelIsCancel", mbYes | mbNo | mbCancel,
                                QMessageBox::NoButton, mrCancel},
                    TAnswerCase{"EscWithOkAloneIsOk", mbOK, QMessageBox::NoButton, mrOk}),
    [](const testing::TestParamInfo<TAnswerCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ToolkitWindows, TheBoxHoldsItsOwnerAloneWhichRefusesToCloseMeanwhile) {
  ShowSide();
  bool OwnerRefused = false;
  bool MainTookInput = false;
  bool BoxBelongsToOwner = false;
  QString Caption;
  ASSERT_TRUE(
      TScript()
          .When([] { return Box() != nullptr; },
                [&] {
                  // These facts hold only while the box is open, so the step stores them and the
                  // checks follow after the run.
                  BoxBelongsToOwner =
                      Box()->windowHandle()->transientParent() == Side().windowHandle();
                  Caption = Box()->windowTitle();
                  MainTookInput = Main().isEnabled() && !QGuiApplication::modalWindow();
                  // The owner is asked to close while the box holds it: it must stay visible and
                  // disabled. The answer comes last, because clicking the button ends the box that
                  // the lines above examine.
                  SideProbe->Close();
                  OwnerRefused = Side().isVisible() && !Side().isEnabled();
                  Box()->button(QMessageBox::Yes)->click();
                })
          .Run([] { MessageDlg(*SideProbe, "Sure?", mtConfirmation, mbYes | mbNo, mbNo); }));
  EXPECT_TRUE(BoxBelongsToOwner);
  EXPECT_EQ(Caption.toStdString(), App.Title());
  EXPECT_TRUE(MainTookInput);
  EXPECT_TRUE(OwnerRefused);
  EXPECT_TRUE(Side().isEnabled()) << "the owner takes input again";
  SideProbe->Close();
  EXPECT_FALSE(Side().isVisible()) << "and closes again";
}

TEST_F(ToolkitWindows, TheEndOfTheSessionClosesTheBoxWithTheCautiousAnswer) {
  ShowSide();
  TModalResult Result = mrNone;
  ASSERT_TRUE(
      TScript().When([] { return Box() != nullptr; }, [this] { App.EndSession(); }).Run([&Result] {
        Result = MessageDlg(*SideProbe, "Sure?", mtConfirmation, mbYes | mbNo, mbNo);
      }));
  EXPECT_EQ(Result, mrNo);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_TRUE(Side().isEnabled());
}

TEST_F(ToolkitWindows, ClosingTheMainFormWhileTheBoxShowsEndsTheProgram) {
  ShowSide();
  TModalResult Result = mrNone;
  // Closing the main form has to end the program even with a box open over another window.
  // MessageDlg still returns to its caller, which the check of Result after the run shows.
  EXPECT_TRUE(RunUntilTerminated(App, [&Result] {
    TScript().When([] { return Box() != nullptr; }, [] { MainProbe->Close(); }).Run([&Result] {
      Result = MessageDlg(*SideProbe, "Sure?", mtConfirmation, mbYes | mbNo, mbNo);
    });
  }));
  EXPECT_EQ(Result, mrNo);
}

} // namespace
