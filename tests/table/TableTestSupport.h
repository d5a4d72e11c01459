// A deck shown in the main window, as the table sees it: validated and built
// headless through the engine, in a folder of its own, with a fixed seed;
// the table model is the deck's table session's (no window shows it, so it
// takes the validation's entries).
#pragma once

#include "deck/TDeck.h"
#include "engine/TBuildRequest.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/TextHelpers.h"
#include "table/TTableSession.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TableRun : public ::testing::Test {
protected:
    TableRun()
    {
        settings.Main.RandomSeed = 4;
        deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        deck.Window.SetGuiAttached(true);
        engine.SetTableSession(&deck, &table);
    }

    // Validates and builds the script, then lays the table out anew.
    void Play(const QString& script)
    {
        ASSERT_TRUE(engine.Validate(deck, script)) << log.History().join(QLatin1Char('\n')).toStdString();
        TBuildRequest request;
        request.FromMainWindow = false;
        request.First = 1;
        request.Last = deck.Script().CardCount;
        engine.Build(deck, request);
        Table().RedrawTable();
    }

    TTableModel& Table() { return table.Model(); }

    // A view whose client area (the view less its scroll bars) is that size.
    void SetClientArea(int width, int height)
    {
        TTableGeometry view;
        view.ViewWidth = width + view.ScrollBar;
        view.ViewHeight = height + view.ScrollBar;
        Table().SetGeometry(view);
    }

    // The objects of a kind, in the order made.
    std::vector<const TTableObject*> Decks() { return Table().ObjectsOf(TTableKind::Deck); }
    std::vector<const TTableObject*> Cards() { return Table().ObjectsOf(TTableKind::Card); }
    std::vector<const TTableObject*> Tokens() { return Table().ObjectsOf(TTableKind::Token); }
    int IndexOf(const TTableObject* object) { return Table().IndexOfId(object->Id); }

    QString FilePath(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    THeadlessHost host{nullptr};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
    TTableSession table{deck.Run, deck.CardStore};
};
