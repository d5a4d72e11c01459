// What the frame functions of one label definition did when a label step
// first ran them. The validation runs its label steps over the same lines
// again; a later step that runs the definition once more meets its frame
// definitions in the same order: one that is the same as before adds
// nothing while the frame it made is there, one that changed gives that
// frame its new texts. Only a definition beyond those of the first run, or
// one whose frame has gone, adds a frame. The messages of a silent step
// wait here for the reporting step.
#pragma once

#include "frames/TListFrame.h"
#include "toolkit/TFrame.h"
#include "toolkit/TRandom.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TFrameFunctionRun {
public:
    // A run of the definition begins: its definitions are met from the
    // first again, its messages are those of this run.
    void Begin();
    // The frame nameText with coords, through define when it is new to the
    // definition; a frame made by an earlier run takes the texts itself.
    void Define(TListFrame& frames, const QString& nameText, const QString& coords, bool allowDuplicate,
                const QString& group, const std::function<void()>& define);

    // The next number a function of the definition draws for its random
    // choices: from the deck's generator in the first run, the same numbers
    // in the same order in the runs after it, so that a later step carves
    // the same maze as the first.
    quint32 Seed(TRandom& random);

    // The messages of the run and whether it failed (also without a message).
    QStringList Messages;
    bool Failed = false;

private:
    struct TMade {
        QString NameText;
        QString Coords;
        QString Group;
        bool AllowDuplicate = true;
        int Index = -1;      // where the frame it made stood; -1 when it made none
        qint64 Removed = 0;  // the list's removals then
        TFrame Frame;        // that frame's texts then
    };
    TMade Record(const TListFrame& frames, int countBefore, const QString& nameText, const QString& coords,
                 bool allowDuplicate, const QString& group) const;
    // Where the frame made stands now; -1 when it has gone or changed.
    static int Locate(const TListFrame& frames, const TMade& made);

    std::vector<TMade> m_made;
    size_t m_next = 0;
    std::vector<quint32> m_seeds;
    size_t m_nextSeed = 0;
};
