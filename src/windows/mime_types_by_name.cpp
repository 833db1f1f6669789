#include "windows/mime_types_by_name.h"

#include <QMutexLocker>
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

}  // namespace

const QRegularExpression& Mime_types_by_name::Other_patterns() const {
  if (!other_patterns_made_) {
    QStringList expressions;
    for (const QMimeType& type : database_.allMimeTypes()) {
      for (const QString& pattern : type.globPatterns()) {
        if (Is_plain_suffix(pattern)) continue;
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
