// The visual editor's window on a deck validated from a section, prepared
// as the main window prepares it; its questions and messages are answered
// and kept by the fixture.
#pragma once

#include "editors/TfrmVisual.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// 6 x 9 cm at 254 dpi: 600 x 900 card pixels.
inline const QString kHeader = S("CARDS=3\nCARDSIZE=6,9\nDPI=254\nBORDER=NONE\n[KIND]=A|B|A\n");

class VisualEditorWindow : public ::testing::Test {
protected:
    VisualEditorWindow() { deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr"))); }

    // The window on the deck validated from the section, as the main window
    // prepares it (laid out first when layOut is set), not shown.
    std::unique_ptr<TfrmVisual> Open(const QString& section, QSize size = QSize(1180, 820),
                                     const QString& header = kHeader, bool layOut = false)
    {
        const QString script = header + S("VISUAL=\n") + section + S("ENDVISUAL\n");
        EXPECT_TRUE(engine.Validate(deck, script)) << log.History().join(u'\n').toStdString();
        auto window = std::make_unique<TfrmVisual>();
        window->resize(size);
        window->SetAsk([this](const QString& question, QMessageBox::StandardButtons) {
            asked << question;
            return answer;
        });
        window->SetSay([this](const QString& text) { said << text; });
        window->SetEngine(&engine);
        window->SetDeck(&deck);
        window->SetCurrentCard(1);
        if (layOut)
            window->LayOut();
        window->PrepareWorkArea();
        window->LoadVisualSection(deck.Script().GetVisualSection(script.split(u'\n'), 0));
        return window;
    }

    ProgramFolderScope program;
    QTemporaryDir folder;
    THeadlessHost host{nullptr};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment::Of(host, settings)};
    QStringList asked;
    QStringList said;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};
