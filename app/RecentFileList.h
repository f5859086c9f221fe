#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The recently opened files, newest first, each a full path. Stored in the
// settings section "Recent File List" as "File1".."File<n>".
class CRecentFileList {
public:
    static constexpr int kDefaultSize = 5;

    explicit CRecentFileList(int maxSize = kDefaultSize);

    // Puts the path (made absolute) at the head; an entry for the same file moves up.
    void Add(const QString& path);
    void Remove(int index);

    const QStringList& Files() const { return m_files; }
    int MaxSize() const { return m_maxSize; }

    // Replaces the list with the stored entries (empty and missing ones skipped).
    void ReadList(QSettings& settings);
    // Replaces the stored section with the current entries.
    void WriteList(QSettings& settings) const;

    static constexpr const char* kSection = "Recent File List";
    static constexpr const char* kEntryFormat = "File%1";

private:
    QStringList m_files;
    int m_maxSize;
};
