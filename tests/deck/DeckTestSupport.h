// Helpers of the deck tests: a main window that records what a deck shows
// in it, and the settings module and host the tests install.
#pragma once

#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/TextHelpers.h"

#include <QStringList>

#include <ostream>

// Writes one line per call: "panel 0: Open folder", "caption: a.qlr", ...
class TRecordingDeckView : public TDeckView {
public:
    QStringList Calls;

    void SetStatusPanel(const TDeck*, int panel, const QString& text) override
    {
        Calls << QStringLiteral("panel %1: %2").arg(panel).arg(text);
    }
    void SetTabCaption(const TDeck*, const QString& caption) override { Calls << "caption: " + caption; }
    void SetRangeStartBox(const TDeck*, int card) override { Calls << QStringLiteral("start: %1").arg(card); }
    void SetRangeEndBox(const TDeck*, int card) override { Calls << QStringLiteral("end: %1").arg(card); }
    void UpdateDeckActions(const TDeck* deck) override
    {
        Calls << QStringLiteral("actions: save %1 validated %2 built %3")
                     .arg(deck->Window.SaveEnabled).arg(deck->Window.Validated).arg(deck->Run.Built);
    }
    void ShowDeckWindow(const TDeck*, TDeckPanel window, bool show) override
    {
        Calls << QStringLiteral("window %1: %2").arg(int(window)).arg(show);
    }
    void SetInspectionTexts(const TDeck*, const TInspectionTexts& texts) override
    {
        Calls << "inspection counters: " + texts.Counters;
        Calls << "inspection used files: " + texts.UsedFiles;
    }
    void RemoveHighlighterKeywords(const TDeck*, const QStringList& words) override
    {
        Calls << "remove keywords: " + words.join(',');
    }
    void ShowZipProgress(const TDeck*, bool show) override { Calls << QStringLiteral("zip progress: %1").arg(show); }
    void RefreshCardView(const TDeck*) override { Calls << "card view"; }
};

// The PDFMERGE requests' keys, in order.
inline QStringList PdfMergeKeys(const TDeckBuildRegistries& registries)
{
    QStringList keys;
    for (const TPdfMergeEntry& entry : registries.PdfMerges)
        keys.append(entry.Key());
    return keys;
}

// A deck that sees the host and settings module the test installed, as the
// engine of a run attaches its own to the deck it works on.
class TTestDeck : public TDeck {
public:
    TTestDeck() : TDeck(TDeckEnvironment{&CurrentHost(), LiveSettings()}) {}

private:
    // The installed settings module itself, not a copy: tests change its
    // settings after the deck is made.
    static std::shared_ptr<const TDMBase> LiveSettings()
    {
        return std::shared_ptr<const TDMBase>(&DMBase(), [](const TDMBase*) {});
    }
};

// Installs a host whose main window records the deck's calls, for the
// lifetime of the object.
class RecordingHostScope {
public:
    RecordingHostScope()
    {
        auto view = std::make_unique<TRecordingDeckView>();
        m_view = view.get();
        m_host.InstallWindow<TDeckView>(std::move(view));
        SetCurrentHost(&m_host);
    }
    ~RecordingHostScope() { SetCurrentHost(nullptr); }
    RecordingHostScope(const RecordingHostScope&) = delete;
    RecordingHostScope& operator=(const RecordingHostScope&) = delete;

    TRecordingDeckView& View() { return *m_view; }

private:
    THeadlessHost m_host{nullptr};
    TRecordingDeckView* m_view = nullptr;
};

// A settings module with changed settings for the lifetime of the object.
class SettingsScope {
public:
    SettingsScope() { SetDMBase(&Module); }
    ~SettingsScope() { SetDMBase(nullptr); }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

    TDMBase Module;
};
