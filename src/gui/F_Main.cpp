/*
 * Builds the operator's window and connects it to the data module and the run. Each button is made
 * from a QAction and copies its caption, hint, enabled and visible state. So the enabling updates,
 * which only set the actions, also enable and disable the buttons. While a run goes on, the
 * progress setters only store values in pending_ and the log view is paced. ProcessEvents then
 * shows them at most once every paceMs_ and handles waiting input at most once every InputPaceMs.
 * The Start action doubles as Stop: calling UpdateStartAction during a run sets StopRequested. The
 * first non-spontaneous show fills the controls from the data module and, in the configuration
 * load mode, queues an unattended run that closes the window when it returns.
 */
#include "gui/F_Main.h"

#include "app/Przelaczniki.h"
#include "app/SettingsFile.h"
#include "core/Log.h"
#include "core/Text.h"
#include "core/TransformationObject.h"
#include "gui/FileDialogs.h"
#include "gui/LogWidget.h"
#include "gui/SwitchList.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace pelmora::gui {

namespace {

// Captions and hints of the actions.
constexpr const char* StartCaption = "Start";
constexpr const char* StopCaption = "Stop"; // the Start button while a run goes on
constexpr const char* StartHint = "Rozpocznij proces pretwarzania danych";
constexpr const char* SaveCaption = "Zapisz konf.";
constexpr const char* SaveHint = "Zapisz bierzącą konfigurację";
constexpr const char* OpenCaption = "Otwórz konf.";
constexpr const char* OpenHint = "Otwórz wczesniej zapisany plik konfiguracyjny";
constexpr const char* ChooserCaption = "...";

// Log entries of the actions.
constexpr const char* MsgSaved = "Zapisanie zasad przetwarzania do pliku:\r\n%s";
constexpr const char* MsgLoaded = "Wczytanie zasad przetwarzania z pliku:\r\n%s";
constexpr const char* MsgWorkDirectoryLoaded = "Zmiana katalogu roboczego:\r\n%s";
// NOTE: a blank before the line break, unlike the entry of a load.
constexpr const char* MsgWorkDirectoryChosen = "Zmiana katalogu roboczego: \r\n%s";
// A configuration file that could not be written or read; the entries above
// are written all the same.
constexpr const char* MsgSaveFailed = "Błąd zapisu pliku konfiguracyjnego o nazwie %s";
constexpr const char* MsgLoadFailed = "Błąd ładowania pliku konfiguracyjnego o nazwie %s";

// The modifiers the key handler compares; others (keypad) are not looked at.
constexpr Qt::KeyboardModifiers ComparedModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Converts a UTF-8 std::string for the Qt widgets.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A bar shows position and maximum of the engine's bar; with no room at all
// it stays empty (a range of 0..0 would make Qt show a busy indicator).
void ShowBar(QProgressBar* widget, const core::ProgressBarState& bar) {
    if (bar.Max <= 0) {
        widget->setRange(0, 1);
        widget->setValue(0);
    } else {
        widget->setRange(0, bar.Max);
        widget->setValue(bar.Position);
    }
}

// Starts in the same empty 0..1 state that ShowBar uses for a bar without room, so no bar shows a
// busy indicator before the engine first sets it.
QProgressBar* NewBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 1);
    bar->setValue(0);
    return bar;
}

QAction* NewAction(QObject* parent, const char* caption, const char* hint) {
    auto* action = new QAction(QString::fromUtf8(caption), parent);
    // The chooser action passes no hint, so it gets neither tooltip nor status tip, and its button
    // shows no tooltip.
    if (hint) {
        action->setToolTip(QString::fromUtf8(hint));
        action->setStatusTip(QString::fromUtf8(hint));
    }
    return action;
}

// A push button that follows its action: caption, hint (the status tip, so
// actions without a hint show none), enabled and visible; a click triggers it.
QPushButton* ActionButton(QAction* action, QWidget* parent) {
    auto* button = new QPushButton(parent);
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setToolTip(action->statusTip());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    };
    // Copies the action's state once here, because the changed signal only fires on later changes.
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    // A click goes through QAction::trigger, so the button reaches the same handler, with the same
    // enabled checks, as any other trigger of the action.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace

TF_Main::TF_Main(QWidget* parent) : QMainWindow(parent), dialogs_(std::make_unique<FileDialogs>()) {
    setWindowTitle(QStringLiteral("Varno Pelmora"));
    // Must run before BuildControls: ActionButton reads and connects to the actions, which are
    // still null until this call.
    CreateActions();
    BuildControls();

    // The key handler sits on the window and on every control that takes the focus.
    for (QObject* watched :
         std::initializer_list<QObject*>{this, logView_, switchList_, workDirectoryField_,
                                         startButton_, saveButton_, openButton_, chooserButton_})
        watched->installEventFilter(this);

    resize(900, 640);
    // Centres the window on the primary screen's free area; without a screen it keeps Qt's default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    // dm_ is still null here, so both updates disable every action until SetDataModule supplies a
    // data module.
    UpdateStartAction();
    UpdateIdleActions();
}

TF_Main::~TF_Main() = default;

void TF_Main::CreateActions() {
    chooserAction_ = NewAction(this, ChooserCaption, nullptr);
    saveAction_ = NewAction(this, SaveCaption, SaveHint);
    openAction_ = NewAction(this, OpenCaption, OpenHint);
    startAction_ = NewAction(this, StartCaption, StartHint);
    connect(chooserAction_, &QAction::triggered, this, [this] { ExecuteChooser(); });
    connect(saveAction_, &QAction::triggered, this, [this] { ExecuteSave(); });
    connect(openAction_, &QAction::triggered, this, [this] { ExecuteOpen(); });
    connect(startAction_, &QAction::triggered, this, [this] { ExecuteStart(); });
}

void TF_Main::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;

    // Left: the switch list and the configuration buttons.
    auto* left = new QVBoxLayout;
    switchList_ = new SwitchList(central);
    left->addWidget(switchList_, 1);
    auto* configButtons = new QHBoxLayout;
    saveButton_ = ActionButton(saveAction_, central);
    openButton_ = ActionButton(openAction_, central);
    configButtons->addWidget(saveButton_);
    configButtons->addWidget(openButton_);
    left->addLayout(configButtons);
    top->addLayout(left);

    // Right, top: the progress display and the Start button.
    auto* right = new QVBoxLayout;
    auto* progress = new QGridLayout;
    objectLabel_ = new QLabel(central);
    elementLabel_ = new QLabel(central);
    objectBar_ = NewBar(central);
    elementBar_ = NewBar(central);
    progress->addWidget(new QLabel(QStringLiteral("Przetwarzany obiekt:"), central), 0, 0);
    progress->addWidget(objectLabel_, 0, 1);
    progress->addWidget(objectBar_, 1, 0, 1, 2);
    progress->addWidget(new QLabel(QStringLiteral("Przetwarzany element:"), central), 2, 0);
    progress->addWidget(elementLabel_, 2, 1);
    progress->addWidget(elementBar_, 3, 0, 1, 2);
    progress->setColumnStretch(1, 1);
    right->addLayout(progress);
    startButton_ = ActionButton(startAction_, central);
    right->addWidget(startButton_, 0, Qt::AlignRight);

    // Right, middle: the receivables option.
    auto* options = new QGroupBox(QStringLiteral("Opcje przetwarzania"), central);
    auto* optionsLayout = new QVBoxLayout(options);
    receivablesOption_ = new QCheckBox(
        QStringLiteral("akceptuj należności w przypadku braku klienta w Kestrix"), options);
    optionsLayout->addWidget(receivablesOption_);
    right->addWidget(options);
    connect(receivablesOption_, &QCheckBox::toggled, this,
            [this](bool checked) { OnReceivablesToggled(checked); });
    right->addStretch(1);

    // Right, bottom: the work directory and its chooser.
    right->addWidget(new QLabel(QStringLiteral("Katalog roboczy:"), central));
    auto* workDirectory = new QHBoxLayout;
    workDirectoryField_ = new QLineEdit(central);
    workDirectoryField_->setReadOnly(true);
    chooserButton_ = ActionButton(chooserAction_, central);
    // Wide enough for four dots plus 16 pixels of margin.
    chooserButton_->setFixedWidth(chooserButton_->fontMetrics().horizontalAdvance("....") + 16);
    workDirectory->addWidget(workDirectoryField_, 1);
    workDirectory->addWidget(chooserButton_);
    right->addLayout(workDirectory);
    top->addLayout(right, 1);
    layout->addLayout(top);

    // Bottom, full width: the log view.
    logView_ = new LogWidget(central);
    layout->addWidget(logView_, 1);
    setCentralWidget(central);

    // OnSwitchClicked works on the current selection, which the click has already set.
    connect(switchList_, &QListWidget::itemClicked, this, [this] { OnSwitchClicked(); });
}

app::StartupOptions TF_Main::StartupOptions(const std::vector<std::string>& parameters) {
    app::StartupOptions options;
    options.LogView = logView_;
    options.ProgressView = this;
    options.EventPump = this;
    options.Parameters = parameters;
    return options;
}

void TF_Main::SetDataModule(app::TDM_Main* dm) {
    dm_ = dm;
    // Skipped during a run, because UpdateStartAction would then set StopRequested and stop the
    // run merely because the data module was set.
    if (!dm_ || !dm_->RunInProgress)
        UpdateStartAction();
    UpdateIdleActions();
}

void TF_Main::SetFileDialogs(std::unique_ptr<FileDialogs> dialogs) {
    dialogs_ = dialogs ? std::move(dialogs) : std::make_unique<FileDialogs>();
}

// --- Enabling updates --------------------------------------------------------

void TF_Main::UpdateStartAction() {
    if (!dm_) {
        startAction_->setEnabled(false);
        return;
    }
    // Every call during a run is itself the stop request: a Stop click reaches it through
    // ExecuteStart, and the action stays enabled so the click can arrive.
    if (dm_->RunInProgress) {
        dm_->StopRequested = true;
        startAction_->setEnabled(true);
        return;
    }
    startAction_->setEnabled(dm_->ConnectionsReady);
}

void TF_Main::UpdateIdleActions() {
    const bool idle = dm_ && dm_->ConnectionsReady && !dm_->RunInProgress;
    chooserAction_->setEnabled(idle);
    saveAction_->setEnabled(idle);
    openAction_->setEnabled(idle);
}

// --- Progress display and event processing -------------------------------------

void TF_Main::SetObjectLabel(const std::string& text) {
    // Shown at once while the log view is not paced; during a paced run it waits for the next
    // ShowProgress called from ProcessEvents. The three setters below follow the same rule.
    pending_.ObjectLabel = text;
    if (!logView_->Paced())
        ShowProgress();
}

void TF_Main::SetElementLabel(const std::string& text) {
    pending_.ElementLabel = text;
    if (!logView_->Paced())
        ShowProgress();
}

void TF_Main::SetObjectBar(const core::ProgressBarState& bar) {
    pending_.ObjectBar = bar;
    if (!logView_->Paced())
        ShowProgress();
}

void TF_Main::SetElementBar(const core::ProgressBarState& bar) {
    pending_.ElementBar = bar;
    if (!logView_->Paced())
        ShowProgress();
}

void TF_Main::ShowProgress() {
    // Only values set since the last show are applied; labels and bars not set since keep what
    // they show.
    if (pending_.ObjectLabel)
        objectLabel_->setText(Q(*pending_.ObjectLabel));
    if (pending_.ElementLabel)
        elementLabel_->setText(Q(*pending_.ElementLabel));
    if (pending_.ObjectBar)
        ShowBar(objectBar_, *pending_.ObjectBar);
    if (pending_.ElementBar)
        ShowBar(elementBar_, *pending_.ElementBar);
    // Emptied so that each stored value is shown once; the log view is flushed along with them so
    // text and bars appear together.
    pending_ = {};
    logView_->Flush();
    // Starts the interval that ProcessEvents compares with paceMs_.
    lastShown_.restart();
}

void TF_Main::ProcessEvents() {
    // Example with paceMs_ 50 and InputPaceMs 5, paced: the first call after RunStarted finds
    // lastShown_ invalid and shows. Calls 2 ms after the last pump return without touching the
    // event queue. A call 6 ms after it pumps without showing, and a call 50 ms after the last
    // show shows and pumps. Unpaced, every call shows and pumps.
    if (!logView_->Paced() || !lastShown_.isValid() || lastShown_.elapsed() >= paceMs_)
        ShowProgress();
    else if (lastPumped_.isValid() && lastPumped_.elapsed() < InputPaceMs)
        return;
    // A click handled here runs its handler inside the engine's call, so a Stop click sets
    // StopRequested before the run's next check.
    QCoreApplication::processEvents();
    lastPumped_.restart();
}

void TF_Main::RunStarted() {
    UpdateIdleActions();
    startAction_->setText(QString::fromUtf8(StopCaption));
    // With paceMs_ 0 the log view stays unpaced, so every setter and every ProcessEvents call
    // shows at once.
    if (paceMs_ > 0) {
        logView_->SetPaced(true);
        // Invalidated so that the run's first ProcessEvents call shows progress without waiting a
        // full interval.
        lastShown_.invalidate();
    }
}

void TF_Main::RunFinished() {
    // Unpaced first, so the ShowProgress that follows brings out whatever the run left pending and
    // flushes the log.
    logView_->SetPaced(false);
    ShowProgress();
    UpdateIdleActions();
    startAction_->setText(QString::fromUtf8(StartCaption));
    UpdateStartAction();
}

// --- Show handler and unattended mode -------------------------------------------

void TF_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows, which come from the window system, are skipped; shown_ makes OnFirstShow
    // run only once.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        OnFirstShow();
    }
}

void TF_Main::OnFirstShow() {
    if (!dm_)
        return;
    // Filled even without an INI file; only the log file, the unattended run and the receivables
    // option need Settings.
    switchList_->Fill(dm_->Przelaczniki());
    ShowWorkDirectory();
    if (!dm_->Settings)
        return; // no INI file: no log file, the window stays open
    dm_->StartLogFile();
    if (dm_->Przelaczniki().LoadMode == app::LoadModeFromConfiguration) {
        // Once the window is on the screen and the event loop runs, so that
        // closing it ends the program.
        QMetaObject::invokeMethod(
            this, [this] { RunUnattended(); }, Qt::QueuedConnection);
        return;
    }
    // Only the interactive path sets the box; a real change emits toggled and writes the same
    // value back to the settings.
    receivablesOption_->setChecked(dm_->SettingsFile().AkceptNaleznoscKlient);
}

void TF_Main::RunUnattended() {
    // Without ready connections nothing is processed, but the window still closes.
    if (dm_ && dm_->ConnectionsReady)
        ExecuteStart();
    // If a run is still going on when close is called, closeEvent sets StopRequested.
    close();
}

void TF_Main::closeEvent(QCloseEvent* event) {
    // The run sees the request at its next check and leaves its unfinished
    // files in the work directory; the program ends when it has returned.
    if (dm_ && dm_->RunInProgress)
        dm_->StopRequested = true;
    QMainWindow::closeEvent(event);
}

// --- Actions ---------------------------------------------------------------------

void TF_Main::ExecuteStart() {
    // Called first so that a click during a run sets StopRequested; outside a run it enables the
    // action only when dm_ exists and ConnectionsReady, so dm_ is non-null past the check below.
    UpdateStartAction();
    if (!startAction_->isEnabled() || !startAction_->isVisible())
        return;
    // The path of a Stop click: the update above has set the flag.
    if (dm_->StopRequested)
        return;
    // The window passes itself as the observer, so the run calls RunStarted and RunFinished.
    app::RunProcessing(*dm_, this);
}

void TF_Main::ExecuteSave() {
    if (!dm_ || !saveAction_->isEnabled())
        return;
    app::TSettingsFile& configuration = dm_->SettingsFile();
    // The switch state is copied into the configuration before the dialog, so it stays there even
    // when the save is cancelled.
    configuration.ObjectList = dm_->Przelaczniki().SwitchesToObjectList();
    const std::string fileName = dialogs_->SaveConfigurationFile(this);
    if (fileName.empty())
        return;
    const bool saved = configuration.Save(fileName);
    // The save event is logged even when writing failed, followed by the error.
    dm_->Log().AddEvent(core::Format(MsgSaved, {fileName}));
    if (!saved)
        dm_->Log().AddError(core::Format(MsgSaveFailed, {fileName}));
}

void TF_Main::ExecuteOpen() {
    if (!dm_ || !openAction_->isEnabled())
        return;
    const std::string fileName = dialogs_->OpenConfigurationFile(this);
    // Cancelling the dialog leaves configuration, switches and controls untouched.
    if (fileName.empty())
        return;
    app::TSettingsFile& configuration = dm_->SettingsFile();
    // The result is checked only when logging. A failed load still switches to the configuration
    // load mode and refills the switches and controls from whatever the configuration holds.
    const bool loaded = configuration.Load(fileName);
    app::TPrzelaczniki& switches = dm_->Przelaczniki();
    switches.LoadMode = app::LoadModeFromConfiguration;
    switches.ApplyLoadMode(configuration.ObjectList);
    switchList_->Fill(switches);
    ShowWorkDirectory();
    receivablesOption_->setChecked(configuration.AkceptNaleznoscKlient);
    dm_->Log().AddEvent(core::Format(MsgLoaded, {fileName}));
    if (!loaded)
        dm_->Log().AddError(core::Format(MsgLoadFailed, {fileName}));
    dm_->Log().AddEvent(core::Format(MsgWorkDirectoryLoaded, {configuration.WorkDirectory}));
}

void TF_Main::ExecuteChooser() {
    if (!dm_ || !chooserAction_->isEnabled())
        return;
    app::TSettingsFile& configuration = dm_->SettingsFile();
    // The dialog opens at the current work directory; an empty answer means cancelled.
    const std::string chosen = dialogs_->ChooseDirectory(this, configuration.WorkDirectory);
    if (chosen.empty())
        return;
    // Changes the configuration in memory only; it reaches a file only through a later save.
    configuration.WorkDirectory = chosen;
    ShowWorkDirectory();
    dm_->Log().AddEvent(core::Format(MsgWorkDirectoryChosen, {chosen}));
}

void TF_Main::OnSwitchClicked() {
    if (!dm_)
        return;
    const QList<QListWidgetItem*> selected = switchList_->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item is passed on; its text is the key the switches recognise.
    QListWidgetItem* item = selected.front();
    const int state = dm_->Przelaczniki().Click(item->text().toStdString());
    // A negative state means the switches did not take the click, and the item stays as drawn.
    if (state >= 0)
        SwitchList::ShowState(item, state);
}

void TF_Main::OnReceivablesToggled(bool checked) {
    if (dm_)
        dm_->SettingsFile().AkceptNaleznoscKlient = checked;
}

void TF_Main::ShowWorkDirectory() {
    // Without a data module the field is cleared.
    workDirectoryField_->setText(dm_ ? Q(dm_->SettingsFile().WorkDirectory) : QString());
}

// --- Key handler -------------------------------------------------------------------

bool TF_Main::eventFilter(QObject* watched, QEvent* event) {
    // A key press that HandleKey takes is consumed; every other event goes on to its control.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TF_Main::HandleKey(const QKeyEvent* event) {
    // Modifiers outside ComparedModifiers, such as the keypad flag, are masked off. So Ctrl+Alt+V
    // on any key row matches, while Ctrl+Alt+Shift+V does not. Ignored during a run.
    if (!dm_ || dm_->RunInProgress || event->key() != Qt::Key_V ||
        (event->modifiers() & ComparedModifiers) != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    ListVersions();
    return true;
}

void TF_Main::ListVersions() {
    // Without settings (no INI file) the program directory stands in for the
    // directories of the rules file and the style sheets.
    const std::string xmlDirectory = dm_->Settings ? dm_->Settings->XMLSubDir : dm_->ProgramDir;
    const std::string transforDirectory =
        dm_->Settings ? dm_->Settings->TransforSubDir : dm_->ProgramDir;
    // Logs through the data module's log, with the running executable's path and the two
    // directories chosen above.
    core::TTransformationObject::LogVersions(dm_->Log(),
                                             QCoreApplication::applicationFilePath().toStdString(),
                                             xmlDirectory, transforDirectory);
}

} // namespace pelmora::gui
