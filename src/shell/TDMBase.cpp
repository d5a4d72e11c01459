/*
 * Keeps the program's main settings and the state of a run, and answers questions about both.
 * DataModuleCreate sets everything to its starting values and reads the settings, and
 * DataModuleDestroy hands them back for writing. In between, label and section overrides are
 * collected in pairs of parallel lists. The rest of the program reaches the module through DMBase,
 * which returns the installed one or a default object.
 */
#include "shell/TDMBase.h"

#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "shell/THost.h"
#include "shell/VisualOptions.h"
#include "platform/SystemHelpers.h"
#include "toolkit/Catalogue.h"
#include "toolkit/NumberText.h"

#include <atomic>

namespace {

const QString mainSection = QStringLiteral("main");

// The size test comes first because front and back must not be called on an empty text. A bare
// pair such as () passes, with nothing inside.
bool isEnclosed(const QString& text, QChar open, QChar close)
{
    return text.size() > 1 && text.front() == open && text.back() == close;
}

// A static inside the function is built on first use, so callers need not care about the order in
// which globals are set up. The atomic guards the pointer, not the module behind it.
std::atomic<TDMBase*>& installedModule()
{
    static std::atomic<TDMBase*> module{nullptr};
    return module;
}

} // namespace

void TDMBase::DataModuleCreate()
{
    NotWine = !RunningOnWine();
    // The order matters: the defaults come first, then the values that depend on the platform,
    // then the read, so that whatever ReadMainSettings leaves alone keeps its default.
    Main = TMainSettings();
    Main.FastRotate = NotWine;
    Main.HtmlEngine = DefaultHtmlEngine();
    ReadMainSettings(Main);
    // A settings file that is not read is left as it is; the user learns why.
    const QString refusal = OpenSettings().Refusal();
    if (!refusal.isEmpty())
        CurrentHost().AppendLogLine(refusal);
    PdfCancelDialog = true;
    // This and the clearing of InstanceId undo SetInstanceId, so a child's id has to be set after
    // this method has run.
    NoIniSave = false;
    VersionCheckPending = true;
    BuildAfterValidate = false;
    InstanceId.clear();
    Ie11Enabled = true;
    Ie11Asked = false;
    m_labelNames.clear();
    m_labelValues.clear();
    m_sectionNames.clear();
    m_sectionValues.clear();
}

bool TDMBase::DataModuleDestroy(QString* error) const
{
    return WriteMainSettings(Main, !NoIniSave, error);
}

// A process with an id must not save the settings. Setting an empty id later does not lift that;
// only DataModuleCreate does.
void TDMBase::SetInstanceId(const QString& id)
{
    InstanceId = id;
    if (!id.isEmpty())
        NoIniSave = true;
}

bool TDMBase::UseTemp()
{
    return IniReadBool(mainSection, QStringLiteral("usetemp"), false);
}

bool TDMBase::DpiLow()
{
    return IniReadBool(mainSection, QStringLiteral("dpi_low"), false);
}

TCardStoreSettings TDMBase::CardStoreSettings() const
{
    const TIniFile ini = OpenSettings();
    TCardStoreSettings settings;
    settings.DbType = ini.ReadInteger(mainSection, QStringLiteral("dbtype"), settings.DbType);
    // A value that reads as neither yes nor no leaves the back end's default.
    const bool rebuildOn = ini.ReadBool(mainSection, QStringLiteral("dbrebuild"), true);
    // The value is read twice with opposite defaults. A readable one gives the same answer both
    // times, so "no" yields false and false and is stored. A missing or unreadable one yields true
    // and false, and DbRebuild stays unset.
    if (rebuildOn == ini.ReadBool(mainSection, QStringLiteral("dbrebuild"), false))
        settings.DbRebuild = rebuildOn;
    settings.DbPath = ini.ReadString(mainSection, QStringLiteral("dbpath"), QString());
    settings.InstanceId = InstanceId;
    return settings;
}

// With a settings file the result is just the starting value that ReadMainSettings may replace;
// the platform decides only when there is no file.
int TDMBase::DefaultHtmlEngine()
{
    if (IniExists())
        return 0;
    return RunningOnWine() ? 1 : 2;
}

int TDMBase::CommandId(const QString& name) const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::CommandId(name);
}

const QStringList& TDMBase::DeckCommands() const
{
    static const QStringList names = {
        QStringLiteral("BATCH"), QStringLiteral("BOOKMARK"), QStringLiteral("BORDER"), QStringLiteral("DECK"),
        QStringLiteral("DISPLAY"), QStringLiteral("DRAW"), QStringLiteral("GAP"), QStringLiteral("MARGINS"),
        QStringLiteral("PAGE"), QStringLiteral("PAGEBREAK"), QStringLiteral("PAGEFONT"), QStringLiteral("PAGEIMAGE"),
        QStringLiteral("PAGESHAPE"), QStringLiteral("PAGETEXT"), QStringLiteral("SAVEGIFA"), QStringLiteral("SAVEPAGES"),
        QStringLiteral("SAVEPDF"), QStringLiteral("TABLE"), QStringLiteral("TAGF"), QStringLiteral("TAGS"),
        QStringLiteral("THREADS"),
    };
    return names;
}

bool TDMBase::IsDeckCommand(const QString& name) const
{
    // Whole names are compared, so "page" matches PAGE but "pag" matches nothing.
    return DeckCommands().contains(name, Qt::CaseInsensitive);
}

// Labels keep their brackets, and the value keeps its case: [Name] is stored as [NAME]. A repeated
// label is appended again, unlike a repeated section. Both lists must grow together, since an
// index links name and value.
void TDMBase::AddLabelOverride(const QString& text, const QString& value)
{
    if (!isEnclosed(text, QLatin1Char('['), QLatin1Char(']')))
        return;
    m_labelNames.append(text.toUpper());
    m_labelValues.append(value);
}

void TDMBase::AddSectionOverride(const QString& text, const QString& value)
{
    if (!isEnclosed(text, QLatin1Char('('), QLatin1Char(')')))
        return;
    // (Intro) has 7 characters, so the 5 from index 1 are kept and stored as INTRO. Lookups
    // therefore take the name without parentheses.
    const QString name = text.mid(1, text.size() - 2).toUpper();
    const qsizetype at = m_sectionNames.indexOf(name);
    if (at >= 0) {
        m_sectionValues[at] = value.toUpper();
        return;
    }
    m_sectionNames.append(name);
    m_sectionValues.append(value.toUpper());
}

bool TDMBase::HasSectionOverride(const QString& name) const
{
    return m_sectionNames.contains(name.toUpper());
}

bool TDMBase::SectionOverrideOn(const QString& name) const
{
    const qsizetype at = m_sectionNames.indexOf(name.toUpper());
    // The index test must come first, as at() does not accept -1. Values are stored in upper case,
    // so "on" counts too; a section set to anything else has an override but is not on.
    return at >= 0 && m_sectionValues.at(at) == QLatin1String("ON");
}

QString TDMBase::AllFilesFilter()
{
    return QStringLiteral("All files (*.*)|*.*");
}

QString TDMBase::ScriptFilter(bool withZip)
{
    // The filter is a row of caption|pattern pairs. def_ext only changes which extension comes
    // first; both are always offered.
    const bool qlrFirst = IniReadInt(mainSection, QStringLiteral("def_ext"), 0) == 1;
    QString filter = QStringLiteral("All deck files (")
        + (qlrFirst ? QStringLiteral("*.qlr, *.txt)|*.qlr;*.txt") : QStringLiteral("*.txt, *.qlr)|*.txt;*.qlr"));
    if (withZip)
        filter += QStringLiteral("|Zip files (*.zip)|*.zip");
    return filter + QLatin1Char('|') + AllFilesFilter();
}

QString TDMBase::DefaultScriptExt()
{
    return IniReadInt(mainSection, QStringLiteral("def_ext"), 0) == 1 ? QStringLiteral(".qlr") : QStringLiteral(".txt");
}

TDMBase& DMBase()
{
    // The pointer is loaded once, so the test and the return use the same module even if another
    // thread installs a different one in between.
    if (TDMBase* module = installedModule().load())
        return *module;
    static TDMBase defaults;
    return defaults;
}

// Takes no ownership. The module must outlive its installation, and passing null brings back the
// default object of DMBase.
void SetDMBase(TDMBase* module)
{
    installedModule().store(module);
}

QString TDMBase::VisualOptionsText()
{
    return ::VisualOptionsText();
}

void TDMBase::ApplyVisualOptions(const QString& parameters)
{
    ::ApplyVisualOptions(parameters);
}
