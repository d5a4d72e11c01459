// What INFO reads of the main window: its two build counts (the builds of
// this session and of all time, setting run_global) and the repetition the
// sections window's section loop is at (1 at start; the last one stays after
// a loop). The GUI derives and installs its window in the host; this base is
// the headless stand-in and keeps what it is given. Build threads read it
// while the main thread may set it, so the values are atomic.
#pragma once

#include "shell/THost.h"

#include <atomic>
#include <memory>

class TSessionInfoView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TSessionInfoView>(); }

    virtual int SessionBuilds() const { return m_sessionBuilds; }
    virtual int AllTimeBuilds() const { return m_allTimeBuilds; }
    virtual int SectionRepetition() const { return m_sectionRepetition; }

    virtual void SetBuildCounts(int session, int allTime)
    {
        m_sessionBuilds = session;
        m_allTimeBuilds = allTime;
    }
    virtual void SetSectionRepetition(int repetition) { m_sectionRepetition = repetition; }

private:
    std::atomic<int> m_sessionBuilds{0};
    std::atomic<int> m_allTimeBuilds{0};
    std::atomic<int> m_sectionRepetition{1};
};
