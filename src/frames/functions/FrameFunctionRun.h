// What the frame functions of one label definition did when a label step
// first ran them. The validation runs its label steps over the same lines
// again; a later step that runs the definition once more meets its frame
// definitions in the same order, and each one gives the frame it made the
// first time its texts again instead of adding it a second time. Only a
// definition beyond those of the first run adds a frame. The messages of a
// silent step wait here for the reporting step.
#pragma once

#include "frames/TListFrame.h"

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
    // Whether a run has been made.
    bool HasRun() const { return m_runs > 0; }

    // The messages of the run and whether it failed (also without a message).
    QStringList Messages;
    bool Failed = false;

private:
    struct TMade {
        QString NameText;
        QString Coords;
        QString Group;
        bool AllowDuplicate = true;
        int Index = -1; // the frame it gave its texts to
    };
    TMade Record(TListFrame& frames, int countBefore, const QString& nameText, const QString& coords,
                 bool allowDuplicate, const QString& group) const;

    std::vector<TMade> m_made;
    size_t m_next = 0;
    int m_runs = 0;
};
