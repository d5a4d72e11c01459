// The "Input data" dialog of a script's INPUT lines. The INPUT pass hands it
// one row per line and reads back the confirmed answers. Headless there is no
// dialog: the pass then takes the stored answers or the defaults, stores
// nothing and goes on, as a single-card build does.
#pragma once

#include "shell/THost.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDeck;

// One INPUTTEXT, INPUTCHOICE, INPUTLIST or INPUTNUMBER line.
struct TInputRow {
    QString Label;
    QString Prompt;
    QString Value;   // the stored answer, or the line's default
    QString Choices; // INPUTCHOICE: "|" list
    int LineIndex = 0;
    QString Minimum; // INPUTNUMBER
    QString Maximum;
    QString List;    // INPUTLIST: "|" list
    QString Flags;   // INPUTTEXT: F, G, C, R buttons
};

struct TInputAnswer {
    QString Label;
    QString Value;
    int LineIndex = 0;
};

class TInputDialogView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TInputDialogView>(); }

    // Whether a dialog can be shown at all.
    virtual bool CanShow() const { return false; }
    // Shows the dialog modally. True when confirmed, with the answers and
    // whether Confirm + Build was pressed; false when cancelled.
    virtual bool Execute(const std::vector<TInputRow>& /*rows*/, const QString& /*answersFile*/, TDeck* /*deck*/,
                         std::vector<TInputAnswer>& /*answers*/, bool& /*buildAfter*/)
    {
        return false;
    }
};
