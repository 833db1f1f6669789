#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>
#include <QMutex>
#include <QRegularExpression>
#include <QString>

namespace sorvane {

// The MIME type of a file told by its name alone, exactly as
// QMimeDatabase::mimeTypeForFile(name, MatchExtension) tells it, made once for each ending of
// names. Qt matches every name against every glob pattern of the database and builds a regular
// expression for each pattern that is not a plain one on every call, which made the save
// dialog take seconds over a folder of many files.
//
// A name is told by its patterns "*.suffix" (plain text after "*.") whenever no other pattern
// ("makefile", "readme*", "*~", "*.[1-9]") matches it; and every ending that begins with a dot
// lies in the text after the name's first dot. Those names are remembered by that text, the
// others asked of the database each time. Safe to call from several threads.
class Mime_types_by_name {
 public:
  QMimeType Of(const QString& file_name) const;

 private:
  // The database's patterns other than "*.suffix", matched as one expression, ignoring case.
  const QRegularExpression& Other_patterns() const;

  QMimeDatabase database_;
  mutable QMutex mutex_;
  mutable QRegularExpression other_patterns_;
  mutable bool other_patterns_made_ = false;
  mutable QHash<QString, QMimeType> by_ending_;
};

}  // namespace sorvane
