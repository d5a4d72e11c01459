// Points the program's own files (settings, log) at a fresh temporary
// folder for the lifetime of the object, then back where they were (a
// test's scope inside a program-wide one leaves the program-wide one).
#pragma once

#include "platform/AppPaths.h"

#include <QTemporaryDir>

class ProgramFolderScope {
public:
    ProgramFolderScope() : m_previous(AppPaths::FolderOverride()) { AppPaths::SetFolderOverride(m_dir.path()); }
    ~ProgramFolderScope() { AppPaths::SetFolderOverride(m_previous); }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    QString Path() const { return m_dir.path(); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

#include <gtest/gtest.h>

#include <memory>

// A test program whose every test runs against its own empty program folder,
// so no settings file of the machine changes what a deck reads. Register it
// once per program with ::testing::AddGlobalTestEnvironment.
class ProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_folder = std::make_unique<ProgramFolderScope>(); }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<ProgramFolderScope> m_folder;
};
