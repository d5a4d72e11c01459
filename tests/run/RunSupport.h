// A script session in a folder of its own with a silent host and settings
// of the test's own, for batch runs and Build max.
#pragma once

#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class SessionTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Writes the script and returns its path.
    QString Script(const QString& name, const QString& text) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteTestFile(path, text.toUtf8()));
        return path;
    }

    QTemporaryDir folder;
    THeadlessHost host{nullptr};
    TDMBase settings;
    TScriptSession session{host, settings};
};
