// Points the program's own files (settings, log) at a fresh temporary
// folder for the lifetime of the object.
#pragma once

#include "platform/AppPaths.h"

#include <QTemporaryDir>

class ProgramFolderScope {
public:
    ProgramFolderScope() { AppPaths::SetFolderOverride(m_dir.path()); }
    ~ProgramFolderScope() { AppPaths::SetFolderOverride(QString()); }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
