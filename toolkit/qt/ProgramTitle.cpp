#include "toolkit/qt/ProgramTitle.h"

#include <QFileInfo>
#include <QString>

std::string ProgramTitle(const std::string& FilePath) {
  const QString Name = QFileInfo(QString::fromStdString(FilePath)).fileName();
  const QString Stem = Name.left(Name.indexOf(QLatin1Char('.')));
  if (Stem.isEmpty())
    return {};
  // The first character may be a surrogate pair; it keeps its case whole.
  const qsizetype First = Stem.at(0).isHighSurrogate() && Stem.size() > 1 ? 2 : 1;
  return (Stem.left(First) + Stem.mid(First).toLower()).toStdString();
}
