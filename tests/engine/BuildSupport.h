// A deck in a folder of its own, validated and built through the engine
// with a silent headless host and settings of the test's own.
#pragma once

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "platform/IniAccess.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TextHelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>

// The whole deck, as batch mode asks for it.
inline TBuildRequest WholeDeck(int cards = 1 << 30)
{
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = 1;
    request.Last = cards;
    return request;
}

// A silent headless host that counts the progress a build shows.
class TBuildTestHost : public THeadlessHost {
public:
    TBuildTestHost() : THeadlessHost(nullptr) {}
    void ShowProgress(int /*position*/, int /*maximum*/) override { ++ProgressShown; }
    std::atomic<int> ProgressShown{0};
};

// A host that cancels the build when its progress reaches a position, as the
// window's Cancel does.
class TCancellingHost : public THeadlessHost {
public:
    TCancellingHost(TDeck& deck, int atPosition) : THeadlessHost(nullptr), m_deck(deck), m_at(atPosition) {}
    void ShowProgress(int position, int) override
    {
        if (position == m_at)
            m_deck.Run.Building = false;
    }

private:
    TDeck& m_deck;
    int m_at;
};

class BuildRun : public ::testing::Test {
protected:
    BuildRun()
    {
        deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        deck.Window.SetGuiAttached(false);
    }

    // Validates the script (lines joined by "\n"); true when it is valid.
    bool Validate(const QString& script)
    {
        return engine.Validate(deck, script);
    }

    // Validates and builds; the log lines of the build alone.
    QStringList Build(const QString& script, const TBuildRequest& request = WholeDeck())
    {
        if (!Validate(script)) {
            ADD_FAILURE() << "not valid: " << log.History().join(QLatin1Char('\n')).toStdString();
            return {};
        }
        const qsizetype before = log.History().size();
        engine.Build(deck, request);
        return log.History().mid(before);
    }

    QImage Card(int card) const { return deck.CardStore.Card(card); }
    // The card's pixel as 0xRRGGBB.
    unsigned Pixel(int card, int x, int y) const { return Card(card).pixel(x, y) & 0xFFFFFFu; }

    QTemporaryDir folder;
    TBuildTestHost host;
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
};

// A program folder whose settings keep the card store in a database file
// there, with an engine of its own: a build then first makes sure that the
// disk holds the whole deck.
struct TDatabaseStoreRun {
    TDatabaseStoreRun()
    {
        IniWriteInt(QStringLiteral("main"), QStringLiteral("dbtype"), TDMData::BackendEmbedded);
        IniWriteStr(QStringLiteral("main"), QStringLiteral("dbpath"), program.Path());
    }

    // A deck outside the main window, its script in the program folder.
    std::unique_ptr<TDeck> NewDeck()
    {
        auto deck = std::make_unique<TDeck>(TDeckEnvironment::Of(host, settings));
        deck->SetFileName(program.FilePath(QStringLiteral("deck.qlr")));
        deck->Window.SetGuiAttached(false);
        return deck;
    }

    ProgramFolderScope program;
    THeadlessHost host{nullptr};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
};
