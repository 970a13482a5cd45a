#include "toolkit/StdCtrls.h"

#include "toolkit/qt/Peers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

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
