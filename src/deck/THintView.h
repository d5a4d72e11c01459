// The hint panel above the script editor: short advice the validation gives
// once, for example when a script has two BORDER lines. The GUI derives
// from it and installs its panel in the host; the headless stand-in wants
// no hint unless told to, and keeps the hints it was asked to show.
#pragma once

#include "shell/THost.h"

#include <QList>

#include <memory>

class THintView : public THostWindow {
public:
    static constexpr int HintCount = 20;

    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<THintView>(); }

    // Hints are on and hint n (1..20) was not dismissed.
    virtual bool HintWanted(int n) const { return m_enabled && n >= 1 && n <= HintCount; }
    // Shows "<b>Hint:</b> " and the hint's text, unless it is shown already.
    virtual void ShowHintPanel(int n)
    {
        if (n >= 1 && n <= HintCount && !m_shown.contains(n))
            m_shown.append(n);
    }

    // The stand-in's switch and what it was asked to show.
    void SetHintsEnabled(bool enabled) { m_enabled = enabled; }
    const QList<int>& ShownHints() const { return m_shown; }

private:
    bool m_enabled = false;
    QList<int> m_shown;
};
