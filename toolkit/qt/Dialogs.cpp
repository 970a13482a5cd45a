#include "toolkit/Dialogs.h"

#include "toolkit/backend/ModalPeer.h"
#include "toolkit/qt/Peers.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWindow>

namespace {

// Qt's own modality would not do: an application-modal box stops the main form, and a
// window-modal one stops every window its owner belongs to, the main form again. So the box is
// modeless for Qt, a transient of its owner for the window manager, and the owner refuses input
// meanwhile (TOwnedModal). The box runs in a loop of its own until it is done or the
// session ends.
void RunOwnedModal(TForm& Owner, QDialog& Box) {
  QWidget& OwnerWidget = WidgetOf(Owner);
  const QPointer<QWidget> Focus = OwnerWidget.focusWidget();
  Box.setWindowModality(Qt::NonModal);
  Box.setResult(QDialog::Rejected);
  Box.winId();
  OwnerWidget.winId();
  Box.windowHandle()->setTransientParent(OwnerWidget.windowHandle());
  {
    const TOwnedModal Modal(Owner);
    QEventLoop Loop;
    QObject::connect(&Box, &QDialog::finished, &Loop, &QEventLoop::quit);
    Box.show();
    Box.raise();
    Box.activateWindow();
    if (!Application->Terminated())
      Loop.exec(QEventLoop::DialogExec);
    Box.hide();
  }
  if (OwnerWidget.isVisible()) {
    OwnerWidget.activateWindow();
    if (Focus)
      Focus->setFocus(Qt::OtherFocusReason);
  }
}

QMessageBox::Icon IconOf(TMsgDlgType Type) {
  switch (Type) {
  case mtWarning:
    return QMessageBox::Warning;
  case mtError:
    return QMessageBox::Critical;
  case mtInformation:
    return QMessageBox::Information;
  case mtConfirmation:
    return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

struct TButtonKind {
  TMsgDlgBtn Button;
  QMessageBox::StandardButton Standard;
  TModalResult Result;
};

constexpr TButtonKind ButtonKinds[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
};

// "CSV files (*.csv)|*.csv|All files (*)|*" as Qt's name filters: the descriptions, which name
// their patterns in brackets already.
QStringList NameFilters(const std::string& Filter) {
  const QStringList Parts = ToQString(Filter).split(QLatin1Char('|'));
  QStringList Result;
  for (qsizetype Index = 0; Index + 1 < Parts.size(); Index += 2) {
    const QString& Description = Parts[Index];
    const QString Patterns = QString(Parts[Index + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    Result << (Description.contains(QLatin1Char('(')) ? Description
                                                      : Description + " (" + Patterns + ")");
  }
  return Result;
}

} // namespace

TModalResult MessageDlg(TForm& Owner, const std::string& Msg, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons, TMsgDlgBtn Default) {
  QMessageBox Box(IconOf(DlgType), ToQString(Application->Title()), ToQString(Msg));
  Box.setTextFormat(Qt::PlainText);
  // A question has nothing to minimize or maximize: a title and the close button alone.
  Box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  for (const TButtonKind& Kind : ButtonKinds)
    if (Buttons & Kind.Button) {
      QPushButton* Button = Box.addButton(Kind.Standard);
      if (Kind.Button == Default)
        Box.setDefaultButton(Button);
    }
  const TModalResult Escape = MessageDlgEscapeResult(Buttons);
  for (const TButtonKind& Kind : ButtonKinds)
    if (Kind.Result == Escape)
      Box.setEscapeButton(Box.button(Kind.Standard));
  RunOwnedModal(Owner, Box);
  for (const TButtonKind& Kind : ButtonKinds)
    if (Box.clickedButton() && Box.clickedButton() == Box.button(Kind.Standard))
      return Kind.Result;
  return Escape;
}

// Qt's dialog is used rather than the desktop's, which would be modal to the whole program. Its
// own question about replacing a file would be too; the question is asked here instead.
bool TSaveDialog::Execute(TForm& Owner) {
  QFileDialog Dialog;
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setWindowTitle(ToQString(FTitle.empty() ? std::string("Save As") : FTitle));
  if (!FFilter.empty())
    Dialog.setNameFilters(NameFilters(FFilter));
  Dialog.setDefaultSuffix(ToQString(FDefaultExt));
  if (!FFileName.empty())
    Dialog.selectFile(ToQString(FFileName));
  else
    Dialog.setDirectory(QDir::home());
  for (;;) {
    RunOwnedModal(Owner, Dialog);
    if (Dialog.result() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
      return false;
    const QString Chosen = Dialog.selectedFiles().constFirst();
    const QFileInfo Info(Chosen);
    if (!(FOptions & ofOverwritePrompt) || !Info.exists() ||
        MessageDlg(Owner,
                   Info.fileName().toStdString() + " already exists.\nDo you want to replace it?",
                   mtConfirmation, mbYes | mbNo, mbNo) == mrYes) {
      FFileName = Chosen.toStdString();
      return true;
    }
    Dialog.selectFile(Chosen);
  }
}
