// Table tests of the per-directive checks: each case is a script whose lines
// run through the real validation, and the log lines it must leave, in
// order. The script's folder holds a picture "pic.png", a vector picture
// "vec.svg" and a folder "images"; every other file name is missing, and no
// placeholder picture stands in for it unless a test says so.
#pragma once

#include "deck/DeckTestSupport.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "table/TTableSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct TCheckCase {
    const char* Directive;
    const char* Script; // lines separated by "\n"
    const char* Log;    // the expected log lines, separated by "\n"
};

inline std::ostream& operator<<(std::ostream& os, const TCheckCase& c)
{
    return os << c.Directive;
}

// A deck with its script folder, validated through the engine.
class CheckRun : public ::testing::Test {
protected:
    CheckRun()
    {
        SetCurrentHost(&host);
        log.SetStatusLabel(&host);
        settings.Module.Main.UsePlaceholders = false;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(folder.filePath(QStringLiteral("pic.png")));
        QFile vector(folder.filePath(QStringLiteral("vec.svg")));
        if (vector.open(QIODevice::WriteOnly))
            vector.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
        QDir(folder.path()).mkdir(QStringLiteral("images"));
        deck.SetFileName(folder.filePath(QStringLiteral("script.qlr")));
    }
    ~CheckRun() override { SetCurrentHost(nullptr); }

    // The log lines the validation of script wrote.
    QStringList Validate(const QString& script, const TValidateOptions& options = {})
    {
        log.Clear();
        TEngine engine(log, CurrentHost(), DMBase());
        engine.SetTableSession(&deck, tableSession);
        engine.Validate(deck, script, options);
        return log.History();
    }

    static QStringList Lines(const char* text)
    {
        return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    SettingsScope settings;
    THeadlessHost host{nullptr};
    TLog log;
    TDeck deck;
    // The table the validation fills, as a tab's engine has it; none unless
    // a test gives one.
    TTableSession* tableSession = nullptr;
};

// The table test: each family instantiates it with its rows,
//     INSTANTIATE_TEST_SUITE_P(Shapes, DirectiveCheckCases, ::testing::ValuesIn(kShapeCases), CaseName);
// and each row runs its lines as the script and compares the log line by line.
class DirectiveCheckCases : public CheckRun, public ::testing::WithParamInterface<TCheckCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<TCheckCase>& info)
{
    return info.param.Directive;
}
