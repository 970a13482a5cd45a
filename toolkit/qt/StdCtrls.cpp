#include "toolkit/StdCtrls.h"

#include "toolkit/qt/Peers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

// A plain-text QLabel whose size follows its text while AutoSize is on, its left and top kept.
class TQtLabelPeer : public TQtControlPeer, public TLabelPeer {
public:
  explicit TQtLabelPeer(QWidget* Parent) : TQtControlPeer(new TLabelWidget(*this, Parent)) {
    Label().setTextFormat(Qt::PlainText);
    Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  void SetGeometry(const QRect& Geometry) override {
    TQtControlPeer::SetGeometry(Geometry);
    AdjustSize();
  }
  void SetText(const std::string& Text) override {
    Label().setText(ToQString(Text));
    AdjustSize();
  }
  void SetAutoSize(bool Value) override {
    FAutoSize = Value;
    AdjustSize();
  }

private:
  class TLabelWidget : public QLabel {
  public:
    TLabelWidget(TQtLabelPeer& Peer, QWidget* Parent) : QLabel(Parent), FPeer(Peer) {}

  protected:
    // A font handed on from the parent changes the text's size too.
    void changeEvent(QEvent* Event) override {
      QLabel::changeEvent(Event);
      if (Event->type() == QEvent::FontChange)
        FPeer.AdjustSize();
    }

  private:
    TQtLabelPeer& FPeer;
  };

  QLabel& Label() const { return static_cast<QLabel&>(Widget()); }

  void AdjustSize() {
    if (!FAutoSize)
      return;
    const QFontMetrics Metrics(Label().font());
    const QString Text = Label().text();
    Label().resize(Metrics.horizontalAdvance(Text.isEmpty() ? QStringLiteral(" ") : Text),
                   Metrics.height());
  }

  bool FAutoSize = true;
};

std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel&, TWinControl& Parent) {
  return std::make_unique<TQtLabelPeer>(ParentWidget(&Parent));
}

// A QPlainTextEdit drawn with its parent's font. Qt draws the selection of an unfocused box in
// the inactive colours, which are made the plain text's here.
class TQtMemoPeer : public TQtControlPeer, public TMemoPeer {
public:
  explicit TQtMemoPeer(QWidget* Parent) : TQtControlPeer(new QPlainTextEdit(Parent)) {
    QPlainTextEdit& Edit = this->Edit();
    Edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit.setTabChangesFocus(true);
    Edit.setFocusPolicy(Qt::StrongFocus);
    ApplyColors();
  }

  void ApplyColors() override {
    TQtControlPeer::ApplyColors();
    QPalette Palette = Edit().palette();
    Palette.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(clWindow));
    Palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     Palette.color(QPalette::Active, QPalette::Text));
    Edit().setPalette(Palette);
  }

  std::vector<std::string> Lines() const override {
    const QString Text = Edit().toPlainText();
    if (Text.isEmpty())
      return {};
    QStringList Split = Text.split(QLatin1Char('\n'));
    if (Text.endsWith(QLatin1Char('\n')))
      Split.removeLast();
    std::vector<std::string> Result;
    for (const QString& Line : Split)
      Result.push_back(Line.toStdString());
    return Result;
  }

  // Loading is not an edit: the undo history starts after it, so Undo cannot take the text away.
  void SetLines(const std::vector<std::string>& Lines) override {
    QPlainTextEdit& Edit = this->Edit();
    Edit.setUndoRedoEnabled(false);
    Edit.clear();
    QTextCursor Cursor(Edit.document());
    for (const std::string& Line : Lines)
      Cursor.insertText(ToQString(Line) + QLatin1Char('\n'));
    Edit.moveCursor(QTextCursor::End);
    Edit.verticalScrollBar()->setValue(0);
    Edit.setUndoRedoEnabled(true);
  }

  void SetAccessibleName(const std::string& Name) override {
    Edit().setAccessibleName(ToQString(Name));
  }

  void SetScrollBar(bool Value) override {
    Edit().setVerticalScrollBarPolicy(Value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }

private:
  QPlainTextEdit& Edit() const { return static_cast<QPlainTextEdit&>(Widget()); }
};

std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo&, TWinControl& Parent) {
  return std::make_unique<TQtMemoPeer>(ParentWidget(&Parent));
}

// QCheckBox turns its mark over and then reports the click; a mark set by the program is not
// reported, as clicked() comes from the user's input alone.
class TQtCheckBoxPeer : public TQtControlPeer, public TCheckBoxPeer {
public:
  TQtCheckBoxPeer(TCheckBox& Box, QWidget* Parent) : TQtControlPeer(new QCheckBox(Parent)) {
    CheckBox().setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&CheckBox(), &QCheckBox::clicked, [&Box] { Box.Click(); });
  }

  void SetText(const std::string& Text) override { CheckBox().setText(ToQString(Text)); }
  bool Checked() const override { return CheckBox().isChecked(); }
  void SetChecked(bool Value) override { CheckBox().setChecked(Value); }

private:
  QCheckBox& CheckBox() const { return static_cast<QCheckBox&>(Widget()); }
};

std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox& Box, TWinControl& Parent) {
  return std::make_unique<TQtCheckBoxPeer>(Box, ParentWidget(&Parent));
}

// QLineEdit reports the user's edits alone through textEdited, and none that its limit refused;
// setText is not reported.
class TQtEditPeer : public TQtControlPeer, public TEditPeer {
public:
  TQtEditPeer(TEdit& Edit, QWidget* Parent) : TQtControlPeer(new QLineEdit(Parent)) {
    LineEdit().setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&LineEdit(), &QLineEdit::textEdited, [&Edit] { Edit.Change(); });
  }

  std::string Text() const override { return LineEdit().text().toStdString(); }
  void SetEditText(const std::string& Text) override { LineEdit().setText(ToQString(Text)); }
  // QLineEdit's own limit, and its default, is 32767 characters.
  void SetMaxLength(int Characters) override {
    LineEdit().setMaxLength(Characters > 0 ? Characters : 32767);
  }
  void SetAccessibleName(const std::string& Name) override {
    LineEdit().setAccessibleName(ToQString(Name));
  }

private:
  QLineEdit& LineEdit() const { return static_cast<QLineEdit&>(Widget()); }
};

std::unique_ptr<TEditPeer> NewEditPeer(TEdit& Edit, TWinControl& Parent) {
  return std::make_unique<TQtEditPeer>(Edit, ParentWidget(&Parent));
}

// QComboBox reports the user's choices alone through activated; setCurrentIndex is not reported.
class TQtComboBoxPeer : public TQtControlPeer, public TComboBoxPeer {
public:
  TQtComboBoxPeer(TComboBox& Box, QWidget* Parent) : TQtControlPeer(new QComboBox(Parent)) {
    ComboBox().setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&ComboBox(), &QComboBox::activated, [&Box] { Box.Change(); });
  }

  void SetItems(const std::vector<std::string>& Items) override {
    ComboBox().clear();
    for (const std::string& Item : Items)
      ComboBox().addItem(ToQString(Item));
    ComboBox().setCurrentIndex(-1);
  }
  int ItemIndex() const override { return ComboBox().currentIndex(); }
  void SetItemIndex(int Index) override { ComboBox().setCurrentIndex(Index); }
  void SetAccessibleName(const std::string& Name) override {
    ComboBox().setAccessibleName(ToQString(Name));
  }

private:
  QComboBox& ComboBox() const { return static_cast<QComboBox&>(Widget()); }
};

std::unique_ptr<TComboBoxPeer> NewComboBoxPeer(TComboBox& Box, TWinControl& Parent) {
  return std::make_unique<TQtComboBoxPeer>(Box, ParentWidget(&Parent));
}
