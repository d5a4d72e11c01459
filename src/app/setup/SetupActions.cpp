/*
 * Carries setting values from their owners into the setup dialog and back, and brings the main
 * window in line with them. One table pairs each key with its owner, and two visitors read and
 * write through it, so loading, storing and single look-ups follow the same list; the sixteen
 * colours run beside it in indexed loops. After a confirmed dialog the values are stored first,
 * and the window is then updated from the stored state, not from the dialog. The version check
 * downloads on a worker thread and handles its outcome back in the window's thread.
 */
#include "app/setup/SetupActions.h"

#include "app/MainWindowSettings.h"
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TfrmTestKeys.h"
#include "app/editor/TScriptEditor.h"
#include "app/insert/InsertCommands.h"
#include "app/preview/TCardPreview.h"
#include "app/setup/TFileDialogs.h"
#include "app/setup/TfrmInfo.h"
#include "app/setup/TfrmSetup.h"
#include "app/tabs/TScriptTab.h"
#include "labels/TSessionInfoView.h"
#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "shell/ScriptExtension.h"
#include "shell/THost.h"
#include "shell/VersionCheck.h"
#include "toolkit/Formatting.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <memory>
#include <variant>

namespace {

using M = TMainSettings;
using W = TMainWindowSettings;

// A key read from and written to section "main" directly.
struct TFileKey {
    // Picks the value's type in both directions: true goes through the bool read and write, false
    // through the int ones.
    bool Boolean;
    // Handed to the read as its fallback. For a Boolean key anything but 0 counts as true, so
    // last_work falls back to true and usetemp to false.
    int Default;
    // The main window's copy of the key, kept equal.
    int W::*WindowInt = nullptr;
    // Null means there is no copy to update. In the table vbbuttons has an int copy and last_work
    // a bool copy; the other four file keys have neither.
    bool W::*WindowBool = nullptr;
};

using TOwner = std::variant<int M::*, bool M::*, QString M::*, int W::*, bool W::*, QString W::*, TFileKey>;

// The type of the member pointer in Owner decides which object holds the value: M members live in
// the settings module, W members in the main window's settings. A new row is loaded, stored and
// found by key without further code here, but the dialog must know the same key. A new kind of
// owner also needs its own branch in both visitors, because their last else takes W members.
struct TSetupSetting {
    const char* Key;
    TOwner Owner;
};

// Every setting of the dialog but the sixteen colours, by owner.
const TSetupSetting kSetupSettings[] = {
    {"dbtype", TFileKey{false, 1}},
    {"vbbuttons", TFileKey{false, 0, &W::VbButtons}},
    {"def_ext", TFileKey{false, 0}},
    {"last_work", TFileKey{true, 1, nullptr, &W::LastWork}},
    {"usetemp", TFileKey{true, 0}},
    {"dpi_low", TFileKey{true, 0}},
    {"def_rem", &M::DefRem},
    {"cust_rem", &M::CustRem},
    {"inline_comment", &M::InlineComment},
    {"checkmatchpare", &M::CheckMatchPare},
    {"no_show_script", &M::NoShowScript},
    {"use_placeholders", &M::UsePlaceholders},
    {"use_labelholders", &M::UseLabelholders},
    {"autosave", &M::AutoSave},
    {"autosavetabs", &M::AutoSaveTabs},
    {"writelog", &M::WriteLog},
    {"pdf_open", &M::PdfOpen},
    {"checkver", &M::CheckVer},
    {"enable_batch", &M::EnableBatch},
    {"stop_errors", &M::StopErrors},
    {"fast_rotate", &M::FastRotate},
    {"html_engine", &M::HtmlEngine},
    {"html_engine_a", &M::HtmlEngineA},
    {"html_shadow_old", &M::HtmlShadowOld},
    {"html_imgmar_old", &M::HtmlImgmarOld},
    {"cache_img", &M::CacheImg},
    {"handle_size_vs", &M::HandleSizeVs},
    {"handle_size_tb", &M::HandleSizeTb},
    {"img_buttons", &M::ImgButtons},
    {"flag_n_png", &M::FlagNPng},
    {"flag_n_html", &M::FlagNHtml},
    {"reset_htmlx", &M::ResetHtmlx},
    {"store_adjust", &M::StoreAdjust},
    {"save_intermediate", &M::SaveIntermediate},
    {"light_build", &M::LightBuild},
    {"html_exp_single", &M::HtmlExpSingle},
    {"html_no_2_font", &M::HtmlNo2Font},
    {"frame_inception", &M::FrameInception},
    {"baserange_on", &M::BaseRangeOn},
    {"random_seed", &M::RandomSeed},
    {"font_multi_step", &M::FontMultiStep},
    {"factorize_disp", &M::FactorizeDisp},
    {"validate_if", &M::ValidateIf},
    {"area_card_old", &M::AreaCardOld},
    {"icon_rounding_old", &M::IconRoundingOld},
    // The main window's, auto_counters kept by the settings module for the build.
    {"auto_counters", &M::AutoCounters},
    {"font_size", &W::FontSize},
    {"button_size", &W::ButtonSize},
    {"editor_rtf", &W::EditorRtf},
    {"inkscape_exe", &W::InkscapeExe},
    {"inkscape_old", &W::InkscapeOld},
    {"pdf_convert_exe", &W::PdfConvertExe},
    {"gscript_cmd", &W::GscriptCmd},
    {"chrome_exe", &W::ChromeExe},
    {"chrome_cmd", &W::ChromeCmd},
    {"show_hint", &W::ShowHint},
    {"show_preview_rect", &W::ShowPreviewRect},
    {"show_card_hint", &W::ShowCardHint},
    {"font_autoload", &W::FontAutoload},
    {"editor_tab", &W::EditorTab},
    {"spaces_tab", &W::SpacesTab},
    {"new_tab_new_open", &W::NewTabNewOpen},
    {"auto_complete", &W::AutoComplete},
    {"auto_closing", &W::AutoClosing},
    {"data_preview", &W::DataPreview},
    {"paste_mode_alt", &W::PasteModeAlt},
    {"right_click_alt", &W::RightClickAlt},
    {"save_link_states", &W::SaveLinkStates},
    {"beep_build", &W::BeepBuild},
    {"just_one", &W::JustOne},
    {"keep_imagecreate", &W::KeepImageCreate},
    {"hints_enabled", &W::HintsEnabled},
    {"custom_panel", &W::CustomPanel},
    {"tag_panel", &W::TagPanel},
    {"panel_custom_width", &W::PanelCustomWidth},
    {"panel_tag_width", &W::PanelTagWidth},
};

const QString kMain = QStringLiteral("main");

// The stored html_engine and the dialog's engine index: 1, 2, 3 kept, any
// other value 0.
int normalEngine(int value)
{
    // The round trip through the enum does the clamping, so an odd number in the settings never
    // reaches the dialog as an index.
    return HtmlEngineToInt(HtmlEngineFromInt(value));
}

// The visitor is instantiated once for each type in TOwner, and if constexpr keeps just the branch
// that compiles for it. The result is a bool, int or string in a QVariant, matching the owner.
QVariant readSetting(TfrmMain& window, const TSetupSetting& setting)
{
    M& module = window.Settings().Main;
    W& own = window.EditWindowSettings();
    const QString key = QLatin1String(setting.Key);
    return std::visit(
        [&](auto owner) -> QVariant {
            using T = decltype(owner);
            if constexpr (std::is_same_v<T, TFileKey>) {
                // The value comes from the settings file and not from the window's copy, so the
                // dialog shows what is stored even for vbbuttons and last_work.
                return owner.Boolean ? QVariant(IniReadBool(kMain, key, owner.Default != 0))
                                     : QVariant(IniReadInt(kMain, key, owner.Default));
            } else if constexpr (std::is_same_v<T, int M::*>) {
                // html_engine shares its type with the other int settings, so it can only be told
                // apart at run time, by comparing the member pointer.
                return owner == &M::HtmlEngine ? normalEngine(module.*owner) : module.*owner;
            } else if constexpr (std::is_same_v<T, bool M::*> || std::is_same_v<T, QString M::*>) {
                return QVariant(module.*owner);
            } else {
                return QVariant(own.*owner);
            }
        },
        setting.Owner);
}

// The mirror of readSetting; both must treat an owner alike, or a value would change by opening
// and confirming the dialog. File keys are written to the settings file here, while the others are
// only set in memory.
void storeSetting(TfrmMain& window, const TSetupSetting& setting, const QVariant& value)
{
    M& module = window.Settings().Main;
    W& own = window.EditWindowSettings();
    const QString key = QLatin1String(setting.Key);
    std::visit(
        [&](auto owner) {
            using T = decltype(owner);
            if constexpr (std::is_same_v<T, TFileKey>) {
                if (owner.Boolean)
                    IniWriteBool(kMain, key, value.toBool());
                else
                    IniWriteInt(kMain, key, value.toInt());
                // Without this the window would go on with the old value. Storing 1 for vbbuttons
                // writes the file and sets VbButtons to 1; ApplySetupToWindow then hides
                // actValidate and actBuild and shows actValBuild.
                if (owner.WindowInt)
                    own.*owner.WindowInt = value.toInt();
                if (owner.WindowBool)
                    own.*owner.WindowBool = value.toBool();
            } else if constexpr (std::is_same_v<T, int M::*>) {
                // Normalised again on the way in, so the module keeps a valid engine whatever
                // number the dialog hands back.
                module.*owner = owner == &M::HtmlEngine ? normalEngine(value.toInt()) : value.toInt();
            } else if constexpr (std::is_same_v<T, bool M::*>) {
                module.*owner = value.toBool();
            } else if constexpr (std::is_same_v<T, QString M::*>) {
                module.*owner = value.toString();
            } else if constexpr (std::is_same_v<T, int W::*>) {
                own.*owner = value.toInt();
            } else if constexpr (std::is_same_v<T, bool W::*>) {
                own.*owner = value.toBool();
            } else {
                own.*owner = value.toString();
            }
        },
        setting.Owner);
}

// 0 gives the apostrophe and 2 the user's own mark, taken as it is, even when empty. 1 and any
// number out of range give the semicolon.
QString commentPrefix(const M& module)
{
    switch (module.DefRem) {
    case 0: return QStringLiteral("'");
    case 2: return module.CustRem;
    default: return QStringLiteral(";");
    }
}

} // namespace

void ApplySetupToWindow(TfrmMain& window, bool atStart)
{
    const W& own = window.WindowSettings();
    // Validate and Build deck, or the one Validate+Build.
    const bool combined = own.VbButtons == 1;
    window.Action(QStringLiteral("actValidate"))->setVisible(!combined);
    window.Action(QStringLiteral("actBuild"))->setVisible(!combined);
    window.Action(QStringLiteral("actValBuild"))->setVisible(combined);
    // The editors: comment mark, colours, font size, tabs and switches.
    const QString prefix = commentPrefix(window.Settings().Main);
    // A tab whose editor is not a TScriptEditor is passed over. The comment mark needs its own
    // call because it comes from the settings module, not from the window settings handed over
    // just before.
    for (int k = 0; k < window.TabCount(); ++k) {
        if (auto* editor = qobject_cast<TScriptEditor*>(&window.Tab(k).Editor())) {
            editor->ApplyWindowSettings(own);
            editor->SetCommentPrefix(prefix);
        }
    }
    // The syntax bar, the data preview and the hints; the card's hint and
    // preview rectangle; the snippet and tag panels; the log's and the
    // lists' colours.
    if (TEditingAids* aids = window.findChild<TEditingAids*>())
        aids->ApplySettings();
    // Switching the setting off must also take away a rectangle that is on screen at that moment,
    // hence the extra hide.
    if (TCardPreview* preview = window.CardPreviewPanel()) {
        preview->SetShowCardHint(own.ShowCardHint);
        preview->SetShowPreviewRectSetting(own.ShowPreviewRect);
        if (!own.ShowPreviewRect)
            preview->HidePreviewRect();
    }
    window.ApplyPanelModes();
    window.ApplyEditorColors();
    // Every button of the window in the button text size; at start the
    // buttons keep the system's size unless another one is set.
    if (atStart && own.ButtonSize == TMainWindowSettings().ButtonSize)
        return;
    // This has to stay the last step, since the return above skips whatever follows it. After the
    // dialog the size is set even when it equals the default, so a change from 12 back to the
    // default takes effect at once. The search covers nested buttons too, and qMax keeps the point
    // size above zero, which QFont requires.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        QFont font = button->font();
        font.setPointSize(qMax(1, own.ButtonSize));
        button->setFont(font);
    }
}

namespace {

// The callbacks keep a reference to the window, so they must not outlive it; RunSetupAction hands
// them to a local dialog. They act as soon as the dialog calls them, so a reset of the hints or
// widths stays even if the dialog is then cancelled.
TSetupHooks setupHooks(TfrmMain& window)
{
    TSetupHooks hooks;
    // Evaluated when a hook runs, not when it is made: at that time the setup dialog is normally
    // the active modal widget, and the message or picker opens above it.
    const auto parent = [] { return QApplication::activeModalWidget(); };
    hooks.Message = [&window, parent](const QString& text) {
        if (window.Dialogs().Message)
            window.Dialogs().Message(text);
        else
            QMessageBox::information(parent(), QStringLiteral("Quillor"), text);
    };
    hooks.AskYesNo = [&window, parent](const QString& question) {
        if (window.Dialogs().AskYesNo)
            return window.Dialogs().AskYesNo(question);
        return QMessageBox::question(parent(), QStringLiteral("Quillor"), question) == QMessageBox::Yes;
    };
    hooks.PickColor = [parent](const QString& colour) {
        const QColor chosen = QColorDialog::getColor(QColor(colour), parent(), QStringLiteral("Choose a color"));
        // A cancelled picker yields an invalid colour and so an empty string. A chosen one comes
        // back in capitals, such as "#FF8000".
        return chosen.isValid() ? chosen.name(QColor::HexRgb).toUpper() : QString();
    };
    hooks.RegisterExtension = [] { return RegisterScriptExtension(QCoreApplication::applicationFilePath()).Message; };
    hooks.BrowseProgram = [](const QString& current) { return SharedFileDialogs().OpenExeDialog(current); };
    hooks.SaveKeys = [&window] {
        if (auto* commands = window.findChild<TInsertCommands*>())
            commands->WriteKeysFile();
    };
    hooks.SaveEditorKeys = [&window] {
        if (auto* commands = window.findChild<TInsertCommands*>())
            commands->WriteEditorKeysFile(window.Editor());
    };
    hooks.TestKeys = [parent] {
        TfrmTestKeys dialog(parent());
        dialog.exec();
    };
    hooks.ResetHints = [&window] { window.EditWindowSettings().HintsLog.clear(); };
    // The defaults come from a freshly built settings object, so they stay in one place. Only the
    // three preview widths are put back.
    hooks.ResetPreviewWidths = [&window] {
        const W defaults;
        W& own = window.EditWindowSettings();
        own.WidMemPreview = defaults.WidMemPreview;
        own.WidImgPreview = defaults.WidImgPreview;
        own.WidClbPreview = defaults.WidClbPreview;
    };
    return hooks;
}

// The version check of one run, in the background; it goes with the window.
class TVersionCheckJob : public QObject {
public:
    // The window is the parent and so owns the job. Address and target file are worked out here,
    // before the thread starts, and copied into it.
    TVersionCheckJob(TfrmMain& window, std::function<bool(const QString&)> ask)
        : QObject(&window), m_window(window), m_ask(std::move(ask))
    {
        setObjectName(QStringLiteral("versionCheck"));
        const QString url = VersionFileUrl();
        const QString file = AppPaths::FileToWrite(QStringLiteral("Quillor.ver"));
        // Shared by the worker and the finished handler, so the result lives as long as either
        // needs it. The worker writes it before finished is emitted and the handler reads it
        // afterwards, so no lock is needed.
        auto result = std::make_shared<TVersionCheckResult>();
        m_thread.reset(QThread::create([url, file, result] { *result = CheckVersion(url, file); }));
        // With this job as the context object, Finish runs in the job's thread, where widgets may
        // be touched, and not in the worker.
        connect(m_thread.get(), &QThread::finished, this, [this, result] { Finish(*result); });
        m_thread->start();
    }
    ~TVersionCheckJob() override
    {
        // A download still running ends within curl's time limit.
        if (m_thread) {
            // Disconnecting first keeps Finish from being called on a job that is going away. The
            // wait is needed because destroying a QThread that still runs ends the program; after
            // a normal finish it returns at once.
            m_thread->disconnect(this);
            m_thread->wait();
        }
    }

private:
    // An empty caption leaves the window title alone, and only a newer version leads to the
    // question. The site opens on a yes and if an address is set.
    void Finish(const TVersionCheckResult& result)
    {
        const QString caption = VersionCheckCaption(result);
        if (!caption.isEmpty())
            m_window.setWindowTitle(caption);
        if (result.Kind == TVersionCheckResult::TKind::Newer) {
            const QString question = NewVersionQuestion(result.Latest);
            const bool yes = m_ask ? m_ask(question)
                                   : QMessageBox::question(&m_window, QStringLiteral("Quillor"), question)
                                       == QMessageBox::Yes;
            const QString site = ProductSiteUrl();
            if (yes && !site.isEmpty())
                QDesktopServices::openUrl(QUrl::fromUserInput(site));
        }
        // Deferred, because this runs inside a call made by the job's own thread connection; the
        // destructor then runs from the event loop.
        deleteLater();
    }

    TfrmMain& m_window;
    std::function<bool(const QString&)> m_ask;
    std::unique_ptr<QThread> m_thread;
};

} // namespace

// Looks through the table first, then the colour keys, where key i belongs to Colors[i]. An
// unknown key gives an invalid QVariant, which callers can tell from a stored 0 or an empty
// string.
QVariant SetupSettingValue(TfrmMain& window, const QString& key)
{
    for (const TSetupSetting& setting : kSetupSettings)
        if (key == QLatin1String(setting.Key))
            return readSetting(window, setting);
    for (int i = 0; i < 16; ++i)
        if (key == QLatin1String(kSetupColorKeys[i]))
            return window.WindowSettings().Colors[i];
    return {};
}

// The dialog is filled completely before it is shown, and on confirmation each value is written
// back, changed or not. A cancelled dialog stores nothing.
void RunSetupAction(TfrmMain& window, const std::function<void(TfrmSetup&)>& run)
{
    TfrmSetup dialog(setupHooks(window), &window.Editor(), &window);
    for (const TSetupSetting& setting : kSetupSettings)
        dialog.SetValue(QLatin1String(setting.Key), readSetting(window, setting));
    for (int i = 0; i < 16; ++i)
        dialog.SetValue(QLatin1String(kSetupColorKeys[i]), window.WindowSettings().Colors[i]);
    // The dialog is local and Confirmed is read right after this, so run must be done with it when
    // it returns.
    if (run)
        run(dialog);
    else
        dialog.exec();
    if (!dialog.Confirmed())
        return;
    for (const TSetupSetting& setting : kSetupSettings)
        storeSetting(window, setting, dialog.Value(QLatin1String(setting.Key)));
    for (int i = 0; i < 16; ++i)
        window.EditWindowSettings().Colors[i] = dialog.Value(QLatin1String(kSetupColorKeys[i])).toInt();
    // Must follow both store loops, since it reads the window's and the module's settings. False
    // makes the button size apply even at its default.
    ApplySetupToWindow(window, false);
}

// The figures are copied before the window opens and do not change while it is shown.
void RunInfoAction(TfrmMain& window, const std::function<void(TfrmInfo&)>& run)
{
    TInfoFacts facts;
    facts.CardCount = window.Settings().Main.CardCount;
    facts.SessionBuilds = CurrentHost().Window<TSessionInfoView>().SessionBuilds();
    facts.AllTimeBuilds = CurrentHost().Window<TSessionInfoView>().AllTimeBuilds();
    TfrmInfo info(facts, &window);
    if (run)
        run(info);
    else
        info.exec();
}

void StartVersionCheck(TfrmMain& window, const std::function<bool(const QString&)>& ask)
{
    TDMBase& settings = window.Settings();
    if (!settings.Main.CheckVer || !settings.VersionCheckPending)
        return;
    // Cleared before the address is tested, so a missing address also uses up this run's check.
    // With CheckVer off the flag stays set, and a later call can still start the check.
    settings.VersionCheckPending = false;
    // No address, no check.
    if (VersionFileUrl().isEmpty())
        return;
    // No pointer is kept: the job deletes itself when finished, or goes with the window if that
    // closes first.
    new TVersionCheckJob(window, ask);
}

// Both lambdas leave out run, so the dialogs open modally. The window is the context object, which
// ends the connections when it is destroyed.
void WireSetupActions(TfrmMain& window)
{
    QAction* setup = window.Action(QStringLiteral("actSetup"));
    setup->setEnabled(true);
    QObject::connect(setup, &QAction::triggered, &window, [&window] { RunSetupAction(window); });
    QAction* info = window.Action(QStringLiteral("actInfo"));
    info->setEnabled(true);
    QObject::connect(info, &QAction::triggered, &window, [&window] { RunInfoAction(window); });
}
