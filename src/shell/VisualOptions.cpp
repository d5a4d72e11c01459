#include "shell/VisualOptions.h"

#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

namespace {

// Every switch is off until the user sets it: what the editor shows in a new
// installation and what a VISUAL line written then says are the same (", 100,
// 100"), and objects added then carry no switch in their comment lines.
constexpr TVisualSwitch kSwitches[] = {
    {'H', "vis_show_hruler", false},   {'V', "vis_show_vruler", false}, {'G', "vis_show_grid", false},
    {'P', "vis_snap_posi", false},     {'S', "vis_snap_size", false},    {'X', "vis_snap_posi_all", false},
    {'Y', "vis_snap_size_all", false},
};

constexpr double kDefaultSteps = 100;

// A step the grid can take; the default for one it cannot (a settings file
// written by hand).
double UsableSteps(double steps)
{
    return steps > 0 && steps <= kMaxGridSteps ? steps : kDefaultSteps;
}

const TVisualSwitch* SwitchOfKey(const char* key)
{
    for (const TVisualSwitch& option : kSwitches)
        if (qstrcmp(option.Key, key) == 0)
            return &option;
    return nullptr;
}

} // namespace

std::span<const TVisualSwitch> VisualSwitches()
{
    return kSwitches;
}

bool ReadVisualSwitch(const TIniFile& ini, const char* key)
{
    const TVisualSwitch* option = SwitchOfKey(key);
    return ini.ReadBool(kVisualOptionsSection, QLatin1String(key), option && option->Default);
}

double ReadVisualHSteps(const TIniFile& ini)
{
    return UsableSteps(ini.ReadFloat(kVisualOptionsSection, QStringLiteral("vis_steph_grid"), kDefaultSteps));
}

double ReadVisualVSteps(const TIniFile& ini)
{
    return UsableSteps(ini.ReadFloat(kVisualOptionsSection, QStringLiteral("vis_stepv_grid"), kDefaultSteps));
}

bool ReadVisualSwitch(const char* key)
{
    return ReadVisualSwitch(OpenSettings(), key);
}

double ReadVisualHSteps()
{
    return ReadVisualHSteps(OpenSettings());
}

double ReadVisualVSteps()
{
    return ReadVisualVSteps(OpenSettings());
}

void ApplyVisualOptions(const QString& parameters)
{
    if (parameters.trimmed().isEmpty())
        return;
    TStringListD items;
    items.SetCommaText(parameters);
    if (items.Count() >= 1) {
        const QString letters = items[0].toUpper();
        for (const TVisualSwitch& option : kSwitches)
            IniWriteBool(kVisualOptionsSection, QLatin1String(option.Key), letters.contains(QLatin1Char(option.Letter)));
    }
    const char* stepKeys[] = {"vis_steph_grid", "vis_stepv_grid"};
    for (int k = 0; k < 2; ++k) {
        double value = 0;
        if (items.Count() >= k + 2 && TryDotStrToFloat(items[k + 1].trimmed(), value)
            && GridStepsRefusal(items[k + 1]).isEmpty())
            IniWriteFloat(kVisualOptionsSection, QLatin1String(stepKeys[k]), value);
    }
}

QString VisualOptionsText()
{
    const TIniFile ini = OpenSettings();
    QString text;
    for (const TVisualSwitch& option : kSwitches) {
        if (ReadVisualSwitch(ini, option.Key))
            text += QLatin1Char(option.Letter);
    }
    return text + QStringLiteral(", ") + FloatToStr(ReadVisualHSteps(ini)) + QStringLiteral(", ")
        + FloatToStr(ReadVisualVSteps(ini));
}

QString GridStepsRefusal(const QString& text)
{
    double value = 0;
    const QString trimmed = text.trimmed();
    // A text that is no number reads as 100 steps.
    if (!TryDotStrToFloat(trimmed, value) || (value > 0 && value <= kMaxGridSteps))
        return {};
    return QStringLiteral("The grid's steps must be greater than 0 and at most ") + FloatToDotStr(kMaxGridSteps)
        + QStringLiteral(" <") + trimmed + QLatin1Char('>');
}
