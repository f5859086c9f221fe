/*
 * Keeps a bounded list of distinct paths in memory and copies it to and from numbered settings
 * entries. Entry numbers start at 1 and list indexes at 0, so index 0 is written as File1.
 */
#include "app/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
QString EntryName(int number) {
    return QString::fromLatin1(CRecentFileList::kEntryFormat).arg(number);
}
} // namespace

CRecentFileList::CRecentFileList(int maxSize) : m_maxSize(maxSize) {}

void CRecentFileList::Add(const QString& path) {
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Removing before prepending keeps a path from appearing twice: adding B to A, B, C gives B,
    // A, C.
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > m_maxSize) {
        m_files.removeLast();
    }
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_files.size()) {
        m_files.removeAt(index);
    }
}

void CRecentFileList::ReadList(QSettings& settings) {
    m_files.clear();
    settings.beginGroup(QString::fromLatin1(kSection));
    for (int number = 1; number <= m_maxSize; ++number) {
        const QString path = settings.value(EntryName(number)).toString();
        if (!path.isEmpty() && !m_files.contains(path)) {
            m_files.append(path);
        }
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const {
    // Cleared first, or a list shrunk from five to three would leave File4 and File5 behind.
    settings.remove(QString::fromLatin1(kSection));
    settings.beginGroup(QString::fromLatin1(kSection));
    for (int i = 0; i < m_files.size(); ++i) {
        settings.setValue(EntryName(i + 1), m_files[i]);
    }
    settings.endGroup();
}
