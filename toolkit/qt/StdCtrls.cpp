#include "toolkit/StdCtrls.h"

#include "toolkit/Forms.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/qt/Peers.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

// A plain-text QLabel whose size follows its text while AutoSize is on, its left and top kept.
class TLabelPeer : public TControlPeer {
public:
  explicit TLabelPeer(QWidget* Parent) : TControlPeer(new TLabelWidget(*this, Parent)) {
    Label().setTextFormat(Qt::PlainText);
    Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  void SetBounds(const QRect& Bounds) override {
    TControlPeer::SetBounds(Bounds);
    AdjustSize();
  }
  void SetText(const QString& Text) override {
    Label().setText(Text);
    AdjustSize();
  }
  void SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustSize();
  }

private:
  class TLabelWidget : public QLabel {
  public:
    TLabelWidget(TLabelPeer& Peer, QWidget* Parent) : QLabel(Parent), FPeer(Peer) {}

  protected:
    // A font handed on from the parent changes the text's size too.
    void changeEvent(QEvent* Event) override {
      QLabel::changeEvent(Event);
      if (Event->type() == QEvent::FontChange)
        FPeer.AdjustSize();
    }

  private:
    TLabelPeer& FPeer;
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

TLabel::TLabel(TWinControl& Parent)
    : TControl(&Parent, std::make_unique<TLabelPeer>(ParentWidget(&Parent))) {}

TLabelPeer& TLabel::LabelPeer() const {
  return static_cast<TLabelPeer&>(Peer());
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  LabelPeer().SetAutoSize(Value);
}

// A QPlainTextEdit drawn with its parent's font. Qt draws the selection of an unfocused box in
// the inactive colours, which are made the plain text's here.
class TMemoPeer : public TControlPeer {
public:
  explicit TMemoPeer(QWidget* Parent) : TControlPeer(new QPlainTextEdit(Parent)) {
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
    TControlPeer::ApplyColors();
    QPalette Palette = Edit().palette();
    Palette.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(clWindow));
    Palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     Palette.color(QPalette::Active, QPalette::Text));
    Edit().setPalette(Palette);
  }

  QPlainTextEdit& Edit() const { return static_cast<QPlainTextEdit&>(Widget()); }
};

TMemo::TMemo(TWinControl& Parent)
    : TWinControl(&Parent, std::make_unique<TMemoPeer>(ParentWidget(&Parent))) {}

TMemoPeer& TMemo::MemoPeer() const {
  return static_cast<TMemoPeer&>(Peer());
}

std::vector<std::string> TMemo::Lines() const {
  const QString Text = MemoPeer().Edit().toPlainText();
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
void TMemo::SetLines(const std::vector<std::string>& Value) {
  QPlainTextEdit& Edit = MemoPeer().Edit();
  Edit.setUndoRedoEnabled(false);
  Edit.clear();
  QTextCursor Cursor(Edit.document());
  for (const std::string& Line : Value)
    Cursor.insertText(ToQString(Line) + QLatin1Char('\n'));
  Edit.moveCursor(QTextCursor::End);
  Edit.verticalScrollBar()->setValue(0);
  Edit.setUndoRedoEnabled(true);
}

void TMemo::SetAccessibleName(const std::string& Value) {
  MemoPeer().Edit().setAccessibleName(ToQString(Value));
}

void TMemo::SetScrollBar(bool Value) {
  MemoPeer().Edit().setVerticalScrollBarPolicy(Value ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
}

// QCheckBox turns its mark over and then reports the click; a mark set by the program is not
// reported, as clicked() comes from the user's input alone.
class TCheckBoxPeer : public TControlPeer {
public:
  TCheckBoxPeer(TCheckBox& Box, QWidget* Parent) : TControlPeer(new QCheckBox(Parent)) {
    CheckBox().setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&CheckBox(), &QCheckBox::clicked, [&Box] { Box.Click(); });
  }

  QCheckBox& CheckBox() const { return static_cast<QCheckBox&>(Widget()); }
  void SetText(const QString& Text) override { CheckBox().setText(Text); }
};

TCheckBox::TCheckBox(TWinControl& Parent)
    : TWinControl(&Parent, std::make_unique<TCheckBoxPeer>(*this, ParentWidget(&Parent))) {}

TCheckBoxPeer& TCheckBox::CheckBoxPeer() const {
  return static_cast<TCheckBoxPeer&>(Peer());
}

bool TCheckBox::Checked() const {
  return CheckBoxPeer().CheckBox().isChecked();
}

void TCheckBox::SetChecked(bool Value) {
  CheckBoxPeer().CheckBox().setChecked(Value);
}
