// The check run of the table tests with what the tests of the deck-level
// directives need besides: the log lines of one validation alone, and a
// host whose Yes/No questions can be answered with Yes.
#pragma once

#include "engine/CheckCaseSupport.h"
#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"

#include <initializer_list>

// A headless host that answers Yes when told to and keeps the questions.
class TAnsweringHost : public THeadlessHost {
public:
    TAnsweringHost() : THeadlessHost(nullptr) {}
    bool AskYesNo(const QString& question, bool defaultAnswer) override
    {
        THeadlessHost::AskYesNo(question, defaultAnswer);
        return Answer;
    }
    bool Answer = false;
};

// A line whose parameter count the catalogue refuses, with the lines that
// must come before it.
struct TSyntaxCase {
    int Id;
    const char* Line;
    const char* Before = "";
    const char* After = "";
};

class DeckCheckRun : public CheckRun {
protected:
    // Each line gets the syntax message of its directive and nothing else.
    void ExpectSyntaxMessages(std::initializer_list<TSyntaxCase> cases)
    {
        for (const TSyntaxCase& c : cases) {
            const QString line = QString::fromLatin1(c.Line);
            const QString before = QString::fromLatin1(c.Before);
            const int number = before.isEmpty() ? 1 : int(before.count(QLatin1Char('\n'))) + 1;
            EXPECT_EQ(Fresh(before + line + QString::fromLatin1(c.After)),
                      QStringList{QString::number(number) + QStringLiteral(": ")
                                  + DirectiveSyntaxMsg(CommandSyntax(c.Id)) + line})
                << c.Line;
        }
    }

    // The log lines this validation wrote (the log's history keeps those of
    // the earlier ones).
    QStringList Fresh(const QString& script)
    {
        const qsizetype before = log.History().size();
        Validate(script);
        return log.History().mid(before);
    }

    QString FilePath(const QString& name) const { return folder.filePath(name); }
};
