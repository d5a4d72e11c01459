// The main window's list of the PDF files the builds wrote (SAVEPDF), in
// the order written; the sections window's cycle build empties it before
// its builds and merges what they wrote. Builds on other threads may add to
// it, so it is guarded.
#pragma once

#include "shell/THost.h"

#include <QStringList>

#include <memory>
#include <mutex>

class TWrittenPdfsView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TWrittenPdfsView>(); }

    void Add(const QString& file)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_files << file;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_files.clear();
    }
    QStringList Files() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_files;
    }

private:
    mutable std::mutex m_lock;
    QStringList m_files;
};
