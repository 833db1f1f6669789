#include "qt/mime_types_by_name.h"

#include <QByteArray>
#include <QFile>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringList>

namespace sorvane {

namespace {

// "*.txt", "*.tar.gz": a pattern that matches exactly the names ending in its text after "*".
bool Is_plain_suffix(const QString& pattern) {
  if (!pattern.startsWith(QLatin1String("*."))) return false;
  for (qsizetype i = 2; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[')) return false;
  }
  return true;
}

// Every glob pattern of the database. QMimeType::globPatterns reads each type's whole
// description, some 300 ms for them all; the shared MIME database lists the patterns in its
// globs2 files ("weight:type:pattern[:flags]"), beside the cache that Qt reads. Qt's own built-in
// database, used where the system has none, is asked type by type.
QStringList All_glob_patterns(const QMimeDatabase& database) {
  QStringList patterns;
  const QStringList lists =
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"));
  for (const QString& path : lists) {
    QFile list(path);
    if (!list.open(QIODevice::ReadOnly)) continue;
    while (!list.atEnd()) {
      const QByteArray line = list.readLine().trimmed();
      if (line.isEmpty() || line.startsWith('#')) continue;
      const QList<QByteArray> fields = line.split(':');
      if (fields.size() >= 3) patterns << QString::fromUtf8(fields[2]);
    }
  }
  if (lists.isEmpty()) {
    for (const QMimeType& type : database.allMimeTypes()) patterns << type.globPatterns();
  }
  return patterns;
}

}  // namespace

const QRegularExpression& Mime_types_by_name::Other_patterns() const {
  if (!other_patterns_made_) {
    QStringList expressions;
    for (const QString& pattern : All_glob_patterns(database_)) {
      if (!Is_plain_suffix(pattern)) {
        expressions << QRegularExpression::wildcardToRegularExpression(pattern);
      }
    }
    other_patterns_.setPattern(expressions.isEmpty() ? QStringLiteral("(?!)")
                                                     : expressions.join(QLatin1Char('|')));
    other_patterns_.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    other_patterns_.optimize();
    other_patterns_made_ = true;
  }
  return other_patterns_;
}

QMimeType Mime_types_by_name::Of(const QString& file_name) const {
  const QMutexLocker lock(&mutex_);
  if (Other_patterns().match(file_name).hasMatch()) {
    return database_.mimeTypeForFile(file_name, QMimeDatabase::MatchExtension);
  }
  // Case kept: some patterns tell "*.C" from "*.c". A name without a dot has the empty ending,
  // and no pattern "*.suffix" matches it.
  const qsizetype first_dot = file_name.indexOf(QLatin1Char('.'));
  const QString ending = first_dot < 0 ? QString() : file_name.mid(first_dot + 1);
  auto known = by_ending_.constFind(ending);
  if (known == by_ending_.cend()) {
    known = by_ending_.insert(ending,
                              database_.mimeTypeForFile(file_name, QMimeDatabase::MatchExtension));
  }
  return *known;
}

}  // namespace sorvane
